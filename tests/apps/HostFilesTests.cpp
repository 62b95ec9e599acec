// The files that the host's run loop writes, as a program that watches its folder reads them.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "apps/tallyra-host/WidgetHost.h"
#include "platform/dispatch/MainQueue.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestHttpsServer.h"
#include "widget/rates/CurrencyManager.h"

namespace {

using namespace std::chrono_literals;
using testsupport::TestHttpsServer;

// A whole PNG: the signature first, the closing chunk (IEND and its checksum) last.
bool isWholePng(const std::string& bytes) {
    const std::string signature = "\x89PNG\r\n\x1a\n";
    const std::string end = std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return bytes.size() > signature.size() + end.size() && bytes.starts_with(signature) &&
           bytes.ends_with(end);
}

bool isWholeEntry(const std::string& text) {
    boost::system::error_code error;
    const boost::json::value entry = boost::json::parse(text, error);
    return !error && entry.is_object() && entry.as_object().contains("layout");
}

TEST(HostFiles, aReaderWatchingTheRunFolderNeverSeesAPartOfAFile) {
    TestHttpsServer server;
    server.answer("POST", "/api/coinapi/v4/index.php/ratesv2", 200,
                  R"({"data":[{"id":"united-states-dollar","symbol":"USD","rateUsd":1},
                              {"id":"euro","symbol":"EUR","rateUsd":0.92}]})");
    ::setenv("TALLYRA_SERVICE_ORIGIN", server.origin().c_str(), 1);

    const std::filesystem::path out =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "watched-run";
    const std::filesystem::path png = out / "widget-systemSmall.png";
    const std::filesystem::path json = out / "widget-systemSmall.json";
    std::ostringstream diagnostics;
    tallyra::host::WidgetHost host(diagnostics);
    host.setRunScale(1);

    // Each reload comes at once, so the files are rewritten over and over while the reader reads.
    constexpr int cycles = 100;
    int produced = 0;
    host.setScheduler([&](std::chrono::system_clock::time_point, platform::Timer::Handler next) {
        platform::Timer timer = platform::Timer::after(0ms, std::move(next));
        if (++produced == cycles) {
            timer.cancel();
            platform::MainQueue::stop();
        }
        return timer;
    });

    std::atomic<bool> running{true};
    std::atomic<int> reads{0};
    std::atomic<int> partial{0};
    std::thread reader([&] {
        while (running) {
            if (!std::filesystem::exists(json)) {
                std::this_thread::yield();
                continue;
            }
            partial += isWholePng(testsupport::fileContents(png)) ? 0 : 1;
            partial += isWholeEntry(testsupport::fileContents(json)) ? 0 : 1;
            ++reads;
        }
    });

    tallyra::host::HostCommandLine line;
    line.command = tallyra::host::HostCommandLine::Command::run;
    line.families = {platform::WidgetFamily::systemSmall};
    line.outDirectory = out.string();
    line.settle = 30s;
    const int status = host.execute(line);
    running = false;
    reader.join();
    ::unsetenv("TALLYRA_SERVICE_ORIGIN");

    ASSERT_EQ(status, 0) << diagnostics.str();
    EXPECT_EQ(produced, cycles);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(partial.load(), 0) << "of " << reads.load() << " reads of each file";
}

}  // namespace
