#pragma once
// An SVG drawn square at the pixel size and filled with one colour where it draws (icons in
// the theme's on-primary or icon colour).

#include <QColor>
#include <QImage>
#include <QString>

namespace iw::ui {

QImage tintedSvg(const QString& file, int size, const QColor& colour);

}  // namespace iw::ui
