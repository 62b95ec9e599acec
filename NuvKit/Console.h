#pragma once

// The kit's console: where it writes the plain lines that tell a developer what happened ("Ad is
// ready"). Safe on any thread; each line is written whole and flushed at once.

#include <string_view>

namespace NuvKit {

struct Console {
    Console() = delete;

    // Writes `text` and a line break to standard output.
    static void writeLine(std::string_view text);
};

}  // namespace NuvKit
