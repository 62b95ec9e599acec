#pragma once

// The gallery's executable run as a child process, with what the tests need of its surroundings:
// the sanitizers' list of leaks that are not ours, and any further variables.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace testsupport {

inline std::unique_ptr<ChildProcess> runGallery(std::vector<std::string> arguments,
                                                std::vector<std::string> environment = {}) {
    environment.push_back(std::string("LSAN_OPTIONS=suppressions=") + TALLYRA_LSAN_SUPPRESSIONS +
                          ":print_suppressions=0");
    return std::make_unique<ChildProcess>(NUVKIT_GALLERY, std::move(arguments), environment);
}

}  // namespace testsupport
