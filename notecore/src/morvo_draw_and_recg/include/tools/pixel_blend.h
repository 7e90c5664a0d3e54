#pragma once
// The composite of one BGRA pixel over another, shared by the compositing functions and the
// palettes that lay pictures over 8-bit layers, so both give the same bytes.

#include <cstring>

namespace notecore::blend {

// round(fg * a + bg * (1 - a)) with a = alpha / 255, in integers: the exact value is
// n / 255 for n = fg * alpha + bg * (255 - alpha), whose fraction is never one half, so adding
// 127 and dividing by 255 (done as a multiply and shifts, exact for every n below 65536) gives
// the nearest integer. No clamp is needed: the result never passes 255.
inline unsigned char mix(unsigned foreground, unsigned background, unsigned alpha) {
    const unsigned n = foreground * alpha + background * (255 - alpha) + 127;
    return static_cast<unsigned char>((n + 1 + (n >> 8)) >> 8);
}

// Colour mixed by the foreground's alpha, alpha as if the foreground were opaque white over
// the background's. out may be either operand.
inline void pixel(const unsigned char* fg, const unsigned char* bg, unsigned char* out) {
    const unsigned alpha = fg[3];
    if (alpha == 0) {
        if (out != bg) std::memcpy(out, bg, 4);
        return;
    }
    if (alpha == 255) {
        if (out != fg) std::memcpy(out, fg, 3);
        out[3] = 255;
        return;
    }
    for (int channel = 0; channel < 3; ++channel) out[channel] = mix(fg[channel], bg[channel], alpha);
    out[3] = mix(255, bg[3], alpha);
}

}  // namespace notecore::blend
