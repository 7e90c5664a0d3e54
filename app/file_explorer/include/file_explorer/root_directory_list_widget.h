#pragma once
// The root-folder list beside the file tab: the product logo, then one row per root folder with
// its icon and name. The row of the root that holds the current path (by whole components) is
// highlighted in 0xFFEFEFEF; a tap makes that root the browser's root and current folder 100 ms
// later. Each row is a drop target: entries dropped on it go into that root, and a drag held
// over it for more than 2 s switches to it.

#include "file_explorer/file_container_controller.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace iw::file_explorer {

class FileDropRegion;

class RootDirectoryListWidget final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static inline const QColor kHighlight = QColor::fromRgba(0xFFEFEFEF);

    explicit RootDirectoryListWidget(FileContainerController* controller, QWidget* parent = nullptr);

    void setFolders(std::vector<FileEntity> folders);
    const std::vector<FileEntity>& folders() const { return folders_; }
    // The index of the highlighted row, or -1.
    int highlightedRow() const;
    FileDropRegion* row(int index) const;
    QToolButton* rowButton(int index) const;
    QLabel* logo() const { return logo_; }
    // The logo's resource for the interface language.
    static QString logoAsset();
    // The icon's resource for a root folder's name.
    static QString iconAsset(const QString& rootName);

private:
    void rebuildRows();
    void markHighlight();
    void switchTo(const FileEntity& folder);

    QPointer<FileContainerController> controller_;
    std::vector<FileEntity> folders_;
    QLabel* logo_;
    QVBoxLayout* rows_;
    std::vector<FileDropRegion*> rowWidgets_;
};

}  // namespace iw::file_explorer
