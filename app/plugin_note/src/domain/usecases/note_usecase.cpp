#include "plugin_note/domain/usecases/note_usecase.h"

#include "plugin_note/common/global.h"
#include "plugin_note/common/utils/file_utils.h"

#include <lib_base/alog.h>

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace iw::note::note_usecase {
namespace {

namespace fs = std::filesystem;

struct ListedEntry {
    enum Kind { file, folder, other };
    QString path;  // as the file system gave it
    Kind kind = other;
    bool unlistable = false;  // a folder whose contents could not be listed
    std::size_t end = 0;      // a folder's: the index just past the last entry below it
};

// Every entry below the folder at every depth, each folder followed by its contents; none when
// the folder itself cannot be listed. A sub-folder that cannot be listed is listed without its
// contents and marked.
struct Listing {
    bool listed = false;
    std::vector<ListedEntry> entries;
};

void listInto(const fs::path& folder, std::vector<ListedEntry>& entries, std::error_code& error) {
    fs::directory_iterator it(folder, error);
    if (error) return;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        ListedEntry entry{QString::fromStdU16String(it->path().u16string()), ListedEntry::other};
        if (!statusError && fs::is_regular_file(status)) entry.kind = ListedEntry::file;
        if (!statusError && fs::is_directory(status)) entry.kind = ListedEntry::folder;
        entries.push_back(entry);
        if (entry.kind == ListedEntry::folder) {
            const std::size_t at = entries.size() - 1;
            std::error_code nested;
            listInto(it->path(), entries, nested);
            if (nested) entries[at].unlistable = true;
            entries[at].end = entries.size();
        }
    }
}

Listing listFolder(const QString& folder) {
    Listing listing;
    std::error_code error;
    listInto(fs::path(folder.toStdU16String()), listing.entries, error);
    listing.listed = !error;
    return listing;
}

// The folders to skip: the caller's list, with a set beside it so that each folder met is
// looked up once instead of compared with every folder already searched.
class AvoidedFolders {
public:
    explicit AvoidedFolders(QStringList& list) : list_(list), set_(list.cbegin(), list.cend()) {}
    bool contains(const QString& folder) const { return set_.contains(folder); }
    void add(const QString& folder) {
        if (set_.contains(folder)) return;
        set_.insert(folder);
        list_.append(folder);
    }

private:
    QStringList& list_;
    QSet<QString> set_;
};

// The search of one listed folder over the entries [begin, end) of a listing, in one pass: a
// folder's own listing is the run of entries below it that follows it, so the nested search of
// a folder met here walks that run instead of listing the folder again, and the walk here goes
// on after the run. What a fresh listing of each folder would meet again there is settled by
// the nested search: its notes were read (or skipped) and its folders entered avoidDir, so the
// note found and the order of the reads are those of a search that lists every folder anew.
QCoro::Task<std::optional<QString>> searchListed(AvoidedFolders& avoidDir, const QStringList& avoidNotePath,
                                                 const QString& fileId, const QString& folder,
                                                 const std::vector<ListedEntry>& entries, std::size_t begin,
                                                 std::size_t end, NoteRepository& repository,
                                                 QSet<QString>* checkedNotes) {
    std::size_t i = begin;
    while (i < end) {
        const ListedEntry& entry = entries[i];
        ++i;
        if (entry.kind == ListedEntry::file) {
            if (!entry.path.endsWith(QLatin1String(".note"))) continue;
            const QString formatted = FileUtils::formatFilePath(entry.path);
            if (avoidNotePath.contains(formatted)) continue;
            if (checkedNotes && checkedNotes->contains(formatted)) continue;
            QCoro::Task<bool> checking = checkDestFile(entry.path, fileId, repository);
            if (co_await std::move(checking)) co_return entry.path;
            if (checkedNotes) checkedNotes->insert(formatted);
        } else if (entry.kind == ListedEntry::folder) {
            const std::size_t below = i;
            i = entry.end;
            if (avoidDir.contains(FileUtils::formatFilePath(entry.path))) continue;
            if (entry.unlistable) ALog(QStringLiteral("fastSearchNote: cannot list ") + entry.path);
            QCoro::Task<std::optional<QString>> nested =
                searchListed(avoidDir, avoidNotePath, fileId, entry.path, entries, below, entry.end, repository, checkedNotes);
            const std::optional<QString> found = co_await std::move(nested);
            if (found) co_return found;
        }
    }
    avoidDir.add(FileUtils::formatFilePath(folder));
    co_return std::nullopt;
}

}  // namespace

QCoro::Task<std::optional<QString>> fastSearchNote(QStringList& avoidDir, const QStringList& avoidNotePath,
                                                   QString fileId, QString folder, NoteRepository& repository,
                                                   std::optional<QString> destDir, QSet<QString>* checkedNotes) {
    if (destDir) {
        QCoro::Task<std::optional<QString>> hinted =
            fastSearchNote(avoidDir, avoidNotePath, fileId, *destDir, repository, std::nullopt, checkedNotes);
        const std::optional<QString> found = co_await std::move(hinted);
        if (found) co_return found;
    }
    AvoidedFolders avoided(avoidDir);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        avoided.add(FileUtils::formatFilePath(folder));
        co_return std::nullopt;
    }
    QFuture<Listing> listing = QtConcurrent::run(listFolder, folder);
    const Listing listed = co_await listing;
    if (!listed.listed) {
        ALog(QStringLiteral("fastSearchNote: cannot list ") + folder);
        avoided.add(FileUtils::formatFilePath(folder));
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> searching = searchListed(avoided, avoidNotePath, fileId, folder, listed.entries, 0,
                                                                 listed.entries.size(), repository, checkedNotes);
    const std::optional<QString> found = co_await std::move(searching);
    co_return found;
}

QCoro::Task<bool> checkDestFile(QString path, QString fileId, NoteRepository& repository) {
    if (path.isEmpty()) co_return false;
    try {
        QCoro::Task<QString> reading = repository.fetchNoteFileId(path);
        const QString id = co_await std::move(reading);
        co_return id == fileId;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<QString> getRelativePath(QString path) {
    QCoro::Task<QString> rootDir = Global::noteRootDir();
    const QString root = QDir::cleanPath(FileUtils::formatFilePath(co_await std::move(rootDir)));
    const QString cleaned = QDir::cleanPath(FileUtils::formatFilePath(path));
    if (root.isEmpty() || path.isEmpty()) co_return QString();
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!cleaned.startsWith(prefix) || cleaned.size() == prefix.size()) co_return QString();
    co_return cleaned.mid(prefix.size());
}

}  // namespace iw::note::note_usecase
