// A large document opened in the whole program, as a user opens it: a new process started
// with the file, timed from its spawn
//  - to the first paint of the document's text ("first paint");
//  - to the time from which keys typed are answered at once ("time to interactive"): from the
//    first paint on, a key is typed every 200 ms (slowly enough for the work that waits for a
//    pause in typing to run in between), and the time is that at which the first key of two
//    seconds of keys each handled within 50 ms was typed (a program may paint and then not
//    answer); the longest wait of one of those keys is printed too;
// then keystrokes typed at the end, in the middle and at the start of the text with the marks
// under misspelled words on, each followed by a pause longer than the marks' delay, as between
// the keys of a person typing (per key: wall time from the key to the view having handled and
// painted it). The peer is a bare QMainWindow with a QTextEdit given the same text, read by the
// same reader, started and timed the same way.
//
//   ui_open_interactive_bench [FILE [RUNS]]   RUNS starts of each kind (default 3), alternating;
//                                             prints the medians. Without FILE (or with "-"):
//                                             the benchmarks' 10 MB Tamil RTF with a misspelled
//                                             word in every paragraph, so that every screen has
//                                             marks.
//   ui_open_interactive_bench --bare|--program FILE     one start (what the driver spawns)
//
// Without DISPLAY the offscreen platform is used.

#include "../document/large_document.h"
#include "core/app/file_io.h"
#include "core/document/document_io.h"
#include "ui/app/message_presenter.h"
#include "ui/app/tarvellite_app.h"
#include "ui/document/model_mapping.h"
#include "ui/document/tarvellite_view.h"
#include "ui/mainwindow/app_hooks.h"
#include "ui/spelling/spell_marker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int keysPerPlace = 30;

double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Milliseconds since the driver spawned this process.
double sinceSpawn() {
    return monotonicMs() - std::atof(std::getenv("OPEN_BENCH_SPAWN_MS"));
}

void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double percentile(std::vector<double> v, int p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<std::size_t>(p) / 100)];
}

// Keys typed at the end, in the middle and at the start; milliseconds per key.
std::vector<double> typeEverywhere(QTextEdit *edit) {
    std::vector<double> times;
    const QString keys = QStringLiteral("abc def ");
    for (int place = 0; place < 3; ++place) {
        QTextCursor cursor = edit->textCursor();
        if (place == 0)
            cursor.movePosition(QTextCursor::End);
        else if (place == 1)
            cursor.setPosition(edit->document()->characterCount() / 2);
        else
            cursor.movePosition(QTextCursor::Start);
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
        idle(300);
        for (int k = 0; k < keysPerPlace; ++k) {
            const QString text = keys.mid(k % keys.size(), 1);
            const int key = text == QLatin1String(" ") ? int(Qt::Key_Space)
                                                       : int(Qt::Key_A) + (text[0].unicode() - 'a');
            QElapsedTimer wall;
            wall.start();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(edit, &release);
            QApplication::processEvents(); // layout and the paint it asks for
            times.push_back(static_cast<double>(wall.nsecsElapsed()) / 1e6);
            idle(tarvellite::ui::SpellMarker::delay + 30);
        }
    }
    return times;
}

/// Watches for the first paint of a text editor holding the document; from then on a helper
/// thread posts a key to it every 200 ms, as someone typing at once, until the keys of two
/// whole seconds were each handled within 50 ms. Those seconds' start is the time to
/// interactive.
class Watch : public QObject {
  public:
    static constexpr double prompt = 50; // ms between a key and its effect
    static constexpr int everyMs = 200;
    static constexpr double quietMs = 2000; // prompt keys in a row that end the probe
    static constexpr std::size_t maxKeys = 600;

    ~Watch() override {
        stop_ = true;
        if (poster_.joinable())
            poster_.join();
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || firstPaint_ >= 0)
            return false;
        auto *edit = qobject_cast<QTextEdit *>(watched->parent());
        if (!edit || edit->viewport() != watched || edit->document()->characterCount() < 1000)
            return false;
        firstPaint_ = sinceSpawn();
        edit_ = edit;
        edit->setFocus();
        connect(edit->document(), &QTextDocument::contentsChange, this, [this] { handled(); });
        posted_.assign(maxKeys, 0);
        poster_ = std::thread([this, edit] {
            for (std::size_t i = 0; i < maxKeys && !stop_; ++i) {
                posted_[i] = sinceSpawn();
                count_ = i + 1;
                QApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X,
                                                            Qt::NoModifier, QStringLiteral("x")));
                QApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X,
                                                            Qt::NoModifier, QStringLiteral("x")));
                std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
            }
        });
        return false;
    }

  private:
    void handled() {
        if (stop_ || done_ >= count_)
            return;
        const double now = sinceSpawn();
        const std::size_t key = done_++;
        const double wait = now - posted_[key];
        longestWait_ = std::max(longestWait_, wait);
        if (wait > prompt || quietFrom_ < 0)
            quietFrom_ = wait > prompt ? -1 : posted_[key];
        if (quietFrom_ >= 0 && now - quietFrom_ >= quietMs) {
            stop_ = true;
            QTimer::singleShot(0, this, [this] { finish(); });
        }
    }

    void finish() {
        if (poster_.joinable())
            poster_.join();
        idle(200); // the keys still on their way
        const std::vector<double> keys = edit_ ? typeEverywhere(edit_) : std::vector<double>{};
        std::printf("%.1f %.1f %.1f %.2f %.2f %zu\n", firstPaint_, quietFrom_, longestWait_,
                    percentile(keys, 50), percentile(keys, 99), keys.size());
        std::fflush(stdout);
        std::_Exit(0);
    }

    double firstPaint_ = -1;
    double quietFrom_ = -1;
    double longestWait_ = 0;
    std::vector<double> posted_;
    std::atomic<std::size_t> count_ = 0;
    std::size_t done_ = 0;
    std::atomic<bool> stop_ = false;
    std::thread poster_;
    QPointer<QTextEdit> edit_;
};

int runBare(int argc, char **argv, const char *path) {
    QApplication app(argc, argv);
    Watch watch;
    app.installEventFilter(&watch);
    const tarvellite::Result<tarvellite::Bytes> bytes =
        tarvellite::readWholeFile(path, std::size_t(1) << 30);
    if (!bytes.ok())
        return 1;
    const auto loaded = tarvellite::LoadDocumentBody(path, bytes.value());
    if (!loaded.ok())
        return 1;
    QMainWindow window;
    auto *edit = new QTextEdit(&window);
    window.setCentralWidget(edit);
    window.resize(1100, 760);
    tarvellite::ui::fillTextDocument(edit->document(), loaded.value().document);
    window.show();
    return app.exec();
}

int runProgram(int argc, char **argv, const char *path) {
    QApplication qtApp(argc, argv);
    tarvellite::ui::installMessageBoxPresenter();
    tarvellite::ui::CTarvelLiteApp::Environment environment;
    environment.programFolder = QStringLiteral(TARVELLITE_PROGRAM_DIR);
    environment.splashMinimumMs = 0;
    tarvellite::ui::CTarvelLiteApp app(std::move(environment));
    tarvellite::ui::installMainFrameHooks(app);
    Watch watch;
    qtApp.installEventFilter(&watch);
    if (!app.InitInstance({QStringLiteral("tarvellite"), QString::fromLocal8Bit(path)}))
        return 1;
    return QApplication::exec();
}

struct Figures {
    double firstPaint = 0, interactive = 0, longestWait = 0, p50 = 0, p99 = 0;
};

Figures spawn(const char *self, const char *mode, const char *path) {
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    setenv("OPEN_BENCH_SPAWN_MS", std::to_string(monotonicMs()).c_str(), 1);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        if (!std::getenv("OPEN_BENCH_VERBOSE"))
            freopen("/dev/null", "w", stderr);
        execl(self, self, mode, path, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Figures f;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf", &f.firstPaint, &f.interactive,
                    &f.longestWait, &f.p50, &f.p99) != 5) {
        std::fprintf(stderr, "ui_open_interactive_bench: %s run failed (status %d)\n", mode,
                     status);
        std::exit(1);
    }
    return f;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char *name, const std::vector<Figures> &runs) {
    std::vector<double> paint, interactive, wait, p50, p99;
    for (const Figures &f : runs) {
        paint.push_back(f.firstPaint);
        wait.push_back(f.longestWait);
        interactive.push_back(f.interactive);
        p50.push_back(f.p50);
        p99.push_back(f.p99);
    }
    std::printf("  %-8s first paint %7.0f ms   time to interactive %7.0f ms   longest wait of a "
                "key %7.0f ms   typing: median %6.2f ms, p99 %6.2f ms\n",
                name, median(paint), median(interactive), median(wait), median(p50), median(p99));
}

} // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "--bare" || mode == "--program") && argc > 2)
        return mode == "--bare" ? runBare(argc, argv, argv[2]) : runProgram(argc, argv, argv[2]);
    QTemporaryDir work;
    std::string generated;
    if (argc < 2 || std::string(argv[1]) == "-") {
        std::string rtf = tarvellite::bench::largeTamilRtf(10'000'000);
        const std::string right = "Latin words here.";
        for (std::size_t at = rtf.find(right); at != std::string::npos;
             at = rtf.find(right, at + 1))
            rtf.replace(at, right.size(), "Latin wrods here.");
        generated = (work.path() + "/tamil-10mb-misspelt.rtf").toStdString();
        const tarvellite::Bytes bytes(rtf.begin(), rtf.end());
        if (!tarvellite::writeFileAtomically(generated, bytes).ok())
            return 1;
    }
    const char *path = generated.empty() ? argv[1] : generated.c_str();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A settings folder of its own, as on a first start, with nothing to recover.
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
    std::vector<Figures> bare, program;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(spawn(argv[0], "--bare", path));
        program.push_back(spawn(argv[0], "--program", path));
    }
    std::printf("opening %s (%.1f MB) as a new process, median of %d starts (%s); %d keys "
                "typed at each of the end, middle and start\n",
                path, static_cast<double>(QFile(QString::fromLocal8Bit(path)).size()) / 1e6, runs,
                std::getenv("DISPLAY") ? "X11" : "offscreen", keysPerPlace);
    report("bare", bare);
    report("program", program);
    return 0;
}
