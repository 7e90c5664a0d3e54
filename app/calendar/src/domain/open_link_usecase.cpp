/*
 * Opens the note page that a calendar link points to. The link is base64 text around JSON; it is
 * decoded, its fields are required to be present, and its tablet path is mapped into the local
 * sync folder. CheckLinkUseCase then finds the note, and its answer becomes a route on the main
 * navigator. An unreadable or incomplete link gives one common failure text, while a failed check
 * passes on its own message.
 */
#include "calendar/domain/open_link_usecase.h"

#include "calendar/link_entity.h"
#include "calendar/utils.h"
#include "lib_base/local_paths.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"

#include <QDir>

#include <array>

namespace iw::calendar {
namespace {

constexpr int mainNavigator = 0;

Failure missingTarget() { return Failure{iw::tr(QStringLiteral("txt_the_link_target_no_exist"))}; }

bool filled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// Built outside the coroutine: GCC 12 refuses initializer lists in coroutine frames.
QString noteRoute(const QString& notePath, const QString& engineFolder, int page) {
    return routing::routeWithQuery(QStringLiteral("/noteMainView"), {{QStringLiteral("notePath"), notePath},
                                                                     {QStringLiteral("myscriptPath"), engineFolder},
                                                                     {QStringLiteral("noteRootPath"), util::getLocalPath()},
                                                                     {QStringLiteral("pageNum"), QString::number(page)}});
}

}  // namespace

// Maps a tablet path into the sync folder: with "/home/u/sync" as the folder, "/sdcard/Note/a"
// becomes "/home/u/sync/Note/a". A path with neither prefix is taken as it is and must already lie
// in the folder. Anything that ends up outside gives nullopt.
std::optional<QString> localNotePath(const QString& tabletPath, const QString& syncFolder) {
    static const std::array<QString, 2> prefixes{QStringLiteral("/storage/emulated/0"), QStringLiteral("/sdcard")};
    QString mapped = tabletPath;
    for (const QString& prefix : prefixes) {
        if (!tabletPath.startsWith(prefix)) continue;
        mapped = syncFolder + tabletPath.mid(prefix.size());
        break;
    }
    const QString root = QDir::cleanPath(syncFolder);
    const QString cleaned = QDir::cleanPath(mapped);
    // Compared after cleanPath has resolved the ".." parts, so "/sdcard/../x" becomes "/home/u/x"
    // and is refused. The added slash matters as well: "/sdcard2/a" maps to "/home/u/sync2/a",
    // which begins with the folder's name but is not inside it. The folder itself is refused too.
    if (root.isEmpty() || !cleaned.startsWith(root + QLatin1Char('/'))) return std::nullopt;
    return cleaned;
}

OpenLinkUseCase::OpenLinkUseCase(std::shared_ptr<note::CheckLinkUseCase> checkLink)
    : _checkLinkUseCase(checkLink ? std::move(checkLink)
                                  : std::make_shared<note::CheckLinkUseCase>(note::injection::locator().find<note::NoteRepository>())) {}

QCoro::Task<Either<bool>> OpenLinkUseCase::call(OpenLinkParams params) {
    if (params.link.isEmpty()) co_return Either<bool>::failure(missingTarget());
    LinkEntity link;
    try {
        link = LinkEntity::fromJson(base64Decode(params.link));
    } catch (const std::exception&) {
        co_return Either<bool>::failure(missingTarget());
    }
    // A missing page counts as 0, and pages start at 1. Past this test the four optionals can be
    // dereferenced.
    if (!filled(link.filePath) || !filled(link.fileId) || !filled(link.pageId) || link.page.value_or(0) <= 0)
        co_return Either<bool>::failure(missingTarget());

    note::CheckLinkParams check;
    // A path outside the sync folder is handed on as an empty string, which leaves the verdict to
    // the check with its file and page ids.
    check.filePath = localNotePath(*link.filePath, util::getLocalPath()).value_or(QString());
    check.fileId = *link.fileId;
    check.page = *link.page;
    check.pageId = *link.pageId;
    // The local pointer keeps the check alive while this coroutine is suspended in it.
    const std::shared_ptr<note::CheckLinkUseCase> checkLink = _checkLinkUseCase;
    QCoro::Task<note::Result<note::CheckLinkResponse>> checking = checkLink->call(std::move(check));
    const note::Result<note::CheckLinkResponse> found = co_await std::move(checking);
    if (found.isFailure()) co_return Either<bool>::failure(Failure{found.failureRef().message()});

    QCoro::Task<QString> folder = util::getMyScriptInstalledDirectory();
    const QString engineFolder = co_await std::move(folder);
    // Path and page come from the check's answer, not from the link.
    routing::pushRoute(mainNavigator, noteRoute(found.valueRef().notePath, engineFolder, found.valueRef().pageNum));
    co_return Either<bool>::value(true);
}

}  // namespace iw::calendar
