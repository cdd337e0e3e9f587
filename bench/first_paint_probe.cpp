// Loaded with LD_PRELOAD into the program or the bare label program: when
// the application object is made it starts watching for the first paint
// event; once that paint is done (and flushed, at the next turn of the event
// loop) it writes the time and the memory so far to $ZARKEL_PROBE_OUT:
//
//   first_paint_ns <CLOCK_MONOTONIC in ns>
//   hwm_kb <peak resident set so far>
//   rss_kb <resident set now>
//
// and, with ZARKEL_PROBE_MODE=quit, ends the event loop so that the process
// exits the ordinary way; otherwise it ends the process at once.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

long statusKb(const char* key) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            QTimer::singleShot(0, this, [] { report(); });
        }
        return false;
    }

private:
    static void report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        if (const char* path = std::getenv("ZARKEL_PROBE_OUT")) {
            if (FILE* out = std::fopen(path, "w")) {
                std::fprintf(out, "first_paint_ns %lld\nhwm_kb %ld\nrss_kb %ld\n", ns,
                             statusKb("VmHWM"), statusKb("VmRSS"));
                std::fclose(out);
            }
        }
        const char* mode = std::getenv("ZARKEL_PROBE_MODE");
        if (mode && std::strcmp(mode, "quit") == 0)
            QCoreApplication::exit(0);
        else
            _exit(0);
    }

    bool m_seen = false;
};

void watchForFirstPaint() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaint(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)
