#include "platform/foundation/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace platform {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

}  // namespace

std::optional<std::error_code> writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return lastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

std::optional<std::error_code> replaceFile(const std::filesystem::path& file,
                                           std::string_view bytes) {
    const std::filesystem::path folder = file.parent_path();
    const std::string stem =
        "." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary;
    int fd = -1;
    // O_EXCL never opens a file that is there already, such as one left by a killed process that
    // had the same number: the next name is tried then.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder / (stem + std::to_string(++counter));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return lastError();
        }
    }
    if (fd < 0) {
        return lastError();
    }

    std::error_code error = writeAll(fd, bytes).value_or(std::error_code());
    bool done = !error;
    if (::close(fd) != 0 && done) {
        done = false;
        error = lastError();
    }
    if (done && ::rename(temporary.c_str(), file.c_str()) != 0) {
        done = false;
        error = lastError();
    }
    if (!done) {
        ::unlink(temporary.c_str());
        return error;
    }
    return std::nullopt;
}

}  // namespace platform
