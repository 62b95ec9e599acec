#include "platform/foundation/UserDefaults.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/foundation/FileReplacement.h"

namespace platform {
namespace {

constexpr const char* standardDomain = "app.tallyra.widget";

void report(const std::string& line) {
    const std::string whole = "UserDefaults: " + line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

std::string errorText(int error) {
    return std::strerror(error);
}

// A descriptor that closes itself.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now and says whether the close went well; a failed close may mean lost data.
    bool reset() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

  private:
    int fd_;
};

// An exclusive flock on the domain's lock file, held while the object lives. The lock file is never
// removed: removing it would let two writers lock two different files.
class FileLock {
  public:
    explicit FileLock(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (!fd_) {
            error_ = errno;
            return;
        }
        while (::flock(fd_.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                fd_.reset();
                return;
            }
        }
    }

    explicit operator bool() const { return static_cast<bool>(fd_); }
    int error() const { return error_; }

  private:
    FileDescriptor fd_;
    int error_ = 0;
};

long long nanoseconds(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1'000'000'000LL + time.tv_nsec;
}

// Creates every missing folder of `folder`, private to the user.
bool createFolder(const std::filesystem::path& folder, int& error) {
    std::filesystem::path prefix;
    for (const auto& part : folder) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = ENOTDIR;
        return false;
    }
    return true;
}

bool readAll(int fd, std::vector<std::uint8_t>& bytes) {
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

std::filesystem::path standardFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // XDG says a relative path here is to be ignored.
    if (configHome != nullptr && configHome[0] == '/') {
        return std::filesystem::path(configHome) / "tallyra";
    }
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] != '\0') {
        home = variable;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            home = found->pw_dir;
        }
    }
    return std::filesystem::path(home.empty() ? "." : home) / ".config" / "tallyra";
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults(standardDomain, standardFolder());
    return defaults;
}

UserDefaults::UserDefaults(std::string domain, std::filesystem::path folder)
    : domain_(std::move(domain)),
      folder_(std::move(folder)),
      path_(folder_ / (domain_ + ".plist")),
      lockPath_(folder_ / (domain_ + ".plist.lock")) {}

UserDefaults::FileStamp UserDefaults::stampOf(const struct stat& info) {
    return {true,
            info.st_dev,
            info.st_ino,
            info.st_size,
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

std::optional<PropertyList> UserDefaults::object(std::string_view key) {
    std::lock_guard lock(mutex_);
    refresh(Locking::notHeld);
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::vector<PropertyList>> UserDefaults::array(std::string_view key) {
    std::lock_guard lock(mutex_);
    refresh(Locking::notHeld);
    const auto found = values_.find(key);
    if (found == values_.end() || found->second.asArray() == nullptr) {
        return std::nullopt;
    }
    return *found->second.asArray();
}

std::optional<std::vector<std::uint8_t>> UserDefaults::data(std::string_view key) {
    std::lock_guard lock(mutex_);
    refresh(Locking::notHeld);
    const auto found = values_.find(key);
    if (found == values_.end() || found->second.asData() == nullptr) {
        return std::nullopt;
    }
    return *found->second.asData();
}

void UserDefaults::set(std::string key, PropertyList value) {
    if (!PropertyList(key).isRepresentable()) {
        report("refused a key that is not UTF-8 or holds a NUL byte");
        return;
    }
    if (!value.isRepresentable()) {
        report("refused to store \"" + key + "\": its texts must be UTF-8 without NUL bytes");
        return;
    }
    change(std::move(key), std::move(value));
}

void UserDefaults::removeObject(std::string_view key) {
    change(std::string(key), std::nullopt);
}

void UserDefaults::change(std::string key, std::optional<PropertyList> value) {
    std::lock_guard lock(mutex_);
    pending_.insert_or_assign(std::move(key), std::move(value));
    applyPending();

    int error = 0;
    if (!createFolder(folder_, error)) {
        report("could not save " + path_.string() + ": cannot create the folder (" +
               errorText(error) + "); the change is kept in memory");
        return;
    }
    const FileLock fileLock(lockPath_);
    if (!fileLock) {
        report("could not save " + path_.string() + ": cannot lock " + lockPath_.string() + " (" +
               errorText(fileLock.error()) + "); the change is kept in memory");
        return;
    }
    // Another process may have written other keys since this one last looked.
    if (!refresh(Locking::held)) {
        report("did not save " + path_.string() +
               ": the file there could not be read and is left as it is; the change is kept in "
               "memory");
        return;
    }
    // The values hold the pending changes: applied above, and again by any reload.
    if (write()) {
        pending_.clear();
    }
}

void UserDefaults::applyPending() {
    for (const auto& [key, value] : pending_) {
        if (value) {
            values_.insert_or_assign(key, *value);
        } else if (const auto found = values_.find(key); found != values_.end()) {
            values_.erase(found);
        }
    }
}

bool UserDefaults::refresh(Locking locking) {
    FileStamp stamp;
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) {
        stamp = stampOf(info);
    } else if (errno != ENOENT && errno != ENOTDIR) {
        // Cannot even look at it: keep what is in memory, and never overwrite what may be there.
        return false;
    }
    // The cheap path of every read: the file is the one loaded last.
    if (loaded_ && *loaded_ == stamp) {
        return !fileBlocked_;
    }
    if (!stamp.exists) {
        values_.clear();
        applyPending();
        loaded_ = stamp;
        fileBlocked_ = false;
        return true;
    }

    std::vector<std::uint8_t> bytes;
    const FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat opened {};
    bool readable = fd && ::fstat(fd.get(), &opened) == 0;
    if (readable) {
        // Describe what was really opened: it may have been replaced since the stat above.
        stamp = stampOf(opened);
        readable = readAll(fd.get(), bytes);
    }
    if (!readable) {
        const int error = errno;
        if (!fd && error == ENOENT) {
            // Replaced or removed in between; look again next time.
            loaded_.reset();
            return refresh(locking);
        }
        report("cannot read " + path_.string() + " (" + errorText(error) +
               "); starting empty and leaving the file as it is");
        values_.clear();
        applyPending();
        loaded_ = stamp;
        fileBlocked_ = true;
        return false;
    }

    auto parsed = PropertyList::fromBinary(bytes);
    if (parsed && parsed->asDictionary() != nullptr) {
        values_.clear();
        for (const auto& [key, value] : *parsed->asDictionary()) {
            values_.insert_or_assign(key, value);
        }
        applyPending();
        loaded_ = stamp;
        fileBlocked_ = false;
        return true;
    }

    if (locking == Locking::notHeld) {
        // A writer may be replacing the file right now; decide under the lock, so that the file
        // moved aside is the broken one and never a good one that just arrived.
        const FileLock fileLock(lockPath_);
        if (!fileLock) {
            // Without the lock nothing is moved: the values in memory stay, the file as it is.
            return false;
        }
        return refresh(Locking::held);
    }
    switch (moveAside(stamp)) {
        case MoveAside::moved:
            values_.clear();
            applyPending();
            loaded_ = FileStamp{};
            fileBlocked_ = false;
            return true;
        case MoveAside::replaced:
            loaded_.reset();
            return refresh(locking);
        case MoveAside::failed:
            break;
    }
    values_.clear();
    applyPending();
    loaded_ = stamp;
    fileBlocked_ = true;
    return false;
}

UserDefaults::MoveAside UserDefaults::moveAside(const FileStamp& corrupt) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char when[32] = {};
    std::strftime(when, sizeof when, "%Y%m%dT%H%M%SZ", &utc);

    const std::string base = path_.string() + ".corrupt-" + when;
    std::string aside = base;
    for (int attempt = 2; ::access(aside.c_str(), F_OK) == 0; ++attempt) {
        aside = base + "-" + std::to_string(attempt);
    }
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0 || info.st_ino != corrupt.inode ||
        info.st_dev != corrupt.device) {
        // Gone or replaced by a writer that took no lock: look at the new file instead.
        return MoveAside::replaced;
    }
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        report(path_.string() + " is not a property list and could not be moved aside (" +
               errorText(errno) + "); starting empty and leaving it as it is");
        return MoveAside::failed;
    }
    report(path_.string() + " is not a property list; moved it to " + aside + " and started empty");
    return MoveAside::moved;
}

void UserDefaults::removeStaleTemporaryFiles() {
    // Each writer makes its own temporary file and renames or removes it before it lets the lock
    // go; with the lock held, any other one was left by a writer that was killed. Writers before
    // this one named theirs "<file>.tmp-" and six characters.
    const std::string legacyPrefix = path_.filename().string() + ".tmp-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (isTemporaryFileOf(path_, name) ||
            (name.size() == legacyPrefix.size() + 6 && name.starts_with(legacyPrefix))) {
            ::unlink(entry.path().c_str());
        }
    }
}

bool UserDefaults::write() {
    removeStaleTemporaryFiles();
    PropertyList::Dictionary dictionary;
    for (const auto& [key, value] : values_) {
        dictionary.insert_or_assign(key, value);
    }
    const auto bytes = PropertyList(std::move(dictionary)).toBinary();
    if (!bytes) {
        report("could not save " + path_.string() + ": the values do not form a property list");
        return false;
    }

    // Flushed, so that a power cut leaves the old store or the new one; private to the user.
    const auto failed = replaceFile(
        path_, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
        {.durability = Durability::flushed, .permissions = 0600});
    if (failed) {
        report("could not save " + path_.string() + ": cannot replace it (" + failed->message() +
               "); the change is kept in memory");
        return false;
    }

    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) {
        loaded_ = stampOf(info);
    } else {
        loaded_.reset();
    }
    fileBlocked_ = false;
    return true;
}

}  // namespace platform
