#pragma once
// PDF previews: page 0 rendered 240 px wide as a PNG in the preview cache, named by the MD5 of
// the PDF's local path (UTF-8). Made once per path: a changed PDF keeps its preview until the
// cache is cleared. Rendering runs on a worker with an engine instance of its own, freed in
// every case; the UI thread never calls the engine. PdfThumbnailWidget shows the preview, or
// its placeholder while there is none, when the PDF does not open, has no pages or fails to
// render, and when the image does not load.

#include "file_explorer/file_entity.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::file_explorer {

inline constexpr int kPdfThumbnailWidth = 240;

// The PNG bytes of page 0 at 240 px wide, or none. Any thread.
QByteArray renderPdfThumbnail(const QString& pdfPath);
// The renderer the previews use (tests count its calls); an empty function restores it.
using PdfThumbnailRenderer = std::function<QByteArray(const QString& pdfPath)>;
void setPdfThumbnailRenderer(PdfThumbnailRenderer renderer);

// The preview file of a local PDF: taken from the cache (its access time set, so the start-up
// clean-up keeps it) or rendered and written (to a unique sibling renamed into place, so no
// reader sees half a PNG); none without a PDF there or without bytes. Blocking: any thread.
std::optional<QString> pdfThumbnailFor(const QString& pdfPath);
// pdfThumbnailFor of the entity's local file (a cloud entry's counterpart) on a worker.
QCoro::Task<std::optional<QString>> loadPdfThumbnail(FileEntity entity);

class PdfThumbnailWidget : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the placeholder.
    PdfThumbnailWidget(FileEntity entity, QWidget* placeholder, QWidget* parent = nullptr);

    // The preview file shown, none while the placeholder shows.
    const std::optional<QString>& previewPath() const { return preview_; }
    // Runs again when the entity's path changes.
    void setEntity(FileEntity entity);
    // A lookup has not been applied yet.
    bool isLoading() const { return loading_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

signals:
    void previewChanged();

private:
    QCoro::Task<> load();

    FileEntity entity_;
    QWidget* placeholder_;
    std::optional<QString> preview_;
    QImage image_;
    int generation_ = 0;
    bool loading_ = false;
};

}  // namespace iw::file_explorer
