#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Runs the main queue until the system has settled and gives the lines printed on standard output
// meanwhile, such as the console line of each failed refresh, so that a test can check them and
// they stay out of the output of a passing run. Not settling within a minute fails the test (the
// limit only guards against a hang). Call it on the main thread.
std::vector<std::string> settleAndCollectConsoleLines();

}  // namespace testsupport
