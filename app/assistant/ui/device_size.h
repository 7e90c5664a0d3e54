#pragma once
// The page sizes in pixels of the two tablet models: kestrel 1404 × 1872, osprey 1920 × 2560.

#include <QString>

namespace iw::assistant {

enum class DeviceSize { kestrelWidth, kestrelHeight, ospreyWidth, ospreyHeight };

double deviceSizeValue(DeviceSize size);
// The member's description, as "kestrel设备的宽1404".
QString deviceSizeDescription(DeviceSize size);
// "DeviceSize.kestrelWidth" and so on.
QString deviceSizeText(DeviceSize size);

}  // namespace iw::assistant
