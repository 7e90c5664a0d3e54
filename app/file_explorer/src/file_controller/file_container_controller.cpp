/*
 * Holds the state behind the file explorer's views and announces changes by signals: the current
 * and root folder, sorting, layout, edit mode and a pending copy or move. Sorting and layout are
 * read from the settings service at construction and written back when set. A listing waits for
 * the database, calls the listing function from the seams, drops hidden entries and sorts the
 * rest. A pending copy or move is stored by enterMoveMode and started by moveLastSelect on the
 * folder that is current by then. Signals are sent only while the disposed flag is unset.
 */
#include "file_explorer/file_container_controller.h"

#include "file_explorer/file_names.h"

#include "core/clock.h"
#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/console.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/settings_service.h"
#include "lib_base/sync_directory/path_rules.h"

#include <QFileDialog>
#include <QPointer>

#include <chrono>

using namespace std::chrono_literals;

namespace iw::file_explorer {
namespace {

// Null when no settings service is registered; the controller then works with its values in memory
// alone.
std::shared_ptr<SettingsService> settings() {
    auto& registry = DependencyRegistry::instance();
    return registry.isRegistered<SettingsService>() ? registry.find<SettingsService>() : nullptr;
}

QCoro::Task<std::vector<FileEntity>> listOnDisk(QString folder) {
    QCoro::Task<std::vector<FileEntity>> listing = SDirectory::fromPath(folder).list();
    co_return co_await std::move(listing);
}

// The static Qt dialog blocks until it is closed, so there is no suspension here. Cancelling gives
// an empty list, which becomes nullopt.
QCoro::Task<std::optional<QStringList>> pickWithDialog() {
    const QStringList picked = QFileDialog::getOpenFileNames(nullptr);
    if (picked.isEmpty()) co_return std::nullopt;
    co_return picked;
}

}  // namespace

ContainerSeams defaultContainerSeams() { return ContainerSeams{listOnDisk, pickWithDialog, showHasIllegalDialog}; }

FileContainerController::FileContainerController(ContainerSeams seams) : seams_(std::move(seams)) {
    // Without a service the members keep their initial values. A stored name that is not
    // recognised falls back to sorting by name or to ascending order.
    if (const std::shared_ptr<SettingsService> stored = settings()) {
        sortedBy_ = sortByFromName(stored->sortMode()).value_or(SortBy::name);
        orderedBy_ = orderByFromName(stored->orderMode()).value_or(OrderBy::asc);
        alignMode_ = stored->alignMode();
    }
}

void FileContainerController::setEditMode(bool on) {
    if (disposed_ || editMode_ == on) return;
    editMode_ = on;
    emit editModeChanged();
}

// The wait is a fixed 500 ms, after which the flag lets later calls return at once. Calls made
// before the flag is set each wait for themselves.
QCoro::Task<> FileContainerController::ensureDatabaseReady() {
    if (databaseReady_) co_return;
    QPointer<FileContainerController> self(this);
    QCoro::Task<> waiting = clock().sleep(500ms);
    co_await std::move(waiting);
    if (!self) co_return;
    printToStdout(QStringLiteral("Database ready"));
    databaseReady_ = true;
    if (!disposed_) emit databaseReadyChanged();
}

QCoro::Task<std::vector<FileEntity>> FileContainerController::entityList(QString folder) {
    QPointer<FileContainerController> self(this);
    QCoro::Task<> ready = ensureDatabaseReady();
    co_await std::move(ready);
    // The controller may go while the first listing waits for the database.
    if (!self) co_return {};
    // A copy of the function, so that calling it in the loop does not need the controller.
    const auto listFolder = seams_.listFolder;
    // Only errors containing "Channel was closed" are tried again. The first failure pauses 200
    // ms, the second 400 ms, and the third makes attempt 3 and returns an empty list. Other errors
    // return the empty list straight away.
    for (int attempt = 0;;) {
        if (!self) co_return {};
        // The exception is carried out of the handler because C++ forbids co_await inside a catch
        // block, and the pause before the next attempt needs one.
        std::exception_ptr failure;
        try {
            QCoro::Task<std::vector<FileEntity>> listing = listFolder(folder);
            std::vector<FileEntity> listed = co_await std::move(listing);
            std::erase_if(listed, [](const FileEntity& entry) { return fileHidden(entry.path()); });
            // The sort settings on the next line are members, so the controller has to be checked
            // again after the await.
            if (!self) co_return {};
            QCoro::Task<std::vector<FileEntity>> sorting = sortEntities(std::move(listed), sortedBy_, orderedBy_);
            co_return co_await std::move(sorting);
        } catch (...) {
            failure = std::current_exception();
        }
        ++attempt;
        const QString error = errorText(failure);
        printToStdout(QStringLiteral("entityList error (attempt %1): ").arg(attempt) + error);
        if (!error.contains(QStringLiteral("Channel was closed")) || attempt > 2) {
            printToStdout(QStringLiteral("entityList failed, returning empty list"));
            co_return {};
        }
        printToStdout(QStringLiteral("Database connection error, retrying..."));
        QCoro::Task<> pause = clock().sleep(std::chrono::milliseconds(attempt * 200));
        co_await std::move(pause);
    }
}

// True for a pending entry and for what lies below it: with "/a" pending, both "/a" and "/a/b"
// match. Copies count as well as moves.
bool FileContainerController::containsPath(const QString& path) const {
    if (!moveMode_) return false;
    const PathRules& rules = platformPathRules();
    for (const FileEntity& entry : moveMode_->entries)
        if (entry.path() == path || rules.isInside(path, entry.path())) return true;
    return false;
}

void FileContainerController::openDirectory(const FileEntity& folder) {
    // Keeps the user from walking into a folder that is itself being copied or moved. This test
    // comes first, so a pending file is ignored here instead of reaching the throw below.
    if (moveMode_ && containsPath(folder.path())) {
        printToStdout(QStringLiteral("_containsPath return"));
        return;
    }
    if (folder.isFile())
        throw IwError(QStringLiteral("FileEntity entity is File. Please provide a Directory(folder) to be opened not File "));
    updatePath(folder.path());
}

QCoro::Task<> FileContainerController::goToParentDirectory() {
    if (!currentPath_ || isRootDirectory()) co_return;
    openDirectory(SDirectory::fromPath(*currentPath_).parent());
}

// Two missing values compare equal, so this is also true when neither a root nor a current folder
// is set.
bool FileContainerController::isRootDirectory() const {
    const std::optional<QString> root = rootDirectory_ ? std::optional<QString>(rootDirectory_->path()) : std::nullopt;
    return currentPath_ == root;
}

void FileContainerController::changeRootDir(const FileEntity& folder) {
    if (disposed_) return;
    rootDirectory_ = folder;
    updatePath(folder.path());
}

void FileContainerController::updatePath(std::optional<QString> path) {
    // An unchanged path sends no signal. refreshListing emits the signal itself for that reason.
    if (disposed_ || currentPath_ == path) return;
    currentPath_ = std::move(path);
    emit currentPathChanged();
}

// Sends the order signal although the order is the same, to make listeners update themselves.
void FileContainerController::refresh() {
    if (!disposed_) emit orderedByChanged();
}

void FileContainerController::refreshListing() {
    if (disposed_) return;
    ++listingVersion_;
    emit listingVersionChanged();
    emit currentPathChanged();
}

void FileContainerController::sortBy(SortBy sort) {
    if (disposed_) return;
    // The setting is written even if the value in memory is already the same. The order and layout
    // setters do likewise.
    if (const std::shared_ptr<SettingsService> stored = settings()) stored->setSortMode(sortByName(sort));
    if (sortedBy_ == sort) return;
    sortedBy_ = sort;
    emit sortedByChanged();
}

void FileContainerController::orderBy(OrderBy order) {
    if (disposed_) return;
    if (const std::shared_ptr<SettingsService> stored = settings()) stored->setOrderMode(orderByName(order));
    if (orderedBy_ == order) return;
    orderedBy_ = order;
    emit orderedByChanged();
}

void FileContainerController::toggleAlignModeList() {
    if (disposed_) return;
    if (const std::shared_ptr<SettingsService> stored = settings()) stored->setAlignMode(AlignMode::list);
    if (alignMode_ == AlignMode::list) return;
    alignMode_ = AlignMode::list;
    emit alignModeChanged();
}

void FileContainerController::toggleAlignModeGrid() {
    if (disposed_) return;
    if (const std::shared_ptr<SettingsService> stored = settings()) stored->setAlignMode(AlignMode::grid);
    if (alignMode_ == AlignMode::grid) return;
    alignMode_ = AlignMode::grid;
    emit alignModeChanged();
}

void FileContainerController::enterMoveMode(std::vector<FileEntity> entries, bool isCopy, bool isImport) {
    if (disposed_) return;
    ALog(QStringLiteral("enterMoveMode"));
    // The current folder is stored as the origin, which lets the confirm bar hide its button while
    // the user is still there.
    moveMode_ = MoveMode{std::move(entries), isCopy, isImport, currentPath_};
    setEditMode(false);
    emit moveModeChanged();
    emit currentPathChanged();
}

void FileContainerController::moveLastSelect() {
    if (!currentPath_ || !moveMode_) return;
    // Works on a copy, because moveMode_ is cleared at the end and could also be changed by a
    // signal handler during the calls below.
    const MoveMode pending = *moveMode_;
    QStringList names;
    for (const FileEntity& entry : pending.entries) names << entry.path();
    ALog(QStringLiteral("moveLastSelect ") + (pending.isImport ? QStringLiteral("true") : QStringLiteral("false")) + u' ' +
         (pending.isCopy ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("  [") + names.join(QStringLiteral(", ")) + u']');
    const QString target = *currentPath_;
    if (!pending.entries.empty()) {
        if (pending.isCopy) {
            // A copy is one task with one toast for all entries, whereas a move starts one task
            // per entry and each reports for itself. They run on after this method returns.
            startDetached(batchCopyFile(pending.entries, target, pending.isImport));
        } else {
            for (const FileEntity& entry : pending.entries) startDetached(moveFile(entry, target));
        }
    }
    exitMoveMode();
}

void FileContainerController::exitMoveMode() {
    if (disposed_) return;
    // Leaving the mode when it is not on is logged but sends no signals.
    const bool wasOn = moveMode_.has_value();
    moveMode_.reset();
    ALog(QStringLiteral("exitMoveMode"));
    if (!wasOn) return;
    emit moveModeChanged();
    emit currentPathChanged();
}

void FileContainerController::dispose() { disposed_ = true; }

}  // namespace iw::file_explorer
