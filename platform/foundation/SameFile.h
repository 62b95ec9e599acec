#pragma once

// Whether two paths that a command line names are one file, so that one output does not overwrite
// another. Pure but for the current folder it reads; any thread.

#include <filesystem>

namespace platform {

// Whether `first` and `second` name one file as far as their text tells: each made absolute against
// the current folder and normalised ("./a.png", "out/../a.png" and "a.png" are one file). No link
// is followed and the files need not exist.
bool sameFile(const std::filesystem::path& first, const std::filesystem::path& second);

}  // namespace platform
