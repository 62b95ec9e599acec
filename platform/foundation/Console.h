#pragma once

// The console: where a program writes the plain lines that tell a developer what happened ("Ad is
// ready", "Error: ..."). Safe on any thread; each line is written whole and flushed at once.

#include <string_view>

namespace platform {

struct Console {
    Console() = delete;

    // Writes `text` and a line break to standard output.
    static void writeLine(std::string_view text);
};

}  // namespace platform
