// Runs every test program. Each process gets its own empty configuration folder, so that the user
// defaults of one test never leak into another, its own temporary folder, removed at the end, and
// the bundles' resources of the build tree.
#include <gtest/gtest.h>

#include "platform/dispatch/MainQueue.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// Fontconfig leaks a few bytes once while it parses the system's font configuration, and libdbus
// keeps the global state of SDL's D-Bus connection (in the window's tests); nothing of ours is
// involved. Programs that are not tests read the same list from tests/lsan.supp.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    platform::MainQueue::adoptCurrentThread();

    // A child process that a test starts to stand in for a later launch shares its parent's folder.
    if (const char* shared = std::getenv("TALLYRA_TEST_SHARED_CONFIG")) {
        ::setenv("XDG_CONFIG_HOME", shared, 1);
        ::setenv("TALLYRA_RESOURCES", TALLYRA_TEST_RESOURCES_DIR, 0);
        return RUN_ALL_TESTS();
    }

    std::string pattern = (std::filesystem::temp_directory_path() / "tallyra-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    // The temporary files of the tests and of the processes they start go into the same folder,
    // so that nothing is left behind, whatever a test forgot or a killed child could not remove.
    const std::filesystem::path folder = pattern;
    std::error_code error;
    for (const char* part : {"config", "tmp"}) {
        if (!std::filesystem::create_directory(folder / part, error)) {
            return 1;
        }
    }
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    ::setenv("TALLYRA_RESOURCES", TALLYRA_TEST_RESOURCES_DIR, 0);

    const int status = RUN_ALL_TESTS();
    std::filesystem::remove_all(folder, error);
    return status;
}
