#pragma once

// Writing output that other programs read: whole files replaced in one step, and all of a text to a
// descriptor.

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

// Writes all of `bytes` to `fd`, going on after short writes and interruptions; none when done,
// else the error of the write that failed.
[[nodiscard]] std::optional<std::error_code> writeAll(int fd, std::string_view bytes);

}  // namespace platform
