#pragma once
// A Qt rectangle (origin and size) as a Rect of edges.

#include "host_core/window_placement.h"

#include <QRect>

namespace iw::host {

inline Rect rectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()}; }

}  // namespace iw::host
