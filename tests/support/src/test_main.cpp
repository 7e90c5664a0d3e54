// The main of every Qt test program: offscreen platform, fresh XDG and temporary folders per
// process so no test touches the user's data, and a QApplication for widgets, timers and
// coroutines.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// A death-test child is this program started again; it ends without running destructors, so
// folders it made would stay behind. It keeps the folders its parent set in the environment.
bool isDeathTestChild(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], "gtest_internal_run_death_test") != nullptr) return true;
    }
    return false;
}

// The process's home folder. It goes at exit after everything made during the run: the exit
// handler is registered before any function-local singleton exists, so the singletons' own exit
// work (a last log line that would make the log folder again) runs before it.
QTemporaryDir* home = nullptr;

void removeHome() {
    delete home;
    home = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!isDeathTestChild(argc, argv)) {
        home = new QTemporaryDir();
        std::atexit(removeHome);
        if (!home->isValid()) return 2;
        // Temporary folders of the tests and of their death-test children live under the home,
        // which goes when the program ends.
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const QString path = home->path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower();
            setenv(variable, path.toUtf8().constData(), 1);
        }
        if (!QDir().mkpath(QString::fromUtf8(std::getenv("TMPDIR")))) return 2;
        // The window sockets of the program's processes go here, not beside the user's own.
        const QString runtime = QString::fromUtf8(std::getenv("XDG_RUNTIME_DIR"));
        if (!QDir().mkpath(runtime) ||
            !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return 2;
    }
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
