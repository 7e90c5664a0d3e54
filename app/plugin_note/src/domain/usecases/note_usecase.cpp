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

void addOnce(QStringList& list, const QString& entry) {
    if (!list.contains(entry)) list.append(entry);
}

// The search of one listed folder over the entries [begin, end) of a listing: a folder's own
// listing is the run of entries below it that follows it, so the nested search of a folder met
// here walks that run instead of listing the folder again. The entries and their order are those
// a fresh listing would give.
QCoro::Task<std::optional<QString>> searchListed(QStringList& avoidDir, const QStringList& avoidNotePath,
                                                 const QString& fileId, const QString& folder,
                                                 const std::vector<ListedEntry>& entries, std::size_t begin,
                                                 std::size_t end, NoteRepository& repository,
                                                 QSet<QString>* checkedNotes) {
    for (std::size_t i = begin; i < end; ++i) {
        const ListedEntry& entry = entries[i];
        const QString formatted = FileUtils::formatFilePath(entry.path);
        if (entry.kind == ListedEntry::file) {
            if (avoidNotePath.contains(formatted) || !entry.path.endsWith(QLatin1String(".note"))) continue;
            if (checkedNotes && checkedNotes->contains(formatted)) continue;
            QCoro::Task<bool> checking = checkDestFile(entry.path, fileId, repository);
            if (co_await std::move(checking)) co_return entry.path;
            if (checkedNotes) checkedNotes->insert(formatted);
        } else if (entry.kind == ListedEntry::folder) {
            if (avoidDir.contains(formatted)) continue;
            if (entry.unlistable) ALog(QStringLiteral("fastSearchNote: cannot list ") + entry.path);
            const QString below = entry.path + QLatin1Char('/');
            std::size_t last = i + 1;
            while (last < end && entries[last].path.startsWith(below)) ++last;
            QCoro::Task<std::optional<QString>> nested =
                searchListed(avoidDir, avoidNotePath, fileId, entry.path, entries, i + 1, last, repository, checkedNotes);
            const std::optional<QString> found = co_await std::move(nested);
            if (found) co_return found;
        }
    }
    addOnce(avoidDir, FileUtils::formatFilePath(folder));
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
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        addOnce(avoidDir, FileUtils::formatFilePath(folder));
        co_return std::nullopt;
    }
    QFuture<Listing> listing = QtConcurrent::run(listFolder, folder);
    const Listing listed = co_await listing;
    if (!listed.listed) {
        ALog(QStringLiteral("fastSearchNote: cannot list ") + folder);
        addOnce(avoidDir, FileUtils::formatFilePath(folder));
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> searching = searchListed(avoidDir, avoidNotePath, fileId, folder, listed.entries, 0,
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
