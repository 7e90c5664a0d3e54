#pragma once
// The part of a camera picture that the window showed: the picture cut in its centre to the
// window's aspect, stored beside it.

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace iw::knowledge_base {

// The centred crop of the picture with the window's aspect (whole pixels, rounded down).
QRect windowCrop(const QSize& picture, const QSize& window);

// Where the crop of the picture goes: its file name's first ".jpg" turned into "_screen.jpg"
// (only the file name: a folder named "shots.jpg.d" stays as it is); a file name without
// ".jpg" gives the picture's own path, so the crop replaces it.
QString screenPathOf(const QString& picturePath);

// Decodes the picture, crops it to the window and writes the crop as a JPEG of quality 100 to
// screenPathOf the picture; the crop's path, or none when a step failed. Blocks: run it on a
// worker.
std::optional<QString> cropToWindow(const QString& picturePath, const QSize& window);

}  // namespace iw::knowledge_base
