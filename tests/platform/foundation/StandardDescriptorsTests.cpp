#include "platform/foundation/StandardDescriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/foundation/FileReplacement.h"

namespace platform {
namespace {

struct ClaimCase {
    const char* name;
    // The standard descriptors that the process lacks.
    std::vector<int> closed;
    // What the child reports: the claim's answer for 0, 1 and 2; for each descriptor that was
    // closed whether it is /dev/null now ('n') or not ('?'), '-' for the others; and whether the
    // next descriptor opened is a standard one.
    std::string report;
};

class StandardDescriptors : public testing::TestWithParam<ClaimCase> {};

// In a child process, which may close its own descriptors.
TEST_P(StandardDescriptors, giveTheClosedOnesDevNullSoThatNothingOpenedLaterTakesThem) {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The report goes out above the standard descriptors, whatever the test started with.
        const int out = ::fcntl(channel[1], F_DUPFD, 10);
        struct stat null {};
        ::stat("/dev/null", &null);
        for (const int fd : GetParam().closed) {
            ::close(fd);
        }
        const auto claimed = claimStandardDescriptors();
        std::string report;
        for (const bool closed : claimed) {
            report += closed ? '1' : '0';
        }
        report += ' ';
        for (int fd = 0; fd < 3; ++fd) {
            bool wasClosed = false;
            for (const int closed : GetParam().closed) {
                wasClosed = wasClosed || closed == fd;
            }
            struct stat now {};
            const bool isNull =
                ::fstat(fd, &now) == 0 && S_ISCHR(now.st_mode) && now.st_rdev == null.st_rdev;
            report += !wasClosed ? '-' : isNull ? 'n' : '?';
        }
        const int next = ::open("/dev/null", O_RDONLY);
        report += next > 2 ? " next above 2" : " next standard";
        ::_exit(writeAll(out, report) ? 1 : 0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(report, GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardDescriptors,
                         testing::Values(ClaimCase{"noneClosed", {}, "000 --- next above 2"},
                                         ClaimCase{"output", {1}, "010 -n- next above 2"},
                                         ClaimCase{"inputAndError", {0, 2}, "101 n-n next above 2"},
                                         ClaimCase{"all", {0, 1, 2}, "111 nnn next above 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
