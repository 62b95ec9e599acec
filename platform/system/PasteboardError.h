#pragma once

#include <string>

namespace platform::system {

// Why a text did not reach the clipboard, in words for the person who asked.
struct PasteboardError {
    std::string message;

    friend bool operator==(const PasteboardError&, const PasteboardError&) = default;
};

}  // namespace platform::system
