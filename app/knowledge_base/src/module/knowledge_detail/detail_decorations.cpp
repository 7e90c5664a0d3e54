/*
 * Renders bundled SVG pictures at a wanted width and strips a text field of its frame. The two
 * asset functions differ only in their resource prefix and share svgAt, which works out the
 * height.
 */
#include "knowledge_base/module/knowledge_detail/detail_decorations.h"

#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"

#include <QTextEdit>
#include <QSvgRenderer>

namespace iw::knowledge_base {
namespace {

QPixmap svgAt(const QString& file, std::optional<QColor> color, int width, qreal devicePixelRatio) {
    const QSize natural = QSvgRenderer(file).defaultSize();
    // Keeps the picture's proportions: a 48 by 24 drawing asked for at width 20 becomes 20 by 10.
    // A drawing without a natural size becomes a square, which also keeps the division away from
    // zero.
    const int height = natural.isEmpty() ? width : qRound(static_cast<double>(width) * natural.height() / natural.width());
    QPixmap picture = QPixmap::fromImage(ui::renderSvg(file, QSize(width, height), devicePixelRatio, color));
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

}  // namespace

void noBorderInputDecoration(QTextEdit* field, int padding) {
    field->setFrameShape(QFrame::NoFrame);
    field->document()->setDocumentMargin(padding);
    field->setStyleSheet(QStringLiteral("QTextEdit { background: %1; border: none; padding: 0px; }").arg(ui::uiTheme().surface.name()));
}

QPixmap assetSvg(const QString& path, std::optional<QColor> color, int width, qreal devicePixelRatio) {
    return svgAt(QStringLiteral(":/knowledge_base/") + path, color, width, devicePixelRatio);
}

QPixmap fileAssetSvg(const QString& path, std::optional<QColor> color, int width, qreal devicePixelRatio) {
    return svgAt(QStringLiteral(":/file_explorer/") + path, color, width, devicePixelRatio);
}

}  // namespace iw::knowledge_base
