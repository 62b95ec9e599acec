#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace testsupport {

// Makes a fresh, empty folder in the system's temporary folder, its name `stem` plus six random
// characters. The caller owns it and removes it. Throws std::runtime_error when it cannot be made,
// for the test cannot go on then.
std::filesystem::path makeTemporaryFolder(std::string_view stem);

// The names of the files and folders in `folder`, hidden ones too.
std::set<std::string> namesIn(const std::filesystem::path& folder);

}  // namespace testsupport
