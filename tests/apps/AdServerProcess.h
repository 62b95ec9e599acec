#pragma once

// The sample ad service run as a child process for a test, with the sanitizers' list of leaks
// that are not ours (it draws its pictures with fontconfig's fonts). The test program defines
// NUVKIT_AD_SERVER and TALLYRA_LSAN_SUPPRESSIONS.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/SampleServiceProcess.h"

namespace testsupport {

inline std::unique_ptr<SampleServiceProcess> startAdServer(std::vector<std::string> arguments) {
    return std::make_unique<SampleServiceProcess>(
        NUVKIT_AD_SERVER, std::move(arguments),
        std::vector<std::string>{std::string("LSAN_OPTIONS=suppressions=") +
                                 TALLYRA_LSAN_SUPPRESSIONS + ":print_suppressions=0"});
}

}  // namespace testsupport
