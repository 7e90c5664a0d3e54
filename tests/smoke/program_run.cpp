#include "program_run.h"

#include "lib_base/app_config.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "test_support/run_task.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace iw::test {

QString appSupport(const QTemporaryDir& data) { return data.path() + QStringLiteral("/inkwarden/inkwarden_tandro"); }

QString logFileOf(const QTemporaryDir& data) {
    return appSupport(data) + QStringLiteral("/log/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

QString logText(const QTemporaryDir& data) {
    QFile file(logFileOf(data));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void markWelcomeSeen(const QTemporaryDir& data) {
    auto settings =
        runTask(KeyValueStore::open(settingsStoreName, appSupport(data), AppConfig::text(config_keys::storePassword)));
    settings->write(settings_keys::initWelcome, true);
    runTask(settings->lastSave().wait());
    KeyValueStore::forgetOpenStoresForTests();
}

void startProgram(QProcess& program, const QTemporaryDir& data, const QStringList& arguments,
                  const ProgramOptions& options) {
    // The update check reads its feed from this machine only (a closed port).
    const QString config = data.path() + QStringLiteral("/config/inkwarden/inkwarden_tandro.json");
    if (!QFile::exists(config)) {
        QDir().mkpath(data.path() + QStringLiteral("/config/inkwarden"));
        QFile file(config);
        QStringList entries{QStringLiteral("\"update.comFeedBase\": \"http://127.0.0.1:9/appcast_\""),
                            QStringLiteral("\"update.cnFeedBase\": \"http://127.0.0.1:9/appcast_\"")};
        entries << options.configEntries;
        if (file.open(QIODevice::WriteOnly))
            file.write((QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}')).toUtf8());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (options.display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), options.display);
    }
    // No leak check at the program's exit: a coroutine still waiting then (a timer's sleep, a
    // request in flight) keeps its frame until the process ends, and the session bus's library
    // keeps a block of its own. Every other sanitizer report still shows.
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty()) sanitizer += QLatin1Char(':');
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + QStringLiteral("detect_leaks=0"));
    // A preloaded library comes before the sanitizer's runtime, which then does not insist on
    // coming first.
    if (std::any_of(options.environment.begin(), options.environment.end(),
                    [](const auto& entry) { return entry.first == QStringLiteral("LD_PRELOAD"); }))
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":verify_asan_link_order=0"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), data.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), data.path() + QStringLiteral("/cache"));
    for (const auto& [name, value] : options.environment) environment.insert(name, value);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(options.channels);
    program.start(options.executable.isEmpty() ? QStringLiteral(IW_PROGRAM_PATH) : options.executable, arguments);
}

}  // namespace iw::test
