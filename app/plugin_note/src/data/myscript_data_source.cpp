/*
 * Serves the languages of MyScript recognition: copies the recognition data to storage, lists the
 * known languages that have files in a folder, and reads and stores the chosen one. The folder
 * scan runs on the thread pool; the choice lives in SettingsService, with en_US used until one is
 * set.
 */
#include <plugin_note/data/myscript_data_source.h>

#include <plugin_note/common/lang/lang_utils.h>
#include <plugin_note/common/utils/file_utils.h>

#include <ink_export_binding/asset_copy.h>
#include <lib_base/alog.h>
#include <lib_base/dependency_registry.h>
#include <lib_base/settings_service.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::note {
namespace {

const QString kDefaultLang = QStringLiteral("en_US");

LangMap usableLanguages(const QString& confDir) {
    LangMap found;
    if (!QFileInfo(confDir).isDir()) return found;
    QDirIterator entries(confDir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        // The base name is taken as the language code, at any folder depth: "conf/en_US.conf"
        // gives "en_US". Files without a dot and names outside the known map are skipped.
        const std::optional<QString> code = FileUtils::getFileName(entries.next());
        if (!code) continue;
        const auto key = LangUtils::langMap().constFind(*code);
        if (key == LangUtils::langMap().constEnd()) continue;
        // Several files may share a base name, but each code is listed once. The list keeps the
        // order of the directory scan, which is unsorted.
        const bool known = std::any_of(found.begin(), found.end(), [&](const auto& entry) { return entry.first == *code; });
        if (!known) found.push_back({*code, *key});
    }
    return found;
}

}  // namespace

QCoro::Task<bool> MyScriptDataSource::loadDefaultLang(QString folder) {
    try {
        QCoro::Task<bool> copying = ink_export::copyMyScriptData2Storage(folder);
        co_return co_await std::move(copying);
    } catch (const std::exception& error) {
        // A failed copy is logged and becomes false, so the caller needs no handler for it.
        ALog(QStringLiteral("loadDefaultLang failed: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    co_return false;
}

QCoro::Task<LangMap> MyScriptDataSource::getUsableLangMap(QString confDir) {
    QFuture<LangMap> listing = QtConcurrent::run(usableLanguages, confDir);
    co_return co_await listing;
}

QString MyScriptDataSource::getCurrentLang() {
    const std::optional<QString> stored = DependencyRegistry::instance().find<SettingsService>()->myScriptLanguage();
    // An empty stored value counts as unset.
    return stored && !stored->isEmpty() ? *stored : kDefaultLang;
}

QCoro::Task<bool> MyScriptDataSource::setCurrentLang(QString code) {
    QCoro::Task<> saving = DependencyRegistry::instance().find<SettingsService>()->setMyScriptLanguage(code).wait();
    co_await std::move(saving);
    co_return true;
}

}  // namespace iw::note
