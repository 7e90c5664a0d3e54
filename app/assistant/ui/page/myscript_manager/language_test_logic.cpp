/*
 * Keeps the installed languages in step with the folder and the chosen one in step with the
 * settings, and reports both through one signal. At the start the stored choice is read and
 * signalled, then a detached coroutine finds the folder, reads it and starts the watch, whose
 * later calls repeat the same read. Deleting removes files only; the list changes when the watch
 * reports it. The coroutines hold a shared pointer to the object, so it outlives their waits.
 */
#include "assistant/ui/page/myscript_manager/language_test_logic.h"

#include "lib_base/guarded_context.h"
#include "lib_base/handwriting_languages.h"
#include "lib_base/local_paths.h"
#include "lib_base/settings_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace iw::assistant {
namespace {

const QString kDefaultLanguage = QStringLiteral("en_US");

// A file is removed, a folder with everything in it, a missing path skipped.
void removePath(const QString& path) {
    const QFileInfo info(path);
    // A link to a folder is removed as a link; without this test the recursive removal would reach
    // into the folder it points to.
    if (info.isDir() && !info.isSymLink()) {
        QDir(path).removeRecursively();
    } else if (info.exists() || info.isSymLink()) {
        QFile::remove(path);
    }
}

}  // namespace

std::vector<InstalledLanguageBean> LanguageTestLogic::orderedRows(const QStringList& codes) {
    std::vector<InstalledLanguageBean> rows;
    for (const QString& code : util::builtInHandwritingLanguages())
        if (codes.contains(code)) rows.push_back({code, util::handwritingLanguageName(code).value_or(code)});
    std::vector<InstalledLanguageBean> others;
    for (const QString& code : codes) {
        const std::optional<QString> name = util::handwritingLanguageName(code);
        if (name && !util::isBuiltInHandwritingLanguage(code)) others.push_back({code, *name});
    }
    // This compares plain character codes and not by locale, so "Z" sorts before "a".
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    rows.insert(rows.end(), others.begin(), others.end());
    return rows;
}

void LanguageTestLogic::onReady() {
    const std::optional<QString> stored = DependencyRegistry::instance().find<SettingsService>()->myScriptLanguage();
    currentLanguage_ = stored && !stored->isEmpty() ? *stored : kDefaultLanguage;
    emit listChanged();
    startDetached(_listenInstalledList());
}

void LanguageTestLogic::onClose() {
    closed_ = true;
    if (installedWatch_) installedWatch_->cancel();
}

QCoro::Task<> LanguageTestLogic::_listenInstalledList() {
    const std::shared_ptr<LanguageTestLogic> self = shared_from_this();
    QCoro::Task<QString> locating = util::getMyScriptInstalledWatchDirectory();
    const QString folder = co_await std::move(locating);
    // The page may have closed during the wait. onClose has then already run and would not cancel
    // a watch made now.
    if (closed_) co_return;
    _getInstalledList(folder);
    installedWatch_ = std::make_unique<ConfFolderWatch>(folder, [this, folder] { _getInstalledList(folder); });
}

void LanguageTestLogic::_getInstalledList(const QString& folder) {
    installedList_ = orderedRows(readInstalledLanguageCodes(folder));
    emit listChanged();
}

void LanguageTestLogic::selectIndex(const QString& code) {
    DependencyRegistry::instance().find<SettingsService>()->setMyScriptLanguage(code);
    currentLanguage_ = code;
    emit listChanged();
}

QCoro::Task<> LanguageTestLogic::delete_(int rowIndex) {
    const std::shared_ptr<LanguageTestLogic> self = shared_from_this();
    if (rowIndex < 0 || rowIndex >= static_cast<int>(installedList_.size())) co_return;
    // The code is copied before the wait, because the watch may replace installedList_ meanwhile
    // and the row number would then mean another language.
    const QString code = installedList_[static_cast<std::size_t>(rowIndex)].code;
    if (util::isBuiltInHandwritingLanguage(code)) co_return;
    QCoro::Task<QString> locating = util::getMyScriptInstalledDirectory();
    const QString folder = co_await std::move(locating);
    QFuture<void> removing = QtConcurrent::run([folder, code] {
        // The conf file goes first, so the language stops counting as installed even if removing
        // its resources is cut short.
        removePath(folder + QStringLiteral("/conf/") + code + QStringLiteral(".conf"));
        removePath(folder + QStringLiteral("/resources/") + code);
    });
    co_await removing;
}

}  // namespace iw::assistant
