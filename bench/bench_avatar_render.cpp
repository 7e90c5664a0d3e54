// The avatar render: cropImageData of the centred 4000 x 4000 square of a 6000 x 4000 JPEG,
// against the same run's QImageReader read of the file's bytes, QImage::copy of that square and
// QImageWriter JPEG write at quality 85. Target: the render <= 1.2x the three plain steps.

#include "assistant/common/crop_editor_helper.h"
#include "test_support/run_task.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace {

using namespace iw;

const QSize kPicture(6000, 4000);
const QRect kSquare(1000, 0, 4000, 4000);

// A photo-like picture, so the JPEG coder has real detail to work on: a sky-to-ground gradient,
// seeded discs of colour and a light grain.
QImage photo() {
    QImage image(kPicture, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kPicture.height());
    sky.setColorAt(0, QColor(90, 140, 210));
    sky.setColorAt(0.6, QColor(230, 220, 190));
    sky.setColorAt(1, QColor(70, 110, 50));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator seeded(68);
    painter.setPen(Qt::NoPen);
    for (int disc = 0; disc < 400; ++disc) {
        painter.setBrush(QColor::fromRgb(seeded.bounded(256), seeded.bounded(256), seeded.bounded(256), 160));
        const int radius = 20 + seeded.bounded(300);
        painter.drawEllipse(QPoint(seeded.bounded(kPicture.width()), seeded.bounded(kPicture.height())), radius, radius);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = seeded.bounded(17) - 8;
            const QRgb pixel = line[x];
            line[x] = qRgb(qBound(0, qRed(pixel) + grain, 255), qBound(0, qGreen(pixel) + grain, 255),
                           qBound(0, qBlue(pixel) + grain, 255));
        }
    }
    return image;
}

QByteArray jpegOf(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) qFatal("cannot encode the picture");
    return bytes;
}

const QByteArray& photoFile() {
    static const QByteArray bytes = jpegOf(photo(), 92);
    return bytes;
}

void BM_ReadCopyWrite(benchmark::State& state) {
    const QByteArray& file = photoFile();
    qint64 written = 0;
    for (auto _ : state) {
        QBuffer source;
        source.setData(file);
        source.open(QIODevice::ReadOnly);
        QImageReader reader(&source);
        const QImage square = reader.read().copy(kSquare);
        const QByteArray jpeg = jpegOf(square, 85);
        if (jpeg.isEmpty()) state.SkipWithError("nothing written");
        written = jpeg.size();
    }
    state.counters["jpeg_bytes"] = static_cast<double>(written);
}

void BM_CropImageData(benchmark::State& state) {
    assistant::CropEditorState editor;
    editor.rawData = photoFile();
    editor.shownSize = kPicture;
    editor.cropRect = QRectF(kSquare);
    qint64 written = 0;
    for (auto _ : state) {
        const QByteArray jpeg = test::runTask(assistant::cropImageData(QStringLiteral(".jpg"), editor));
        if (jpeg.isEmpty()) state.SkipWithError("nothing written");
        written = jpeg.size();
    }
    state.counters["jpeg_bytes"] = static_cast<double>(written);
}

BENCHMARK(BM_ReadCopyWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->UseRealTime();
BENCHMARK(BM_CropImageData)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    photoFile();  // made before the runs, so neither side pays for it
    const std::string suffix = "/iterations:1/repeats:7/real_time";
    return iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{"BM_ReadCopyWrite" + suffix, "BM_CropImageData" + suffix,
          "cropImageData / QImageReader read + QImage::copy + QImageWriter JPEG write", 1.2}});
}
