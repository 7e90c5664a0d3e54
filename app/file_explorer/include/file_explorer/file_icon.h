#pragma once
// The kind icon of an entry: one of the file browser's SVG drawings, chosen by the entry's kind
// (folders first, then the lower-cased path's ending), drawn size × size.

#include "file_explorer/file_entity.h"

#include <QString>
#include <QWidget>

namespace iw::file_explorer {

// The resource path (":/file_explorer/assets/images/…") of the entry's icon.
QString fileIconAsset(const FileEntity& entity);

class FileIcon : public QWidget {
    Q_OBJECT
public:
    FileIcon(FileEntity entity, int size, QWidget* parent = nullptr);

    const QString& asset() const { return asset_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString asset_;
};

}  // namespace iw::file_explorer
