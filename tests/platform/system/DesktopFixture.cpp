/*
 * Builds the test desktop once per test program as a googletest global environment. Its temporary
 * folder holds a scheme handler entry, a settings entry and a MIME cache. The XDG folders point
 * into it, the bus and display variables are cleared, and sound points at nothing. Both entries
 * run the launch recorder with the FIFO's path, so each launch writes one line into it;
 * `nextLaunch` reads those lines through the static `instance`, which is set only between a
 * successful `SetUp` and `TearDown`.
 */
#include "tests/platform/system/DesktopFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/support/TemporaryFolder.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string desktopEntry(const std::string& name, const std::string& exec,
                         const std::string& mimeTypes) {
    // The MimeType line is written only for an entry that handles types; the settings entry has
    // none.
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec +
           "\nNoDisplay=true\nTerminal=false\n" +
           (mimeTypes.empty() ? "" : "MimeType=" + mimeTypes + "\n");
}

class DesktopEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        root_ = makeTemporaryFolder("tallyra-system-test");
        const fs::path applications = root_ / "data" / "applications";
        // The recorder is the built command followed by the pipe's path; the handler's `%u` is
        // replaced by the launched address, while the settings entry always passes the word
        // "settings".
        const std::string recorder =
            std::string(TALLYRA_RECORD_LAUNCH) + " " + (root_ / "launches").string();
        writeFile(applications / "tallyra-test-handler.desktop",
                  desktopEntry("Test handler", recorder + " %u", "x-scheme-handler/tallyra-test;"));
        writeFile(applications / "tallyra-test-settings.desktop",
                  desktopEntry("Test settings", recorder + " settings", ""));
        // GIO finds the handlers of a type through this index, as update-desktop-database
        // writes it.
        writeFile(applications / "mimeinfo.cache",
                  "[MIME Cache]\nx-scheme-handler/tallyra-test=tallyra-test-handler.desktop;\n");
        fs::create_directories(root_ / "system-data");
        fs::create_directories(root_ / "runtime");
        // An empty ALSA configuration, so no sound device is found.
        writeFile(root_ / "alsa.conf", "");

        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root_ / "system-data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        for (const char* name :
             {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"}) {
            ::unsetenv(name);
        }
        ::setenv("ALSA_CONFIG_PATH", (root_ / "alsa.conf").c_str(), 1);
        ::setenv("PULSE_SERVER", ("unix:" + (root_ / "no-sound-server").string()).c_str(), 1);

        const fs::path pipe = root_ / "launches";
        // Must exist as a FIFO before either end is opened; a leftover file at that path makes
        // this fail.
        if (::mkfifo(pipe.c_str(), 0600) != 0) {
            throw std::runtime_error("cannot make the launch pipe " + pipe.string());
        }
        // Both ends stay open, so that the pipe never reports an end and every writer finds a
        // reader.
        readEnd_ = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The read end is opened first because, on a FIFO, a non-blocking write-only open fails
        // while there is no reader.
        writeEnd_ = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (readEnd_ < 0 || writeEnd_ < 0) {
            throw std::runtime_error("cannot open the launch pipe " + pipe.string());
        }
        // Set only after both ends opened, so `nextLaunch` never sees a half-made environment.
        instance = this;
    }

    void TearDown() override {
        instance = nullptr;
        ::close(readEnd_);
        ::close(writeEnd_);
        std::error_code ignored;
        // Errors while removing the folder are ignored, so teardown never fails.
        fs::remove_all(root_, ignored);
    }

    std::optional<std::string> nextLine(std::chrono::seconds limit) {
        while (true) {
            // A complete line already buffered is returned first; a partial line stays in
            // `pending_` for a later call.
            if (const auto end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            pollfd readable{readEnd_, POLLIN, 0};
            // `poll` takes milliseconds, so the default 60 s becomes 60000. Each wait gets the
            // full limit again, so a line that arrives in pieces can take longer than `limit` in
            // total. A timeout or an error gives nothing, and buffered text is kept.
            if (::poll(&readable, 1, static_cast<int>(limit.count() * 1000)) <= 0) {
                return std::nullopt;
            }
            char buffer[512];
            const ssize_t count = ::read(readEnd_, buffer, sizeof buffer);
            // A read that returns nothing or fails loops back to `poll`.
            if (count > 0) {
                pending_.append(buffer, static_cast<std::size_t>(count));
            }
        }
    }

    static inline DesktopEnvironment* instance = nullptr;

  private:
    fs::path root_;
    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::string pending_;
};

// Set up by RUN_ALL_TESTS, after the test main has chosen the configuration folder.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new DesktopEnvironment);

}  // namespace

std::optional<std::string> nextLaunch(std::chrono::seconds limit) {
    // Dereferences `instance`, so it is valid only while the environment is set up.
    return DesktopEnvironment::instance->nextLine(limit);
}

}  // namespace testsupport
