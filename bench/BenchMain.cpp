// The main of every benchmark program: a private configuration folder, the build tree's resources,
// a service origin that refuses at once (no benchmark may reach the network), then the registered
// benchmarks, the comparisons between them and the process's peak memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/ComparisonReporter.h"
#include "platform/dispatch/MainQueue.h"

namespace {

std::filesystem::path makePrivateConfigFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallyra-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// A field of /proc/self/smaps_rollup in megabytes, or a negative number when it cannot be read.
double rollupMegabytes(const std::string& field) {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path config = makePrivateConfigFolder();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("TALLYRA_RESOURCES", TALLYRA_BENCH_RESOURCES_DIR, 0);
    ::setenv("TALLYRA_SERVICE_ORIGIN", "https://127.0.0.1:1", 1);
    // The benchmarks of views run their hosts here, as an app's main thread does.
    platform::MainQueue::adoptCurrentThread();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const auto options = ::isatty(STDOUT_FILENO) != 0 ? benchmark::ConsoleReporter::OO_ColorTabular
                                                      : benchmark::ConsoleReporter::OO_Tabular;
    bench::ComparisonReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::cout << '\n';
    reporter.printComparisons(std::cout);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux. Most of the resident memory is the libraries' code and
    // read-only data, shared and clean; what the process wrote itself is the private dirty part.
    std::cout << "PEAK RSS " << argv[0] << ": " << usage.ru_maxrss / 1024.0
              << " MB; at exit resident " << rollupMegabytes("Rss") << " MB, private dirty "
              << rollupMegabytes("Private_Dirty") << " MB\n";

    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    return 0;
}
