#pragma once

#include <string>
#include <vector>

#include "tests/support/SampleServiceProcess.h"

namespace testsupport {

// The sample rates service as a child process (see SampleServiceProcess).
class RatesServerProcess : public SampleServiceProcess {
  public:
    explicit RatesServerProcess(const std::vector<std::string>& arguments,
                                const std::vector<std::string>& environment = {},
                                const std::vector<std::string>& launcher = {})
        : SampleServiceProcess(TALLYRA_RATES_SERVER, arguments, environment, launcher) {}
};

}  // namespace testsupport
