#pragma once
// The recogniser's units per page pixel for the tablet model that created a note.

namespace iw {

class ScaleUtils {
public:
    // 0.0845 for the device codes 2, 4 and 5, 0.112 for every other code.
    static double getScaleX(int device);
    static double getScaleY(int device) { return getScaleX(device); }
};

}  // namespace iw
