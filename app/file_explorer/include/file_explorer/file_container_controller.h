#pragma once
// FileContainerController: the state of one file view and every file operation it offers:
// listing a folder in the stored order, moving through folders, copy and cut through the
// system clipboard, the target-folder mode (move, copy or import into a folder the user opens),
// deletion, renaming, new folders, imports from the file picker. Results reach the user as
// toasts. Its fields are Qt properties with change signals; the views render them. It never
// calls the sync engine: the folder watcher sees its disk changes. UI thread only.

#include "file_explorer/file_entity.h"
#include "file_explorer/file_order.h"
#include "file_explorer/illegal_names.h"
#include "file_explorer/selectable.h"
#include "lib_base/align_mode.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace iw::file_explorer {

// The clipboard formats of copied and cut entries: their URIs joined by kClipboardSeparator,
// one byte per character.
inline const QString kCopyFormat = QStringLiteral("com.example.fileexplorer.fileCopy");
inline const QString kMoveFormat = QStringLiteral("com.example.fileexplorer.filemove");
inline const QString kClipboardSeparator = QStringLiteral("<:|?*>");

// The entries waiting for their target folder.
struct MoveMode {
    std::vector<FileEntity> entries;
    bool isCopy = false;
    bool isImport = false;
    // The current path when the mode began.
    std::optional<QString> fromPath;
};

// What the controller asks of its surroundings; tests replace them.
struct ContainerSeams {
    // The entries directly in the folder.
    std::function<QCoro::Task<std::vector<FileEntity>>(QString folder)> listFolder;
    // The files the user picked, or none when the picker was cancelled.
    std::function<QCoro::Task<std::optional<QStringList>>()> pickFiles;
    // Whether the user agrees to the cleaned names (records empty: only ".DS_Store" offended).
    std::function<QCoro::Task<bool>(QList<IllegalName> names)> confirmIllegalNames;
};
// The real ones: the disk, QFileDialog, the illegal-names message dialog.
ContainerSeams defaultContainerSeams();

class FileContainerController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentPath READ currentPathText NOTIFY currentPathChanged)
    Q_PROPERTY(int sortedBy READ sortedByValue NOTIFY sortedByChanged)
    Q_PROPERTY(int orderedBy READ orderedByValue NOTIFY orderedByChanged)
    Q_PROPERTY(int alignMode READ alignModeValue NOTIFY alignModeChanged)
    Q_PROPERTY(bool editMode READ editMode WRITE setEditMode NOTIFY editModeChanged)
    Q_PROPERTY(bool moveMode READ inMoveMode NOTIFY moveModeChanged)
    Q_PROPERTY(bool databaseReady READ databaseReady NOTIFY databaseReadyChanged)
    Q_PROPERTY(int listingVersion READ listingVersion NOTIFY listingVersionChanged)
public:
    // Sort and order from the stored "sortMode" and "orderMode", the layout from the settings.
    explicit FileContainerController(ContainerSeams seams = defaultContainerSeams());

    const std::optional<QString>& currentPath() const { return currentPath_; }
    const std::optional<QString>& getCurrentPath() const { return currentPath_; }
    const std::optional<FileEntity>& rootDirectory() const { return rootDirectory_; }
    SortBy getSortedBy() const { return sortedBy_; }
    OrderBy getOrderBy() const { return orderedBy_; }
    AlignMode alignMode() const { return alignMode_; }
    bool editMode() const { return editMode_; }
    // The target-folder mode: on while it holds a value.
    const std::optional<MoveMode>& moveMode() const { return moveMode_; }
    bool inMoveMode() const { return moveMode_.has_value(); }
    bool databaseReady() const { return databaseReady_; }
    int listingVersion() const { return listingVersion_; }
    bool isDisposed() const { return disposed_; }

    void setEditMode(bool on);

    // The folder's visible entries in the current order; never fails (an empty list instead).
    // The first listing waits 500 ms for the database; a closed database channel is retried
    // twice, 200 and 400 ms apart.
    QCoro::Task<std::vector<FileEntity>> entityList(QString folder);
    // Makes the folder current; refused (silently) in the target-folder mode for a folder
    // being moved or below one. A file throws.
    void openDirectory(const FileEntity& folder);
    QCoro::Task<> goToParentDirectory();
    bool isRootDirectory() const;
    void changeRootDir(const FileEntity& folder);
    // Lists the current folder again, keeping the view (orderedBy is told).
    void refresh();
    // A new listing version; the current-path listeners are told.
    void refreshListing();

    void sortBy(SortBy sort);
    void orderBy(OrderBy order);
    void toggleAlignModeList();
    void toggleAlignModeGrid();

    // Writes the selected entries' URIs to the clipboard, in the copy or the cut format.
    QCoro::Task<> addToClipboard(std::vector<SelectAble> items, bool isCopy = false);
    QCoro::Task<> batchCopyFile(std::vector<FileEntity> entries, std::optional<QString> target, bool isImport = false,
                                bool needSanitizeIllegalChars = false);
    QCoro::Task<> moveFile(FileEntity entry, std::optional<QString> target);
    void enterMoveMode(std::vector<FileEntity> entries, bool isCopy = false, bool isImport = false);
    // Starts the pending work into the current folder (without waiting) and ends the mode.
    void moveLastSelect();
    void exitMoveMode();
    // Deletes every item's entry (to the trash); one toast when all are done.
    QCoro::Task<> batchDelete(std::vector<SelectAble> items);
    // Removes the downloaded copies of cloud files that have no local change.
    QCoro::Task<> removeLocalFile(std::vector<FileEntity> entries);
    QCoro::Task<> renameFile(FileEntity entry, QString name);
    QCoro::Task<> createFolder(std::optional<QString> parent, QString name);
    QCoro::Task<> importFile();
    // Copies the paths into the current folder; the copies, or none when nothing was done.
    QCoro::Task<std::optional<std::vector<FileEntity>>> import(std::optional<QStringList> paths);

    void dispose();

signals:
    void currentPathChanged();
    void sortedByChanged();
    void orderedByChanged();
    void alignModeChanged();
    void editModeChanged();
    void moveModeChanged();
    void databaseReadyChanged();
    void listingVersionChanged();

private:
    QString currentPathText() const { return currentPath_.value_or(QString()); }
    int sortedByValue() const { return static_cast<int>(sortedBy_); }
    int orderedByValue() const { return static_cast<int>(orderedBy_); }
    int alignModeValue() const { return static_cast<int>(alignMode_); }

    QCoro::Task<> ensureDatabaseReady();
    bool containsPath(const QString& path) const;
    // Creates the folder when missing; tells the current-path listeners when it is current.
    QCoro::Task<> ensureFolder(QString folder);
    // Asks before copying names the disk of another system refuses; true: clean them.
    QCoro::Task<std::optional<bool>> askSanitizing(std::vector<FileEntity> entries, QString target);
    QCoro::Task<std::optional<FileEntity>> create(std::optional<QString> parent, QString name);
    QCoro::Task<bool> deleteDownloaded(FileEntity file);
    void updatePath(std::optional<QString> path);

    ContainerSeams seams_;
    std::optional<QString> currentPath_;
    std::optional<FileEntity> rootDirectory_;
    SortBy sortedBy_ = SortBy::name;
    OrderBy orderedBy_ = OrderBy::asc;
    AlignMode alignMode_ = AlignMode::list;
    bool editMode_ = false;
    std::optional<MoveMode> moveMode_;
    bool databaseReady_ = false;
    int listingVersion_ = 0;
    bool disposed_ = false;
};

}  // namespace iw::file_explorer
