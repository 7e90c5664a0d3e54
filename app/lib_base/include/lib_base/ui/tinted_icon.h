#pragma once
// An SVG drawn square at the pixel size and filled with one colour where it draws (icons in
// the theme's on-primary or icon colour).

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace iw::ui {

QImage tintedSvg(const QString& file, int size, const QColor& colour);

// An SVG drawn at a size in device-independent pixels for a screen of that pixel ratio, in its
// own colours or filled with the tint where it draws.
QImage renderSvg(const QString& file, QSize size, qreal devicePixelRatio, std::optional<QColor> tint);

}  // namespace iw::ui
