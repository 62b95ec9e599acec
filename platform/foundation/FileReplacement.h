#pragma once

// Replacing a file as one step, for output that other programs may read at any moment.

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

// Replaces `file` with `bytes`: they go to a new hidden file beside it (".NAME.tmp-PID-N"), which
// is then renamed over it, so that a reader sees the old contents or the new ones, never a part.
// The file gets the permissions of a new file (0666 less the umask). On failure `file` is as it
// was, nothing is left beside it, and the error says why (the system's error number). Any thread
// may call it; two calls for one file leave one of the two contents whole. The bytes are not
// flushed to the disk.
[[nodiscard]] std::optional<std::error_code> replaceFile(const std::filesystem::path& file,
                                                         std::string_view bytes);

}  // namespace platform
