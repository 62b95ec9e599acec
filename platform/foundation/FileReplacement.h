#pragma once

// Writing output that other programs read: whole files replaced in one step, and all of a text to a
// descriptor.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

// How far a replacement has gone when `replaceFile` returns.
enum class Durability {
    // Readers see the new contents; a power cut soon after may lose them.
    cached,
    // The new file and the folder's entry that names it have been flushed to the disk (fsync), so
    // that after a crash the file holds the old contents or the new ones, whole.
    flushed,
};

struct ReplaceOptions {
    Durability durability = Durability::cached;
    // The new file's permissions, less the umask.
    mode_t permissions = 0666;
};

// Replaces `file` with `bytes`: they go to a new hidden file beside it (".NAME.tmp-PID-N"), which
// is then renamed over it, so that a reader sees the old contents or the new ones, never a part.
// On failure `file` is as it was, nothing is left beside it, and the error says why (the system's
// error number); a folder that cannot be flushed after the rename is no failure, for the file has
// been replaced by then. Any thread may call it; two calls for one file leave one of the two
// contents whole.
[[nodiscard]] std::optional<std::error_code> replaceFile(const std::filesystem::path& file,
                                                         std::string_view bytes,
                                                         const ReplaceOptions& options = {});

// Whether `name`, the name of a file in the folder of `file`, is one that `replaceFile(file, ...)`
// gives its temporary file. Where every writer of `file` holds one lock while it replaces it, such
// a file found under the lock was left by a writer that was killed.
bool isTemporaryFileOf(const std::filesystem::path& file, std::string_view name);

// Writes all of `bytes` to `fd`, going on after short writes and interruptions; none when done,
// else the error of the write that failed.
[[nodiscard]] std::optional<std::error_code> writeAll(int fd, std::string_view bytes);

}  // namespace platform
