// How long the directory list takes over a directory with 100,000
// subdirectories: reading the names, and opening or updating the list
// (rebuilt, sorted, laid out and painted, on the offscreen platform).
//
// The directory is made once per run under the system's temporary folder
// and removed at the end. Set ZARKEL_BENCH_DIR to a directory to use (and
// keep) that one instead, for instance to time ls over the same directory:
//
//   ZARKEL_BENCH_DIR=/tmp/big build/release/bin/bench_dirlist
//   time ls /tmp/big >/dev/null          # sorts, like the list
//   hyperfine 'ls /tmp/big' 'ls -f /tmp/big'
//
// BM_LsSorted runs plain ls over the same directory from inside the
// benchmark (process start included) for a direct comparison. ls sorts in
// the locale of the environment, the list in the user's locale; run both
// with the same LANG/LC_ALL.

#include "FileCtrls.h"
#include "FileSystem_posix.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSubdirectories = 100000;

std::string g_parent;
std::string g_big;

// Makes parent/big with Dir1 ... Dir100000 in it, the names a batch run of
// the program makes.
bool MakeBigDirectory() {
    if (const char* given = std::getenv("ZARKEL_BENCH_DIR")) {
        g_big = std::filesystem::absolute(given).lexically_normal().string();
        if (g_big.size() > 1 && g_big.back() == '/')
            g_big.pop_back();
    } else {
        char pattern[] = "/tmp/zarkel-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return false;
        g_big = std::string(pattern) + "/big";
    }
    g_parent = std::filesystem::path(g_big).parent_path().string();
    ::mkdir(g_big.c_str(), 0777);
    rtl::PosixFileSystem fileSystem;
    std::vector<std::string> names;
    if (fileSystem.listSubdirectories(g_big, names) != 0)
        return false;
    if (static_cast<int>(names.size()) >= kSubdirectories)
        return true;
    std::fprintf(stderr, "making %d directories in %s ...\n", kSubdirectories, g_big.c_str());
    for (int i = 1; i <= kSubdirectories; ++i)
        ::mkdir((g_big + "/Dir" + std::to_string(i)).c_str(), 0777);
    return true;
}

void BM_ListSubdirectories(benchmark::State& state) {
    rtl::PosixFileSystem fileSystem;
    std::vector<std::string> names;
    for (auto _ : state) {
        fileSystem.listSubdirectories(g_big, names);
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["names"] = static_cast<double>(names.size());
}

// Opening the big directory from its parent, as a double-click does, until
// the list has been laid out and painted.
void BM_DirectoryListBoxOpen(benchmark::State& state) {
    if (::chdir(g_parent.c_str()) != 0) {
        state.SkipWithError("cannot enter the parent directory");
        return;
    }
    TDirectoryListBox list;
    list.resize(145, 135);
    list.show();
    QApplication::processEvents();
    int lines = 0;
    for (auto _ : state) {
        list.SetDirectory(g_big);
        QApplication::processEvents();
        lines = list.model()->rowCount();
        state.PauseTiming();
        list.SetDirectory(g_parent);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

// Update with the big directory open, as after a batch run.
void BM_DirectoryListBoxUpdate(benchmark::State& state) {
    if (::chdir(g_big.c_str()) != 0) {
        state.SkipWithError("cannot enter the directory");
        return;
    }
    TDirectoryListBox list;
    list.resize(145, 135);
    list.show();
    QApplication::processEvents();
    for (auto _ : state) {
        list.Update();
        QApplication::processEvents();
    }
    state.counters["lines"] = list.model()->rowCount();
    list.SetDirectory(g_parent);
}

void BM_LsSorted(benchmark::State& state) {
    const std::string command = "ls -- '" + g_big + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ls failed");
    }
}

BENCHMARK(BM_ListSubdirectories)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryListBoxOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryListBoxUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsSorted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!MakeBigDirectory()) {
        std::fprintf(stderr, "cannot make the directory to time\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::getenv("ZARKEL_BENCH_DIR") == nullptr) {
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(g_parent, ignored);
    }
    return 0;
}
