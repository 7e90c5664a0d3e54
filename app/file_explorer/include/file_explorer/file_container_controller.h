#pragma once
// The file browser's state: the current path (none at first), the root folder, sort, order
// and alignment (sort and order from the stored preferences, alignment from the settings
// store), a listing version that rises on every refresh, and the move mode with its entries.
// UI thread only.

#include "file_explorer/file_entity.h"
#include "lib_base/align_mode.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace iw::file_explorer {

struct MoveMode {
    std::vector<FileEntity> entries;
    bool isCopy = false;
    bool isImport = false;
    // The current path when the move began.
    std::optional<QString> fromPath;
};

class FileContainerController : public QObject {
    Q_OBJECT
public:
    FileContainerController();

    const std::optional<QString>& currentPath() const { return currentPath_; }
    const std::optional<FileEntity>& root() const { return root_; }
    int listingVersion() const { return listingVersion_; }
    const QString& sortMode() const { return sortMode_; }
    const QString& orderMode() const { return orderMode_; }
    AlignMode alignMode() const { return alignMode_; }
    const std::optional<MoveMode>& moveMode() const { return moveMode_; }
    bool isDisposed() const { return disposed_; }

    // Makes the folder the root and publishes its path.
    void changeRootDir(const FileEntity& folder);
    // A new listing version; the current-path listeners are told.
    void refreshListing();
    void enterMoveMode(std::vector<FileEntity> entries, bool isCopy = false, bool isImport = false);
    // Stops telling listeners; later changes are ignored.
    void dispose();

signals:
    void currentPathChanged();

private:
    std::optional<QString> currentPath_;
    std::optional<FileEntity> root_;
    int listingVersion_ = 0;
    QString sortMode_;
    QString orderMode_;
    AlignMode alignMode_{};
    std::optional<MoveMode> moveMode_;
    bool disposed_ = false;
};

}  // namespace iw::file_explorer
