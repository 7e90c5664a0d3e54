#pragma once
// Sizes the readers lay their pages out with.

#include "document/doc/data/device_size.h"

#include <QSizeF>

#include <functional>

namespace iw::document::utils {

// The tablet page that bounds a reader's page box: 1920 wide for the osprey (device 5), 1404
// otherwise, and 2560 high for both.
QSizeF getSystemSize(int deviceType = kKestrelDevice);

// The logical size of the main window (zero without one), or what a test installed.
QSizeF getWindowSize();
// Test seam: getWindowSize answers from the source from now on (empty: the window again).
void setWindowSizeSource(std::function<QSizeF()> source);

}  // namespace iw::document::utils
