#pragma once
// The picture under the pointer while several items are dragged: a rounded box with their number.

#include <QPixmap>

namespace iw::ui {

QPixmap dragCountPicture(int count, int cornerRadius = 7);

}  // namespace iw::ui
