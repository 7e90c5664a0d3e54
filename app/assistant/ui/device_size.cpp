/*
 * Keeps number, description and name of each size in one table, from which the three public
 * functions read.
 */
#include "assistant/ui/device_size.h"

namespace iw::assistant {
namespace {

struct Member {
    double value;
    const char* description;
    const char* name;
};

const Member& member(DeviceSize size) {
    // The order must follow the enumerators of DeviceSize, because the enumerator's value is the
    // index and it is not range-checked.
    static const Member members[] = {
        {1404, "kestrel设备的宽1404", "kestrelWidth"},
        {1872, "kestrel设备的高1872", "kestrelHeight"},
        {1920, "osprey设备的宽1920", "ospreyWidth"},
        {2560, "osprey设备的高2560", "ospreyHeight"},
    };
    return members[static_cast<int>(size)];
}

}  // namespace

double deviceSizeValue(DeviceSize size) { return member(size).value; }

QString deviceSizeDescription(DeviceSize size) { return QString::fromUtf8(member(size).description); }

QString deviceSizeText(DeviceSize size) { return QStringLiteral("DeviceSize.") + QLatin1String(member(size).name); }

}  // namespace iw::assistant
