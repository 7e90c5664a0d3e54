/*
 * Builds the watch object that tells a listing when its folder changes. A cloud folder is followed
 * through the repository's records, a local path through inotify, and both end in the changed
 * signal. Callbacks reach the object through a weak pointer, and a lost or unreadable folder is
 * kept in failure_ for the owner.
 */
#include "file_explorer/entity_watch.h"

#include "dir_watch/inotify_watcher.h"
#include "lib_base/alog.h"
#include "lib_base/database/database.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "new_sync/file_manager/db_file_repository.h"

#include <QPointer>

#include <cerrno>
#include <system_error>

namespace iw::file_explorer {

// source_ is null for cloud watches and for local ones whose start threw.
EntityWatch::~EntityWatch() {
    if (source_) source_->stop();
}

bool isWatchSupported() { return true; }

std::unique_ptr<EntityWatch> watch(const FileEntity& entity) {
    std::unique_ptr<EntityWatch> watching(new EntityWatch);
    // A callback may arrive after the watch is destroyed; the QPointer is null by then and the
    // callback returns.
    QPointer<EntityWatch> self(watching.get());
    if (entity.kind() == EntityKind::cloudDirectory) {
        watching->records_ = file_sync::DBFileRepository::instance().watchFile(entity.path(), [self](const file_sync::SyncRecords& records) {
            if (!self) return;
            // The list is replaced as a whole before the signal, so a slot reads the complete new
            // state.
            self->entities_.clear();
            for (const db::FileSyncInfoData& record : records) self->entities_.push_back(FileEntity::fromRecord(record));
            emit self->changed();
        });
        return watching;
    }
    // A single cloud file gets a watch object that has no source and never signals.
    if (entity.isCloud() || !isWatchSupported()) return watching;
    auto source = std::make_unique<dir_watch::InotifyWatcher>();
    const QString path = entity.path();
    try {
        source->start(path, {.onEvent =
                                 [self, path](const dir_watch::RawEvent& event) {
                                     // Once failure_ is set, later events are dropped, so failed
                                     // is emitted at most once and no changed follows it.
                                     if (!self || self->failure_) return;
                                     if (event.kind == dir_watch::RawEvent::Kind::rootLost) {
                                         self->failure_ = std::make_exception_ptr(FileSystemError(FsOp::list, path, ENOENT));
                                         emit self->failed();
                                         return;
                                     }
                                     emit self->changed();
                                 },
                             .onReady = {}});
        watching->source_ = std::move(source);
    } catch (const std::system_error& failure) {
        ALog(QStringLiteral("watch failed ") + path + u' ' + QString::fromUtf8(failure.what()), ALogMode::warning);
        // No signal is sent here, as nobody can be connected before the object is returned; the
        // caller finds the error in failure_.
        watching->failure_ = std::make_exception_ptr(FileSystemError(FsOp::list, path, failure.code().value()));
    } catch (const std::exception& failure) {
        // A watch the system cannot give (no inotify instance) tells nothing; the listing stays
        // as it was read.
        ALog(QStringLiteral("watch failed ") + path + u' ' + QString::fromUtf8(failure.what()), ALogMode::warning);
    }
    return watching;
}

}  // namespace iw::file_explorer
