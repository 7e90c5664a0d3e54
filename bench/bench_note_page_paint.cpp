// One paint of a three-layer 1404 x 1872 page (an opaque background under two handwritten
// layers) into a 1000 x 952 page view, fitted and zoomed 8x, placed by the window state as the
// page view places it. Baseline in the same run: one smooth QImage::scaled of a layer to the
// fitted size. Target: the 8x paint <= 2x the fitted paint (only the visible part is drawn);
// the paints against the baseline are reported.

#include <plugin_note/activity/pages/note_page_painter.h>
#include <plugin_note/activity/states/note_window_state.h>

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

using namespace iw;

constexpr int kWidth = 1404;
constexpr int kHeight = 1872;
const QSizeF kView(1000, 952);
constexpr double kZoomTarget = 2.0;

// A layer as the library hands it over: RGBA pixels, the background opaque, the others
// transparent around diagonal pen lines.
QImage layerPicture(bool background, int seed) {
    QImage image(kWidth, kHeight, QImage::Format_RGBA8888);
    image.fill(background ? QColor(246, 244, 238) : QColor(0, 0, 0, 0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(background ? QColor(200, 210, 225) : QColor(20, 20, 20), background ? 2 : 4));
    for (int line = 0; line < 60; ++line) {
        const int y = (line * 31 + seed * 17) % kHeight;
        painter.drawLine(40, y, kWidth - 40, (y + 120 + seed * 40) % kHeight);
    }
    return image;
}

note::LayerImageList threeLayers() {
    note::LayerImageList layers;
    // The first record is drawn on top, the background (last) at the bottom.
    for (int layer : {1, 0, -1}) {
        auto record = std::make_shared<note::LayerImageData>();
        record->layerId = layer;
        record->isVisible = true;
        const QImage image = layerPicture(layer == -1, layer + 2);
        record->noteImage = NoteImage{.image = image, .height = image.height(), .width = image.width()};
        layers.append(record);
    }
    return layers;
}

const note::LayerImageList& layers() {
    static const note::LayerImageList shared = threeLayers();
    return shared;
}

// The page's rectangle in the view at the fit, or zoomed by the factor from the fit.
QRectF placedPage(double zoom) {
    plugin_note::NoteWindowState state;
    state.setWindowSize(kView);
    if (zoom != 1.0) state.setPageShowSize(state.pageShowSize() * zoom);
    return state.pageRect();
}

void paintEachIteration(benchmark::State& state, double zoom) {
    const QRectF page = placedPage(zoom);
    QImage view(kView.toSize(), QImage::Format_ARGB32_Premultiplied);
    const QRectF clip(QPointF(0, 0), kView);
    for (auto _ : state) {
        QPainter painter(&view);
        painter.fillRect(clip, QColor(238, 238, 238));
        plugin_note::paintNotePage(painter, page, clip, layers());
        painter.end();
        benchmark::DoNotOptimize(view.constBits());
    }
}

void BM_SmoothScaledLayer(benchmark::State& state) {
    const QImage& layer = layers().first()->noteImage->image;
    const QSize fit = placedPage(1.0).size().toSize();
    for (auto _ : state) {
        const QImage scaled = layer.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_SmoothScaledLayer)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_PaintFitted(benchmark::State& state) { paintEachIteration(state, 1.0); }
BENCHMARK(BM_PaintFitted)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_PaintZoomed8x(benchmark::State& state) { paintEachIteration(state, 8.0); }
BENCHMARK(BM_PaintZoomed8x)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    (void)layers();  // made before any timing
    return iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{"BM_PaintFitted/repeats:5/real_time", "BM_PaintZoomed8x/repeats:5/real_time",
          "8x paint / fitted paint of a three-layer page", kZoomTarget},
         {"BM_SmoothScaledLayer/repeats:5/real_time", "BM_PaintFitted/repeats:5/real_time",
          "fitted paint / smooth scaled layer (reported)", 0.0},
         {"BM_SmoothScaledLayer/repeats:5/real_time", "BM_PaintZoomed8x/repeats:5/real_time",
          "8x paint / smooth scaled layer (reported)", 0.0}});
}
