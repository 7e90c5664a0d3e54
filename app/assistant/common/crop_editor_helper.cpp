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

QImage decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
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
    QImage image = decode(state.rawData);
    if (state.shownSize.isEmpty()) throw CropRenderError(std::string("no shown size"));
    // The editor showed the oriented picture, so its rectangle scales by the oriented size.
    const double sx = static_cast<double>(image.width()) / state.shownSize.width();
    const double sy = static_cast<double>(image.height()) / state.shownSize.height();
    const QRect cut(whole(state.cropRect.left() * sx), whole(state.cropRect.top() * sy), whole(state.cropRect.width() * sx),
                    whole(state.cropRect.height() * sy));
    if (cut != image.rect()) {
        if (cut.isEmpty() || !image.rect().contains(cut)) throw CropRenderError(std::string("the crop lies outside the picture"));
        image = image.copy(cut);
    }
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
