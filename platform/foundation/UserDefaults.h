#pragma once

// The per-application persistent store of property-list values under text keys. Every operation may
// be called from any thread; one mutex serialises them. `standard()` lives for the whole process;
// other instances belong to whoever made them. Values are copied in and out.
//
// One binary property list per domain, in `<folder>/<domain>.plist`. Reads see other processes'
// writes: the file is read again whenever it was replaced. A write re-reads the file under an
// advisory lock (another process may have written other keys), applies the change and replaces the
// file atomically. A file that does not parse is renamed aside and the store starts empty. A write
// that cannot reach the disk keeps the value in memory and tries again with the next write. A write
// also removes the temporary files of the domain that a writer killed mid-write left behind.

#include <sys/stat.h>
#include <sys/types.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/PropertyList.h"

namespace platform {

class UserDefaults {
  public:
    // The application's domain "app.tallyra.widget" in $XDG_CONFIG_HOME/tallyra (XDG_CONFIG_HOME
    // defaults to $HOME/.config), as the environment says when this is first called.
    static UserDefaults& standard();

    // A store for `domain` kept in `folder`; nothing is read or created until it is used.
    UserDefaults(std::string domain, std::filesystem::path folder);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<PropertyList> object(std::string_view key);
    // None when the key is absent or holds something else than an array.
    std::optional<std::vector<PropertyList>> array(std::string_view key);
    // None when the key is absent or holds something else than data.
    std::optional<std::vector<std::uint8_t>> data(std::string_view key);

    // Replaces the value under `key`. A value that cannot be stored as a property list (a text or
    // key that is not UTF-8, or holds a NUL byte) is refused with a line on stderr.
    void set(std::string key, PropertyList value);
    void removeObject(std::string_view key);

    // The file that holds the domain.
    const std::filesystem::path& path() const { return path_; }

  private:
    // What tells one version of the file from the next.
    struct FileStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modified = 0;  // nanoseconds
        long long changed = 0;   // nanoseconds
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    static FileStamp stampOf(const struct stat& info);

    enum class Locking { notHeld, held };
    enum class MoveAside { moved, replaced, failed };

    // Brings `values_` up to date with the file when the file was replaced. Returns false when the
    // file exists but could not be read or moved aside, so it must not be overwritten.
    bool refresh(Locking locking);
    MoveAside moveAside(const FileStamp& corrupt);
    void change(std::string key, std::optional<PropertyList> value);
    // Both only with the file lock held.
    bool write();
    void removeStaleTemporaryFiles();
    void applyPending();

    const std::string domain_;
    const std::filesystem::path folder_;
    const std::filesystem::path path_;
    const std::filesystem::path lockPath_;

    std::mutex mutex_;
    std::map<std::string, PropertyList, std::less<>> values_;
    // Changes that have not reached the disk yet; none removes the key.
    std::map<std::string, std::optional<PropertyList>, std::less<>> pending_;
    std::optional<FileStamp> loaded_;
    bool fileBlocked_ = false;
};

}  // namespace platform
