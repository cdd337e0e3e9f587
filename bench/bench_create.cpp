// What one number of a batch costs in the file system: the existence test
// of the bare name (rtl::DirectoryExists) and the creation under the base
// directory (creation::CreateDirUnder), beside the same two calls made raw
// (stat and mkdir). Each round makes 1,000 directories in a fresh directory
// (the current directory, as in the program) and removes them untimed.
//
// Argument 0 runs under $ZARKEL_BENCH_DISK (default: the current
// directory), 1 under $ZARKEL_BENCH_TMPFS (default /dev/shm); times are per
// round of 1,000. In turns with ZARKEL_BENCH_ROUNDS (see Rounds.h).
#include "Rounds.h"
#include "creation/Creation.h"
#include "rtl/Files.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kPerRound = 1000;

std::string rootOf(int where) {
    const char* given = std::getenv(where == 0 ? "ZARKEL_BENCH_DISK" : "ZARKEL_BENCH_TMPFS");
    if (given && *given)
        return given;
    if (where == 1)
        return "/dev/shm";
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? cwd : ".";
}

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> made;
        for (int i = 1; i <= kPerRound; ++i)
            made.push_back("Dir" + std::to_string(i));
        return made;
    }();
    return all;
}

template <typename MakeOne> void makeRounds(benchmark::State& state, int where, MakeOne makeOne) {
    const std::string root = rootOf(where);
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern = root + "/zarkel-bench-create-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
            state.SkipWithError("cannot make a directory to work in");
            break;
        }
        const std::string base = pattern;
        state.ResumeTiming();
        for (const std::string& name : names()) {
            if (!makeOne(base, name)) {
                state.SkipWithError("a directory was not made");
                break;
            }
        }
        state.PauseTiming();
        if (::chdir(root.c_str()) != 0)
            std::perror("chdir");
        for (const std::string& name : names())
            ::rmdir((base + "/" + name).c_str());
        ::rmdir(base.c_str());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPerRound);
}

void BM_ExistsAndCreateDirUnder(benchmark::State& state, int where) {
    makeRounds(state, where, [](const std::string& base, const std::string& name) {
        return !rtl::DirectoryExists(name) && creation::CreateDirUnder(base, name);
    });
}

void BM_RawStatAndMkdir(benchmark::State& state, int where) {
    makeRounds(state, where, [](const std::string& base, const std::string& name) {
        struct stat info = {};
        const bool exists = ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        return !exists && ::mkdir((base + "/" + name).c_str(), 0777) == 0;
    });
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::vector<zarkel::bench::Entry> entries;
    for (const int where : {0, 1}) {
        for (const auto& [name, fn] :
             {std::pair{"BM_ExistsAndCreateDirUnder", &BM_ExistsAndCreateDirUnder},
              std::pair{"BM_RawStatAndMkdir", &BM_RawStatAndMkdir}}) {
            entries.push_back(
                {name + ("/" + std::to_string(where)), [fn = fn, where](const std::string& full) {
                     benchmark::RegisterBenchmark(full.c_str(), fn, where)
                         ->Unit(benchmark::kMillisecond);
                 }});
        }
    }
    zarkel::bench::registerInTurns(entries);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
