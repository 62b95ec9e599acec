#include "platform/foundation/Console.h"

#include <cstdio>
#include <string>

namespace platform {

void Console::writeLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    // One write of the whole line, so that lines from several threads never mix.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace platform
