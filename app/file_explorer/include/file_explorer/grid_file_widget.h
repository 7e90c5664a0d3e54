#pragma once
// GridFileWidget: one tile of the grid layout: 5 px of space, a square preview as wide as the
// tile with the sync badge over it, the name shortened in its middle, and a note's page count.
// fileThumbnail makes the preview: a folder's picture with a miniature of its first four
// visible entries, a local image decoded at 180 px, a PDF's or a note's rendered preview, or
// the kind icon on a surface-coloured card. Everything read from disk arrives after the tile is
// shown. UI thread only.

#include "file_explorer/file_entity.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <vector>

namespace iw::file_explorer {

class MiddleElidedLabel;

// The preview of an entry; a folder's carries its miniature when directoryThumbnail is set.
QWidget* fileThumbnail(const FileEntity& entity, bool directoryThumbnail = true, QWidget* parent = nullptr);

class GridFileWidget : public QWidget {
    Q_OBJECT
public:
    // Width to height of a tile (34 : 47).
    static constexpr double kAspect = 0.723404255319149;

    explicit GridFileWidget(FileEntity entity, QWidget* parent = nullptr);

    const FileEntity& entity() const { return entity_; }
    QWidget* preview() const { return preview_; }
    QString nameText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FileEntity entity_;
    QWidget* preview_;
    MiddleElidedLabel* name_;
    QWidget* pages_ = nullptr;
};

// The preview of a folder: its picture, and over it the entries' miniatures once read.
class FolderThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMiniatureCount = 4;

    FolderThumbnail(FileEntity folder, bool withMiniature, QWidget* parent = nullptr);
    // The cells shown over the picture (at most four).
    int miniatureCount() const { return static_cast<int>(cells_.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> loadMiniature();
    void placeCells();

    FileEntity folder_;
    std::vector<QWidget*> cells_;
};

}  // namespace iw::file_explorer
