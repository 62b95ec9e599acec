#include "tests/support/FileSizeLimit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testsupport {

std::optional<int> runWithFileSizeLimit(std::size_t limit, const std::function<void()>& write) {
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork a writer");
    }
    if (child == 0) {
        // Killed, it leaves no core file behind.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit files{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &files);
        write();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("lost the writer's child process");
        }
    }
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status);
    }
    return std::nullopt;
}

}  // namespace testsupport
