#pragma once
// Photos of text that the text-recognition tests paint themselves: black DejaVu Sans lines at
// 48 px on white, the first baseline 110 from the top, 90 apart, 60 from the left edge.

#include <QSize>
#include <QString>
#include <QStringList>

namespace iw::test {

// Writes the picture to the path (its format from the suffix); false when it cannot be written.
bool savePaintedLines(const QString& path, QSize size, const QStringList& lines);

}  // namespace iw::test
