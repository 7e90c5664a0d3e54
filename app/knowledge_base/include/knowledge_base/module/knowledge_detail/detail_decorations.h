#pragma once
// The look of the detail page's text fields and its small pictures.

#include <QColor>
#include <QPixmap>
#include <QString>

#include <optional>

class QTextEdit;

namespace iw::knowledge_base {

// Filled with the theme's surface colour, no border in any state, the given inner spacing
// (none by default).
void noBorderInputDecoration(QTextEdit* field, int padding = 0);
// An SVG of the knowledge package's assets (fileAssetSvg: of the file browser's) `width` wide
// at its own proportions, for a screen of the pixel ratio, tinted when a colour is given.
QPixmap assetSvg(const QString& path, std::optional<QColor> color = std::nullopt, int width = 20, qreal devicePixelRatio = 1);
QPixmap fileAssetSvg(const QString& path, std::optional<QColor> color = std::nullopt, int width = 20, qreal devicePixelRatio = 1);

}  // namespace iw::knowledge_base
