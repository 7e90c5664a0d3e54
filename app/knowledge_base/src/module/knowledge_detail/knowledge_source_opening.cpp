// Opening an entry's source document or note through the shell's named callbacks, with links
// built only from normalised paths below the sync root.

#include "knowledge_base/module/knowledge_detail/knowledge_detail_logic.h"

#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "core/clock.h"
#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/ui/toast_util.h"
#include "sync_base/utils/string_extension.h"

#include <QDir>
#include <QUrlQuery>

namespace iw::knowledge_base {
namespace {

using namespace std::chrono_literals;

constexpr int kMainNavigatorId = 0;

// Yields an empty string for a missing key and also for a value of another type: a number 12 is
// not turned into "12".
QString metaText(const nlohmann::ordered_json& meta, const char* key) {
    const auto found = meta.find(key);
    return found != meta.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// The link of a path below the sync root; none for a path that could leave it.
std::optional<QUrl> safeCloudUri(const QString& path, std::optional<std::int64_t> page) {
    const QStringList segments = _relativePath(path).split(u'/');
    // Only a whole segment of two dots is refused: "a/../b" gives no link, while "a..b/c" does. An
    // empty path is refused as well, since splitting it would otherwise give one harmless-looking
    // empty segment.
    if (path.isEmpty() || segments.contains(QStringLiteral(".."))) return std::nullopt;
    return createInkwardenCloudUri(path, page);
}

// Only logs the refusal; the caller has to return by itself afterwards, and the user sees no toast
// from here.
void refuse(const QString& path) { ALog(QStringLiteral("knowledge open file refused, outside the sync root: ") + path, ALogMode::warning); }

// Drops the value of a task, which gives the detached start a task without a result.
QCoro::Task<> ignoreValue(QCoro::Task<QVariant> task) { co_await std::move(task); }

// Hands the link to "openFile" without waiting for the opening.
void handOver(const QUrl& link) {
    CallbackResult result = FileOpenServiceFactory::instance().callFunc(QStringLiteral("openFile"), QVariant(link));
    if (result.isPending()) startDetached(ignoreValue(result.takePending()));
}

// What a note is opened with: its path, and the page to go to, which is empty when no page is
// known.
struct LinkTarget {
    QString linkFilePath;
    std::optional<std::int64_t> destination;
};

// "checkLinkUseCase" for the note's page; none (after an error toast) when it failed.
QCoro::Task<std::optional<LinkTarget>> checkLink(const db::KnowledgeData& entry, std::int64_t page) {
    const nlohmann::ordered_json meta = KnowledgeExtension::metaMap(entry);
    const QVariantMap question{{QStringLiteral("filePath"), sync_base::StringExtension::getAbsoluteRootPath(entry.sourcePath.value_or(QString()))},
                               {QStringLiteral("fileId"), metaText(meta, "note_fileId")},
                               {QStringLiteral("page"), QVariant::fromValue(static_cast<qlonglong>(page))},
                               {QStringLiteral("pageId"), metaText(meta, "note_pageId")}};
    QString failure;
    try {
        CallbackResult result = FileOpenServiceFactory::instance().callFunc(QStringLiteral("checkLinkUseCase"), QVariant(question));
        QCoro::Task<QVariant> waiting = result.outcome();
        const QVariantMap answer = (co_await std::move(waiting)).toMap();
        bool isNumber = false;
        // A missing or non-numeric answer leaves isNumber false, so the destination becomes empty
        // instead of a 0 that would look like a real page.
        const qlonglong destination = answer.value(QStringLiteral("destPageNum")).toLongLong(&isNumber);
        co_return LinkTarget{answer.value(QStringLiteral("linkFilePath")).toString(), isNumber ? std::optional<std::int64_t>(destination) : std::nullopt};
    } catch (...) {
        // The text has to be taken inside the handler, where the current exception still exists;
        // the toast can wait until after it.
        failure = errorText(std::current_exception());
    }
    ui::toast_util::showError(failure);
    co_return std::nullopt;
}

// The entry follows its page when the note's pages have moved.
QCoro::Task<> rewriteNotePage(const db::KnowledgeData& entry, std::int64_t destination, DatabaseRepo& repo) {
    // The page is stored as text, so 7 goes into the metadata as "7" beside the entry's other
    // values.
    const QString metadata = knowledge_extension::setMetaInfo(QString::number(destination).toStdString(), QStringLiteral("note_page"), entry.metadata);
    QCoro::Task<std::int64_t> writing = repo.updateKnowledge(entry.id, {.metadata = metadata});
    // The write is awaited before the notification, so listeners are told of the change only once
    // the write has finished; if it throws, they are not told at all.
    co_await std::move(writing);
    repo.notifier()->notifyLocalKnowledgeChange(entry.id, SyncOperation::update);
}

// The entry is taken by value because the coroutine uses it after several suspensions. The
// repository is only referenced and must outlive the whole opening.
QCoro::Task<> openNote(std::optional<std::int64_t> page, db::KnowledgeData entry, DatabaseRepo& repo) {
    LinkTarget target{entry.sourcePath.value_or(QString()), page};
    // Without a readable page the note opens at its start, with nothing to check.
    if (page) {
        QCoro::Task<std::optional<LinkTarget>> checking = checkLink(entry, *page);
        const std::optional<LinkTarget> checked = co_await std::move(checking);
        // checkLink has already shown its error, so the opening ends here without another message
        // and the open view stays as it is.
        if (!checked) co_return;
        target = *checked;
    }
    // The check answers with a path on the disk; the stored source path is relative to the root.
    const PathRules& rules = platformPathRules();
    const QString root = rules.canonical(util::getLocalPath());
    QString path = target.linkFilePath;
    // Only a checked path is treated as a disk path. Without a page the path is the stored one,
    // where a leading slash merely marks the sync root, so it must not be compared with the disk.
    // With a root of /data/ink, a checked /data/ink/notes/a becomes notes/a, and /data/other/a is
    // refused.
    if (page && QDir::isAbsolutePath(path)) {
        // Root and path both go through the same canonical form, as two spellings of one folder
        // would otherwise fail the comparison.
        const QString absolute = rules.canonical(path);
        if (!rules.isInside(absolute, root)) {
            refuse(path);
            co_return;
        }
        path = rules.relative(root, absolute);
    }
    // Every path passes this second test, including relative answers and stored paths that skipped
    // the branch above.
    const std::optional<QUrl> link = safeCloudUri(path, target.destination);
    if (!link) {
        refuse(path);
        co_return;
    }
    // The old view is removed only after all refusals, so a refused path leaves it in place. The
    // order is then remove, pause, open.
    removeRoute(QStringLiteral("/noteMainView"));
    QCoro::Task<> pausing = clock().sleep(100ms);
    co_await std::move(pausing);
    const auto number = [](std::optional<std::int64_t> value) { return value ? QString::number(*value) : QStringLiteral("null"); };
    ALog(QStringLiteral("knowledge open file notePage: ") + number(target.destination) + QStringLiteral(" and ") + number(page) + QStringLiteral("  "),
         ALogMode::debug, QStringLiteral("knowledge"));
    handOver(*link);
    // Asked for page 5 and answered with 7, the entry is rewritten to 7; equal pages, or a missing
    // one, cause no write. The link has been handed over by then, so a failing write does not stop
    // the opening.
    if (target.destination && page && *target.destination != *page) {
        QCoro::Task<> rewriting = rewriteNotePage(entry, *target.destination, repo);
        co_await std::move(rewriting);
    }
}

// The path comes from the entry and gets no disk check, so the segment test in safeCloudUri is the
// one that decides. As with notes, the old view is removed only once a link exists.
QCoro::Task<> openDocument(std::optional<std::int64_t> page, db::KnowledgeData entry) {
    const QString path = entry.sourcePath.value_or(QString());
    const std::optional<QUrl> link = safeCloudUri(path, page);
    if (!link) {
        refuse(path);
        co_return;
    }
    removeRoute(QStringLiteral("/doc_pdfView"));
    QCoro::Task<> pausing = clock().sleep(100ms);
    co_await std::move(pausing);
    handOver(*link);
}

}  // namespace

// Drops a single leading slash: "/docs/a" becomes "docs/a", but "//docs/a" keeps one and becomes
// "/docs/a".
QString _relativePath(const QString& path) { return path.startsWith(u'/') ? path.mid(1) : path; }

QUrl createInkwardenCloudUri(const QString& path, std::optional<std::int64_t> page) {
    QStringList segments;
    // Each segment is encoded on its own, so the slashes between them stay separators while a
    // space, "?" or "#" in a name cannot cut the link short. For "/docs/a b.pdf" and page 3 the
    // link ends in "docs/a%20b.pdf?page=3"; without a page it ends in a bare "?page".
    for (const QString& segment : _relativePath(path).split(u'/')) segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    QString link = QStringLiteral("inkwarden://cloud.file/") + segments.join(u'/') + QStringLiteral("?page");
    if (page) link += u'=' + QString::number(*page);
    return QUrl(link);
}

void removeRoute(const QString& prefix) { routing::removeFirstRoute(kMainNavigatorId, prefix); }

// With source type 2 a page of 0 becomes 1 before anything else sees it, and a missing page stays
// missing. Whether the entry opens as a note or as a document is decided separately, by isNote.
QCoro::Task<> openFile(std::optional<std::int64_t> page, db::KnowledgeData entry, DatabaseRepo& repo) {
    // A note's pages are counted from 1.
    if (page && entry.sourceType == 2) page = *page + 1;
    if (KnowledgeExtension::isNote(entry)) {
        QCoro::Task<> opening = openNote(page, std::move(entry), repo);
        co_await std::move(opening);
    } else {
        QCoro::Task<> opening = openDocument(page, std::move(entry));
        co_await std::move(opening);
    }
}

}  // namespace iw::knowledge_base
