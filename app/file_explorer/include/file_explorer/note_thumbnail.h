#pragma once
// Note previews: the page the recent files keep for the note (page 1 without a row) as a
// 240 x 320 PNG made by the note data layer, cached under the MD5 (of the UTF-8) of a key that
// holds the path, the page, the modification time and the size, so touching the note or
// reading on makes a new one. A preview made less than an hour ago is reused (its access time
// set); an older one is made again. Each making writes a unique sibling renamed into place, so
// views that make one note's preview at once never read half a PNG. NoteThumbnailWidget shows
// the preview on white, or its placeholder while there is none.

#include "file_explorer/file_entity.h"

#include "plugin_note/domain/usecases/fetch_note_cover_usecase.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::file_explorer {

inline constexpr int kNoteThumbnailWidth = 240;
inline constexpr int kNoteThumbnailHeight = 320;

// "<path>-<page>-<yyyy-MM-dd HH:mm:ss.zzz>-<size>", the time local.
QString noteThumbnailKey(const QString& path, int page, const QDateTime& modified, qint64 size);

// Makes the cover at params.coverPath; the path on success, "" otherwise. The process's asks the
// note data layer (made on first use); tests install their own (an empty function restores it).
using NoteCoverMaker = std::function<QCoro::Task<QString>(note::FetchNoteCoverParams params)>;
void setNoteCoverMaker(NoteCoverMaker maker);

// The preview file of the note entity (a cloud entry's counterpart), or none when there is no
// file or the data layer gives nothing.
QCoro::Task<std::optional<QString>> lookupNoteThumbnail(FileEntity entity);

class NoteThumbnailWidget : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the placeholder.
    NoteThumbnailWidget(FileEntity entity, QWidget* placeholder, QWidget* parent = nullptr);

    const std::optional<QString>& previewPath() const { return preview_; }
    bool isLoading() const { return loading_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> load();

    FileEntity entity_;
    QWidget* placeholder_;
    std::optional<QString> preview_;
    QImage image_;
    bool loading_ = true;
};

}  // namespace iw::file_explorer
