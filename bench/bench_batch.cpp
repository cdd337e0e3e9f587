// A batch of 1,000 through the real windows on the offscreen platform:
// "Start!" clicked with From 1 and To 1000 in a fresh, empty directory, timed
// from the click until the "Done!" box opens. The pacing alone takes
// 1000 + 8 * 1000 = 9,000 ms; the benchmark reports the run's wall time and
// its ratio to that floor. The yardstick, BM_WindowlessLoop, runs the same
// loop (ProcessIt, with its pauses dispatching the event loop, the
// existence tests and the creations) with no windows at all.
//
// Argument 0 runs under $ZARKEL_BENCH_DISK (default: the current
// directory), 1 under $ZARKEL_BENCH_TMPFS (default /dev/shm). In turns with
// ZARKEL_BENCH_ROUNDS (see Rounds.h).
#include "Rounds.h"
#include "creation/Creation.h"
#include "creation/Operations.h"
#include "forms/WindowSet.h"
#include "qt/Application.h"
#include "qt/Controls.h"
#include "qt/StyleAndFonts.h"
#include "qt/main.h"
#include "rtl/Ticks.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kCount = 1000;
constexpr double kFloorMs = 1000.0 + 8.0 * kCount;

using Clock = std::chrono::steady_clock;

std::string rootOf(int where) {
    const char* given = std::getenv(where == 0 ? "ZARKEL_BENCH_DISK" : "ZARKEL_BENCH_TMPFS");
    if (given && *given)
        return given;
    return where == 1 ? "/dev/shm" : QDir::currentPath().toStdString();
}

// Notes when each message box opens and answers it with "OK".
class BoxAnswerer : public QObject {
public:
    QString lastText;
    Clock::time_point lastShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* box = qobject_cast<QDialog*>(watched);
            if (box && box->isWindow()) {
                if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("OK"))) {
                    lastShown = Clock::now();
                    const auto* text = box->findChild<QLabel*>(QStringLiteral("Text"));
                    lastText = text ? text->text() : QString();
                    QTimer::singleShot(0, ok, &QPushButton::click);
                }
            }
        }
        return false;
    }
};

void removeBatch(const std::string& dir) {
    for (int i = 1; i <= kCount; ++i)
        ::rmdir((dir + "/Dir" + std::to_string(i)).c_str());
    ::rmdir(dir.c_str());
}

void BM_BatchOf1000(benchmark::State& state, int where) {
    const std::string root = rootOf(where);
    BoxAnswerer answerer;
    qApp->installEventFilter(&answerer);
    double ratio = 0;
    for (auto _ : state) {
        std::string pattern = root + "/zarkel-bench-batch-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
            state.SkipWithError("cannot make a directory to work in");
            break;
        }
        // The windows as the program body makes them; the list opens the
        // current directory.
        std::optional<zarkel::WindowSet> forms;
        forms.emplace();
        Form1->show();
        QCoreApplication::processEvents();
        Form1->Edit1->setText(QStringLiteral("Dir"));
        Form1->Edit2->setText(QStringLiteral("1"));
        Form1->Edit3->setText(QString::number(kCount));

        answerer.lastText.clear();
        const Clock::time_point clicked = Clock::now();
        Form1->SpeedButton2->click();
        const double ms =
            std::chrono::duration<double, std::milli>(answerer.lastShown - clicked).count();
        if (answerer.lastText != QStringLiteral("Done!")) {
            state.SkipWithError("the batch did not end with \"Done!\"");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        ratio = ms / kFloorMs;

        forms.reset();
        if (::chdir(root.c_str()) != 0)
            state.SkipWithError("cannot leave the work directory");
        removeBatch(pattern);
    }
    qApp->removeEventFilter(&answerer);
    state.counters["floor_ms"] = kFloorMs;
    state.counters["ratio"] = ratio;
}

// The batch's loop with no windows: the fields as the batch fills them, the
// bar, the list and the boxes doing nothing, the pauses dispatching the
// event loop as the program's do.
class WindowlessOperations : public creation::Operations {
public:
    explicit WindowlessOperations(std::string dir) : m_dir(std::move(dir)) {}

    std::string edit1Text() override { return "Dir"; }
    std::string edit2Text() override { return m_from; }
    void setEdit2Text(const std::string& text) override { m_from = text; }
    std::string edit3Text() override { return m_to; }
    void setEdit3Text(const std::string& text) override { m_to = text; }
    std::string directory() override { return m_dir; }
    void updateDirectoryList() override {}
    void showProgress() override {}
    void closeProgress() override {}
    void setProgressMin(int) override {}
    void setProgressMax(int) override {}
    void setProgressPosition(int) override {}
    void showMessage(const std::string& text) override {
        lastShown = Clock::now();
        lastText = text;
    }
    void beep() override {}
    void processMessages() override { zarkel::ProcessMessages(); }
    std::uint32_t tickCount() override { return rtl::GetTickCount(); }
    int showNewDirDialog() override { return creation::mrCancel; }
    std::string newDirName() override { return {}; }

    std::string lastText;
    Clock::time_point lastShown;

private:
    std::string m_dir;
    std::string m_from = "1";
    std::string m_to = std::to_string(kCount);
};

void BM_WindowlessLoop(benchmark::State& state, int where) {
    const std::string root = rootOf(where);
    for (auto _ : state) {
        std::string pattern = root + "/zarkel-bench-loop-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
            state.SkipWithError("cannot make a directory to work in");
            break;
        }
        WindowlessOperations ops(pattern);
        const Clock::time_point started = Clock::now();
        creation::ProcessIt(ops);
        if (ops.lastText != creation::kMsgDone) {
            state.SkipWithError("the loop did not end with \"Done!\"");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(ops.lastShown - started).count());
        if (::chdir(root.c_str()) != 0)
            state.SkipWithError("cannot leave the work directory");
        removeBatch(pattern);
    }
    state.counters["floor_ms"] = kFloorMs;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zarkel::useClassicStyle();
    zarkel::Initialize();
    zarkel::SetTitle(QStringLiteral("Zarkel"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::vector<zarkel::bench::Entry> entries;
    for (const int where : {0, 1}) {
        for (const auto& [name, fn] : {std::pair{"BM_BatchOf1000", &BM_BatchOf1000},
                                       std::pair{"BM_WindowlessLoop", &BM_WindowlessLoop}}) {
            entries.push_back(
                {name + ("/" + std::to_string(where)), [fn = fn, where](const std::string& full) {
                     benchmark::RegisterBenchmark(full.c_str(), fn, where)
                         ->Iterations(1)
                         ->UseManualTime()
                         ->Unit(benchmark::kMillisecond);
                 }});
        }
    }
    zarkel::bench::registerInTurns(entries);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
