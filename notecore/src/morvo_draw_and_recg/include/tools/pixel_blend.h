#pragma once
// The composite of one BGRA pixel over another, shared by the compositing functions and the
// palettes that lay pictures over 8-bit layers, so both give the same bytes.

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// mix() of two pixels' eight channels in 16-bit lanes: foreground (alpha lanes already 255),
// background and each pixel's alpha in all four of its lanes. Every intermediate value stays
// below 65536, so the lanes give mix()'s integers exactly.
inline __m128i mixLanes(__m128i foreground, __m128i background, __m128i alpha) {
    const __m128i n = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(foreground, alpha),
                      _mm_mullo_epi16(background, _mm_sub_epi16(_mm_set1_epi16(255), alpha))),
        _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n, _mm_set1_epi16(1)), _mm_srli_epi16(n, 8)), 8);
}

// Each pixel's alpha lane copied into its four lanes.
inline __m128i alphaLanes(__m128i pixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

// pixel() of four neighbouring pixels, the same bytes. mix() already gives the background at
// alpha 0 and the foreground at 255, so one branch-free formula serves every pixel: the colour
// channels mixed by the foreground's alpha, the alpha channel by mixing 255 with the
// background's. out may be either operand.
#if defined(__SSE2__)
inline __m128i fourPixels(__m128i foreground, __m128i background) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_or_si128(foreground, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    const __m128i low = mixLanes(_mm_unpacklo_epi8(opaque, zero), _mm_unpacklo_epi8(background, zero),
                                 alphaLanes(_mm_unpacklo_epi8(foreground, zero)));
    const __m128i high = mixLanes(_mm_unpackhi_epi8(opaque, zero), _mm_unpackhi_epi8(background, zero),
                                  alphaLanes(_mm_unpackhi_epi8(foreground, zero)));
    return _mm_packus_epi16(low, high);
}
#endif

// The same over pixels in memory.
inline void fourPixels(const unsigned char* fg, const unsigned char* bg, unsigned char* out) {
#if defined(__SSE2__)
    const __m128i foreground = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fg));
    const __m128i background = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bg));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), fourPixels(foreground, background));
#else
    for (int offset = 0; offset < 16; offset += 4) pixel(fg + offset, bg + offset, out + offset);
#endif
}

// pixel() over count pixels, four at a time.
inline void pixels(const unsigned char* fg, const unsigned char* bg, unsigned char* out, int count) {
    const unsigned char* const end = fg + 4 * static_cast<std::ptrdiff_t>(count);
    for (; end - fg >= 16; fg += 16, bg += 16, out += 16) fourPixels(fg, bg, out);
    for (; fg != end; fg += 4, bg += 4, out += 4) pixel(fg, bg, out);
}

}  // namespace notecore::blend
