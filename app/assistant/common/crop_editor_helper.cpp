#include "assistant/common/crop_editor_helper.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QThreadPool>
#include <QTransform>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <cmath>

namespace iw::assistant {
namespace {

// The one worker: never expires, so it lives as long as the process.
QThreadPool& loadBalancer() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool();
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

// A scaled edge cut to whole pixels; the epsilon keeps 417.9999… from losing a pixel.
int whole(double value) { return static_cast<int>(std::floor(value + 1e-6)); }

// The oriented picture's pixel rectangle of the file's pixel rectangle, by the transformation the
// reader applies after decoding (mirror and flip, then a quarter turn clockwise).
QTransform orientationOf(QImageIOHandler::Transformations orientation, QSize stored) {
    QTransform oriented;
    if (orientation & QImageIOHandler::TransformationMirror) oriented *= QTransform(-1, 0, 0, 1, stored.width(), 0);
    if (orientation & QImageIOHandler::TransformationFlip) oriented *= QTransform(1, 0, 0, -1, 0, stored.height());
    if (orientation & QImageIOHandler::TransformationRotate90) oriented *= QTransform(0, 1, -1, 0, stored.height(), 0);
    return oriented;
}

// Whether the whole picture of this size and format passes the reader's allocation limit, as the
// reader judges an allocation: the limit holds for the file's picture also when the reader
// decodes only a part of it.
bool withinAllocationLimit(QSize size, QImage::Format format) {
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0) return true;
    const qint64 bitsPerLine = qint64(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytes = (bitsPerLine + 31) / 32 * 4 * size.height();
    return bytes <= (qint64(megabytes) << 20);
}

// Decodes only the cut (given in the oriented picture's pixels, scaled from the shown size),
// oriented by its EXIF data: a reader that supports clipping never decodes the rest into
// memory, and there is no full-size picture to copy the square out of.
QImage decodeCut(const QByteArray& bytes, const CropEditorState& state) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid()) throw CropRenderError(QStringLiteral("the picture does not decode: ") + reader.errorString());
    const QTransform oriented = orientationOf(reader.transformation(), stored);
    const QRect picture = oriented.mapRect(QRectF(QPointF(0, 0), stored)).toRect();
    if (state.shownSize.isEmpty()) throw CropRenderError(std::string("no shown size"));
    // The editor showed the oriented picture, so its rectangle scales by the oriented size.
    const double sx = static_cast<double>(picture.width()) / state.shownSize.width();
    const double sy = static_cast<double>(picture.height()) / state.shownSize.height();
    const QRect cut(whole(state.cropRect.left() * sx), whole(state.cropRect.top() * sy), whole(state.cropRect.width() * sx),
                    whole(state.cropRect.height() * sy));
    if (cut.isEmpty() || !picture.contains(cut)) throw CropRenderError(std::string("the crop lies outside the picture"));
    if (cut != picture) {
        if (reader.supportsOption(QImageIOHandler::ClipRect) && !withinAllocationLimit(stored, reader.imageFormat()))
            throw CropRenderError(std::string("the picture does not decode: it exceeds the allocation limit"));
        reader.setClipRect(oriented.inverted().mapRect(QRectF(cut)).toRect());
    }
    QImage image = reader.read();
    if (image.isNull()) throw CropRenderError(QStringLiteral("the picture does not decode: ") + reader.errorString());
    return image;
}

QByteArray encode(const QImage& image, const QString& extension) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool png = extension == QLatin1String(".png");
    QImageWriter writer(&buffer, png ? "png" : "jpeg");
    if (!png) {
        writer.setQuality(85);
        writer.setOptimizedWrite(false);
        writer.setProgressiveScanWrite(false);
    }
    if (!writer.write(png ? image : image.convertToFormat(QImage::Format_RGB32)))
        throw CropRenderError(QStringLiteral("the picture does not encode: ") + writer.errorString());
    return bytes;
}

}  // namespace

QByteArray renderCrop(const QString& extension, const CropEditorState& state) {
    QImage image = decodeCut(state.rawData, state);
    if (state.flipHorizontal || state.flipVertical) image = image.mirrored(state.flipHorizontal, state.flipVertical);
    const int turns = ((state.quarterTurns % 4) + 4) % 4;
    if (turns != 0) image = image.transformed(QTransform().rotate(90.0 * turns));
    return encode(image, extension);
}

QCoro::Task<QByteArray> cropImageData(QString extension, CropEditorState state) {
    QFuture<QByteArray> rendering = QtConcurrent::run(
        &loadBalancer(), [extension = std::move(extension), state = std::move(state)] { return renderCrop(extension, state); });
    QByteArray bytes = co_await std::move(rendering);
    co_return bytes;
}

}  // namespace iw::assistant
