#include "platform/foundation/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

namespace platform {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// ".NAME.tmp-": what the temporary files of `file` start with, a process number, a dash and a
// count following.
std::string temporaryPrefix(const std::filesystem::path& file) {
    return "." + file.filename().string() + ".tmp-";
}

bool isNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Flushes the folder's entries, so that a rename in it survives a power cut.
void flushFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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

bool isTemporaryFileOf(const std::filesystem::path& file, std::string_view name) {
    const std::string prefix = temporaryPrefix(file);
    if (!name.starts_with(prefix)) {
        return false;
    }
    name.remove_prefix(prefix.size());
    const auto dash = name.find('-');
    return dash != std::string_view::npos && isNumber(name.substr(0, dash)) &&
           isNumber(name.substr(dash + 1));
}

std::optional<std::error_code> replaceFile(const std::filesystem::path& file,
                                           std::string_view bytes, const ReplaceOptions& options) {
    const std::filesystem::path folder = file.parent_path();
    const std::string stem = temporaryPrefix(file) + std::to_string(::getpid()) + "-";
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary;
    int fd = -1;
    // O_EXCL never opens a file that is there already, such as one left by a killed process that
    // had the same number: the next name is tried then.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder / (stem + std::to_string(++counter));
        fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.permissions);
        if (fd < 0 && errno != EEXIST) {
            return lastError();
        }
    }
    if (fd < 0) {
        return lastError();
    }

    std::error_code error = writeAll(fd, bytes).value_or(std::error_code());
    bool done = !error;
    // Flushed before the rename: a crash must never leave the name on a file whose contents are
    // not on the disk yet.
    if (done && options.durability == Durability::flushed && ::fsync(fd) != 0) {
        done = false;
        error = lastError();
    }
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
    if (options.durability == Durability::flushed) {
        flushFolder(folder);
    }
    return std::nullopt;
}

}  // namespace platform
