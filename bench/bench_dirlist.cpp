// How long the directory list takes over a directory with many
// subdirectories, beside ls over the same directory, on disk and on tmpfs.
//
// Benchmarks, each named <benchmark>/<place>/<entries> (place "disk" or
// "tmpfs"; in turns with ZARKEL_BENCH_ROUNDS, see Rounds.h):
//   BM_ListSubdirectories      reading the names alone, as the list does
//                              (rtl::systemFileSystem().listSubdirectories)
//   BM_DirectoryListBoxOpen    opening the directory from its parent, as a
//                              double-click does, until the list is laid out
//                              and painted (offscreen)
//   BM_DirectoryListBoxFirstOpen  the same with a list that has never held
//                              a directory that large (its storage grows)
//   BM_DirectoryListBoxUpdate  Update with the directory open
//   BM_ReadAndPaintLines       the floor of an open: reading the names as the
//                              list does, then painting the texts of the
//                              lines an open shows, at their places in the
//                              list's font, with QPainter's drawText alone
//   BM_LsUnsortedProcess       `ls -f DIR >/dev/null`, whole process
//   BM_LsSortedProcess         `ls DIR >/dev/null`, whole process
//   BM_DirListPeakRss          one open and one Update; counters open_peak_MB
//                              and update_peak_MB are the process's peak
//                              resident size during each (VmHWM, reset between
//                              them), update_per_open their ratio
//
// Where the directories are made (Dir1 ... DirN, the names a batch run of the
// program makes):
//   ZARKEL_BENCH_DISK, ZARKEL_BENCH_TMPFS  folders to make them under (the
//       default: /tmp, and /dev/shm when it is a tmpfs); made once per run
//       and removed at the end
//   ZARKEL_BENCH_DIR    one directory to use and keep instead (made when
//       missing or too small)
//   ZARKEL_BENCH_ENTRIES  the sizes, comma-separated (default 1000,100000,1000000)
//
// ls sorts in the locale of the environment, the list in the user's locale;
// run both with the same LANG/LC_ALL.

#include "Rounds.h"
#include "forms/WindowLayout.h"
#include "qt/FileCtrls.h"
#include "qt/StyleAndFonts.h"
#include "rtl/FileSystem.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr long kTmpfsMagic = 0x01021994;

struct Place {
    std::string name;
    // The directory the big ones are made in, and whether to remove it.
    std::string root;
    bool temporary;
};

struct BigDir {
    std::string path;
    std::string parent;
    int entries;
};

std::vector<std::string> g_madeRoots;

bool isTmpfs(const std::string& path) {
    struct statfs st;
    return ::statfs(path.c_str(), &st) == 0 && static_cast<long>(st.f_type) == kTmpfsMagic;
}

std::string makeTempRoot(const std::string& under) {
    std::string pattern = under + "/zarkel-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    g_madeRoots.push_back(pattern);
    return pattern;
}

// Makes dir with Dir1 ... DirN in it unless it has that many already.
bool fill(const std::string& dir, int entries) {
    ::mkdir(dir.c_str(), 0777);
    std::vector<std::string> names;
    if (rtl::systemFileSystem().listSubdirectories(dir, names) != 0)
        return false;
    if (static_cast<int>(names.size()) >= entries)
        return true;
    std::fprintf(stderr, "making %d directories in %s ...\n", entries, dir.c_str());
    for (int i = 1; i <= entries; ++i)
        ::mkdir((dir + "/Dir" + std::to_string(i)).c_str(), 0777);
    return true;
}

std::vector<int> entryCounts() {
    std::vector<int> sizes;
    const char* given = std::getenv("ZARKEL_BENCH_ENTRIES");
    std::istringstream list(given != nullptr ? given : "1000,100000,1000000");
    std::string item;
    while (std::getline(list, item, ','))
        if (!item.empty())
            sizes.push_back(std::stoi(item));
    return sizes;
}

std::vector<BigDir> makeBigDirectories() {
    std::vector<BigDir> dirs;
    const std::vector<int> sizes = entryCounts();
    if (const char* given = std::getenv("ZARKEL_BENCH_DIR")) {
        std::string path = fs::absolute(given).lexically_normal().string();
        if (path.size() > 1 && path.back() == '/')
            path.pop_back();
        const int entries = sizes.empty() ? 100000 : sizes.front();
        if (fill(path, entries))
            dirs.push_back({path, fs::path(path).parent_path().string(), entries});
        return dirs;
    }
    std::vector<std::pair<std::string, std::string>> places;
    const char* disk = std::getenv("ZARKEL_BENCH_DISK");
    places.emplace_back("disk", disk != nullptr ? disk : "/tmp");
    const char* tmpfs = std::getenv("ZARKEL_BENCH_TMPFS");
    if (tmpfs != nullptr || isTmpfs("/dev/shm"))
        places.emplace_back("tmpfs", tmpfs != nullptr ? tmpfs : "/dev/shm");
    for (const auto& [name, under] : places) {
        const std::string root = makeTempRoot(under);
        if (root.empty())
            continue;
        for (const int entries : sizes) {
            const std::string path = root + "/" + std::to_string(entries);
            if (fill(path, entries))
                dirs.push_back({path, root, entries});
        }
    }
    return dirs;
}

// Runs the event loop, as it runs after a double-click, until the list's
// lines have been painted: the updates an open posts (the lines, the scroll
// bar it shows) come together in one paint, as in the program. Painting with
// repaint() first would paint the lines and the scroll bar, and then the
// scroll bar once more for the update its showing had posted. False when the
// lines were not painted.
bool paintAsTheEventLoopDoes(TDirectoryListBox& list) {
    class PaintSeen final : public QObject {
    public:
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            seen = seen || event->type() == QEvent::Paint;
            return false;
        }
    } paint;
    list.viewport()->installEventFilter(&paint);
    for (int turn = 0; turn < 100 && !paint.seen; ++turn)
        QApplication::processEvents();
    list.viewport()->removeEventFilter(&paint);
    return paint.seen;
}

std::string placeOf(const BigDir& dir) {
    return isTmpfs(dir.path) ? "tmpfs" : "disk";
}

void BM_ListSubdirectories(benchmark::State& state, const BigDir& dir) {
    std::vector<std::string> names;
    for (auto _ : state) {
        rtl::systemFileSystem().listSubdirectories(dir.path, names);
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["names"] = static_cast<double>(names.size());
}

// Opening the big directory from its parent, as a double-click does, until
// the list has been laid out and painted.
void BM_DirectoryListBoxOpen(benchmark::State& state, const BigDir& dir) {
    if (::chdir(dir.parent.c_str()) != 0) {
        state.SkipWithError("cannot enter the parent directory");
        return;
    }
    TDirectoryListBox list;
    list.resize(145, 135);
    list.show();
    QApplication::processEvents();
    int lines = 0;
    for (auto _ : state) {
        list.SetDirectory(dir.path);
        if (!paintAsTheEventLoopDoes(list)) {
            state.SkipWithError("the list was not painted");
            return;
        }
        lines = list.model()->rowCount();
        state.PauseTiming();
        list.SetDirectory(dir.parent);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

// The same, with a list that has never held a directory that large, as the
// first open in a program does: the list's storage grows as it reads.
void BM_DirectoryListBoxFirstOpen(benchmark::State& state, const BigDir& dir) {
    if (::chdir(dir.parent.c_str()) != 0) {
        state.SkipWithError("cannot enter the parent directory");
        return;
    }
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<TDirectoryListBox>();
        list->resize(145, 135);
        list->show();
        QApplication::processEvents();
        state.ResumeTiming();
        list->SetDirectory(dir.path);
        if (!paintAsTheEventLoopDoes(*list)) {
            state.SkipWithError("the list was not painted");
            return;
        }
        lines = list->model()->rowCount();
        state.PauseTiming();
        list->SetDirectory(dir.parent);
        list.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

// Update with the big directory open, as after a batch run.
void BM_DirectoryListBoxUpdate(benchmark::State& state, const BigDir& dir) {
    if (::chdir(dir.path.c_str()) != 0) {
        state.SkipWithError("cannot enter the directory");
        return;
    }
    TDirectoryListBox list;
    list.resize(145, 135);
    list.show();
    QApplication::processEvents();
    for (auto _ : state) {
        list.Update();
        if (!paintAsTheEventLoopDoes(list)) {
            state.SkipWithError("the list was not painted");
            return;
        }
    }
    state.counters["lines"] = list.model()->rowCount();
    list.SetDirectory(dir.parent);
}

// What an open cannot do without: read the names, and paint the lines it
// shows. The lines in sight after one open of the list, their texts at their
// places, are painted in the list's font into an image the size of its
// viewport with QPainter's drawText alone: no style, no glyphs, no item
// view. The texts are laid out anew each time, as new names are.
void BM_ReadAndPaintLines(benchmark::State& state, const BigDir& dir) {
    if (::chdir(dir.parent.c_str()) != 0) {
        state.SkipWithError("cannot enter the parent directory");
        return;
    }
    struct Line {
        QRect place;
        QString text;
    };
    std::vector<Line> lines;
    QImage image;
    QFont font;
    {
        TDirectoryListBox list;
        list.resize(145, 135);
        list.show();
        QApplication::processEvents();
        list.SetDirectory(dir.path);
        if (!paintAsTheEventLoopDoes(list)) {
            state.SkipWithError("the list was not painted");
            return;
        }
        const QRect sight = list.viewport()->rect();
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QModelIndex index = list.model()->index(row, 0);
            const QRect place = list.visualRect(index);
            if (place.intersects(sight))
                lines.push_back({place, index.data(Qt::DisplayRole).toString()});
        }
        image = QImage(sight.size() * list.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(list.devicePixelRatio());
        font = list.font();
        list.SetDirectory(dir.parent);
    }
    std::vector<std::string> names;
    for (auto _ : state) {
        rtl::systemFileSystem().listSubdirectories(dir.path, names);
        QPainter painter(&image);
        painter.setFont(font);
        painter.fillRect(image.rect(), Qt::white);
        for (const Line& line : lines) {
            // A copy, so that no layout is kept from the round before.
            const QString text(line.text.constData(), line.text.size());
            painter.drawText(line.place, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

// Runs the program with its output to /dev/null; false when it fails.
bool runQuietly(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return error == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void timeProcess(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        if (!runQuietly(args)) {
            state.SkipWithError("ls failed");
            return;
        }
    }
}

void BM_LsUnsortedProcess(benchmark::State& state, const BigDir& dir) {
    timeProcess(state, {"ls", "-f", "--", dir.path});
}

void BM_LsSortedProcess(benchmark::State& state, const BigDir& dir) {
    timeProcess(state, {"ls", "--", dir.path});
}

// The process's peak resident size so far, in MB (VmHWM).
double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Starts the peak resident size afresh from the present size.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void BM_DirListPeakRss(benchmark::State& state, const BigDir& dir) {
    if (::chdir(dir.parent.c_str()) != 0) {
        state.SkipWithError("cannot enter the parent directory");
        return;
    }
    double open = 0, update = 0;
    for (auto _ : state) {
        TDirectoryListBox list;
        list.resize(145, 135);
        list.show();
        QApplication::processEvents();
        if (!resetPeak()) {
            state.SkipWithError("cannot reset the peak resident size");
            return;
        }
        list.SetDirectory(dir.path);
        if (!paintAsTheEventLoopDoes(list)) {
            state.SkipWithError("the list was not painted");
            return;
        }
        open = peakMegabytes();
        resetPeak();
        list.Update();
        if (!paintAsTheEventLoopDoes(list)) {
            state.SkipWithError("the list was not painted");
            return;
        }
        update = peakMegabytes();
        list.SetDirectory(dir.parent);
    }
    state.counters["open_peak_MB"] = open;
    state.counters["update_peak_MB"] = update;
    state.counters["update_per_open"] = open > 0 ? update / open : 0;
}

void registerBenchmarks(const BigDir& dir) {
    const std::string suffix = "/" + placeOf(dir) + "/" + std::to_string(dir.entries);
    std::vector<zarkel::bench::Entry> entries;
    const auto add = [&](const char* name, void (*fn)(benchmark::State&, const BigDir&),
                         bool realTime = false, int iterations = 0) {
        entries.push_back({name + suffix, [=](const std::string& full) {
                               auto* b = benchmark::RegisterBenchmark(full.c_str(), fn, dir)
                                             ->Unit(benchmark::kMillisecond);
                               if (realTime)
                                   b->UseRealTime();
                               if (iterations > 0)
                                   b->Iterations(iterations);
                           }});
    };
    add("BM_ListSubdirectories", BM_ListSubdirectories);
    add("BM_DirectoryListBoxOpen", BM_DirectoryListBoxOpen);
    add("BM_DirectoryListBoxFirstOpen", BM_DirectoryListBoxFirstOpen);
    add("BM_DirectoryListBoxUpdate", BM_DirectoryListBoxUpdate);
    add("BM_ReadAndPaintLines", BM_ReadAndPaintLines);
    add("BM_LsUnsortedProcess", BM_LsUnsortedProcess, true);
    add("BM_LsSortedProcess", BM_LsSortedProcess, true);
    add("BM_DirListPeakRss", BM_DirListPeakRss, false, 1);
    zarkel::bench::registerInTurns(entries);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The list as the program shows it: in its style and its windows' font.
    if (!zarkel::styleChosenByUser(argc, argv))
        zarkel::useClassicStyle();
    QApplication::setFont(zarkel::layoutFont(forms::mainWindowLayout.font));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::vector<BigDir> dirs = makeBigDirectories();
    if (dirs.empty()) {
        std::fprintf(stderr, "cannot make the directories to time\n");
        return 1;
    }
    for (const BigDir& dir : dirs)
        registerBenchmarks(dir);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::current_path("/", ignored);
    for (const std::string& root : g_madeRoots)
        fs::remove_all(root, ignored);
    return 0;
}
