/*
 * Opens a file in the page that suits its type, or hands it to the system when no page does.
 * openFile() first brings a cloud file into local storage, then picks the branch; the helpers
 * above it build the routes, look up the last page and ask before a program is run. Pages are
 * pushed on the main navigator and awaited, so openFile() completes there once the page has
 * returned its result, while the hand-over to the system runs detached.
 */
#include "file_explorer/note_open_impl.h"

#include "file_explorer/download_util.h"

#include "file_explorer/file_kinds.h"
#include "note_open_impl/run_confirmation.h"

#include "file_opener/file_opener.h"
#include "lib_base/alog.h"
#include "lib_base/database/app_database.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QApplication>
#include <QFileInfo>

#include <exception>

namespace iw::file_explorer {
namespace {

constexpr int kMainNavigatorId = 0;

// Shared by the whole process; while it is empty, openOther() asks through confirmRunDialog.
RunConfirmation installedConfirmation;

// The path is taken by value so that the coroutine frame owns it while the read is suspended.
QCoro::Task<std::optional<std::int64_t>> storedPage(QString path) {
    QCoro::Task<std::optional<std::int64_t>> reading =
        DependencyRegistry::instance().find<db::AppDatabase>()->recentFileDao().getPageNoByPath(path);
    co_return co_await std::move(reading);
}

// The caller's page, else the stored one, as decimal text; none without either.
QCoro::Task<std::optional<QString>> pageText(QString path, std::optional<int> pageNum) {
    // The test is on presence, not on value: a requested page 0 yields "0" and the database is not
    // read.
    if (pageNum) co_return QString::number(*pageNum);
    QCoro::Task<std::optional<std::int64_t>> reading = storedPage(path);
    const std::optional<std::int64_t> stored = co_await std::move(reading);
    if (!stored) co_return std::nullopt;
    co_return QString::number(*stored);
}

// Routes are made outside the coroutines: GCC 12 refuses initializer lists in their frames,
// and the coroutines await named tasks, as it may destroy temporaries of a co_await twice.
QString noteRoute(const QString& path, const QString& myscript, const std::optional<QString>& page) {
    routing::QueryPairs pairs{{QStringLiteral("notePath"), path},
                              {QStringLiteral("noteRootPath"), util::getLocalPath()},
                              {QStringLiteral("myscriptPath"), myscript}};
    // Without a page the parameter is omitted, not sent empty.
    if (page) pairs.append({QStringLiteral("pageNum"), *page});
    return routing::routeWithQuery(QStringLiteral("/noteMainView"), pairs);
}

QString pdfRoute(const QString& path, const std::optional<QString>& page) {
    routing::QueryPairs pairs{{QStringLiteral("path"), path}};
    if (page) pairs.append({QStringLiteral("lastPageCache"), *page});
    return routing::routeWithQuery(QStringLiteral("/doc_pdfView"), pairs);
}

QString imageRoute(const QString& path) {
    return routing::routeWithQuery(QStringLiteral("/imageView"), {{QStringLiteral("path"), path}});
}

void replaceBySecondNoteView(const QString& path) {
    const QString secondView = QStringLiteral("/page2_view");
    // Compares the path part of the route, so the notePath in its query plays no role; if the
    // second view is already showing, nothing is replaced.
    if (routing::parseRoute(routing::currentRoute(kMainNavigatorId)).path == secondView) return;
    routing::replaceRoute(kMainNavigatorId, routing::routeWithQuery(secondView, {{QStringLiteral("notePath"), path}}));
}

// Completes when the pushed page delivers its result, which is then discarded.
QCoro::Task<> pushAndWait(QString route) {
    QCoro::Task<QVariant> shown = routing::pushRouteForResult(kMainNavigatorId, route);
    co_await std::move(shown);
}

void showUnsupported() { ui::toast_util::showToast(iw::tr(QStringLiteral("file_explorer_hint_unsupport"))); }

QCoro::Task<> handToSystem(QString path) {
    // openOther() starts this detached, so no caller is waiting to receive an exception. A thrown
    // error and a result other than done therefore end in the same toast.
    try {
        QCoro::Task<file_opener::OpenResult> opening = file_opener::fileOpener().open(path);
        const file_opener::OpenResult result = co_await std::move(opening);
        ALog(QStringLiteral("openFile OpenFile.open ") + file_opener::resultTypeName(result.type) + u' ' + result.message);
        if (result.type != file_opener::ResultType::done) showUnsupported();
    } catch (const std::exception& error) {
        ALog(QStringLiteral("openFile OpenFile.open error ") + QString::fromUtf8(error.what()), ALogMode::error);
        showUnsupported();
    }
}

QCoro::Task<> openOther(QString path) {
    if (runsAsProgram(path)) {
        // A copy is held in the frame, so setRunConfirmation() may install another function while
        // this question is still open.
        const RunConfirmation confirm = installedConfirmation ? installedConfirmation : RunConfirmation(confirmRunDialog);
        QCoro::Task<bool> asking = confirm(path);
        const bool confirmed = co_await std::move(asking);
        // A refusal ends the open silently, without the unsupported toast.
        if (!confirmed) co_return;
    }
    // Not awaited: the system's answer arrives as a toast later.
    startDetached(handToSystem(getWindowShortPathName(path)));
}

}  // namespace

// Decides by ending first, ignoring case, so "Setup.EXE" counts whatever its permissions are.
bool runsAsProgram(const QString& path) {
    static const QStringList kinds{".desktop", ".sh", ".appimage", ".exe", ".bat", ".cmd", ".ps1",
                                   ".js", ".vbs", ".jar", ".msi", ".lnk"};
    const QString lower = path.toLower();
    for (const QString& kind : kinds) {
        if (lower.endsWith(kind)) return true;
    }
    // Catches programs without a listed ending, such as a Linux binary. This asks the file system,
    // so a file that does not exist gives false.
    return QFileInfo(path).isExecutable();
}

// A path of 260 characters is returned unchanged and one of 261 goes through shortForm. With an
// empty shortForm, any length is returned unchanged.
QString getWindowShortPathName(const QString& path, const ShortPathForm& shortForm) {
    constexpr qsizetype kLongestPlainPath = 260;
    if (path.size() <= kLongestPlainPath || !shortForm) return path;
    return shortForm(path);
}

// Passing an empty function brings back the default dialog.
void setRunConfirmation(RunConfirmation confirm) { installedConfirmation = std::move(confirm); }

// The order of the branches matters: a cloud file is fetched before its type is looked at, toNote2
// overrides the type, and only then are note, PDF and image tested. The parameters are values
// because they are used after suspensions.
QCoro::Task<> openFile(FileEntity entity, std::optional<int> pageNum, bool toNote2) {
    ALog(QStringLiteral("openFile ") + entity.path());
    if (entity.kind() == EntityKind::cloudFile) {
        // Brought into the sync folder first; dismissing the dialog opens nothing.
        QCoro::Task<std::optional<QUrl>> downloading = FileDownloadDialog::show(QApplication::activeWindow(), entity.path());
        const std::optional<QUrl> local = co_await std::move(downloading);
        if (!local) co_return;
        // Starts over with the local copy, keeping the requested page and toNote2.
        QCoro::Task<> opening = openFile(FileEntity::fromUri(*local), pageNum, toNote2);
        co_await std::move(opening);
        co_return;
    }
    const QString path = entity.getLocalFile();
    const FileEntity file = SFile::fromPath(path);
    // Note and PDF routes, and the lookup of their stored page, use this form of the path, so
    // recent-file entries must be keyed by it to be found. Images and other files use the plain
    // path.
    const QString prefixed = maybeWindowsPath(path);
    if (toNote2) {
        // The requested page is not passed along on this branch.
        replaceBySecondNoteView(prefixed);
    } else if (isNote(file)) {
        QCoro::Task<QString> installing = util::getMyScriptInstalledDirectory();
        const QString myscript = co_await std::move(installing);
        QCoro::Task<std::optional<QString>> reading = pageText(prefixed, pageNum);
        const std::optional<QString> page = co_await std::move(reading);
        QCoro::Task<> shown = pushAndWait(noteRoute(prefixed, myscript, page));
        co_await std::move(shown);
    } else if (isPdfViewSupport(file)) {
        QCoro::Task<std::optional<QString>> reading = pageText(prefixed, pageNum);
        const std::optional<QString> page = co_await std::move(reading);
        QCoro::Task<> shown = pushAndWait(pdfRoute(prefixed, page));
        co_await std::move(shown);
    } else if (isImage(file)) {
        QCoro::Task<> shown = pushAndWait(imageRoute(path));
        co_await std::move(shown);
    } else {
        QCoro::Task<> opening = openOther(path);
        co_await std::move(opening);
    }
}

}  // namespace iw::file_explorer
