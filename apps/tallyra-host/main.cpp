// tallyra-host: the command-line stand-in for the phone's widget host.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "apps/tallyra-host/HostCommandLine.h"
#include "apps/tallyra-host/WidgetHost.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/StandardDescriptors.h"

int main(int argc, char** argv) {
    using tallyra::host::HostCommandLine;
    const std::array<bool, 3> closed = platform::claimStandardDescriptors();
    platform::MainQueue::adoptCurrentThread();

    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = HostCommandLine::parse(args);
    if (auto* usage = std::get_if<HostCommandLine::UsageError>(&parsed)) {
        std::cerr << "tallyra-host: " << usage->message << "\n";
        return 2;
    }
    const HostCommandLine& line = std::get<HostCommandLine>(parsed);
    if (line.command == HostCommandLine::Command::help) {
        std::cout << HostCommandLine::helpText(line.helpFor);
        return 0;
    }

    // The command's result gets standard output as it was given; whatever else is printed there,
    // such as the console line of a failed refresh, goes to standard error, so that a program that
    // reads the result reads nothing else.
    int resultOutput = closed[STDOUT_FILENO] ? -1 : STDOUT_FILENO;
    if (line.printsResult()) {
        const int kept = resultOutput < 0 ? -1 : ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        if (resultOutput < 0 || kept >= 0) {
            resultOutput = kept;
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
        }
    }
    tallyra::host::WidgetHost host(std::cerr, resultOutput);
    return host.execute(line);
}
