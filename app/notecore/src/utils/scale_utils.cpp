/*
 * Picks the scale factor for a device; unlisted numbers get 0.112.
 */
#include "note_ffi/utils/scale_utils.h"

namespace iw {

double ScaleUtils::getScaleX(int device) {
    switch (device) {
    case 2:
    case 4:
    case 5:
        return 0.0845;
    default:
        return 0.112;
    }
}

}  // namespace iw
