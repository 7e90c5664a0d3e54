/*
 * notecore: the note-file library of Inkwarden Tandro (".note" and ".mark" files).
 *
 * Conventions of every export of this header:
 * - Results: 0 is success; a negative value, or 1 where an export says so, is a failure.
 *   Exports that answer yes/no say which value means which.
 * - Texts: every char pointer, in and out, is a NUL-terminated UTF-8 C string; paths too.
 * - Ownership: an export named create..., load... or new... hands out a record that the caller
 *   releases with the record's own free... function; every record has one. Freeing NULL does
 *   nothing. All other pointers are borrowed for the duration of the call.
 * - Threads: a context is used by one thread at a time; give each thread its own context.
 * - Errors: nothing is thrown across this interface. A failure is logged through the library
 *   log and reported in the result.
 */
#ifndef NOTECORE_NOTECORE_H
#define NOTECORE_NOTECORE_H

#if defined(_WIN32)
#  if defined(NOTECORE_BUILDING_LIBRARY)
#    define NOTECORE_API __declspec(dllexport)
#  else
#    define NOTECORE_API __declspec(dllimport)
#  endif
#else
#  define NOTECORE_API __attribute__((visibility("default")))
#endif

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#  define NOTECORE_STATIC_ASSERT static_assert
#else
#  define NOTECORE_STATIC_ASSERT _Static_assert
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * A raw image: rows top to bottom, each directly after the previous one, addressed with width
 * as the row length. depth is bytes per pixel (1, 3 or 4), or 0 for a 1-bit image that packs
 * eight pixels per byte (least significant bit leftmost; width a multiple of 8). lineBytes is
 * width * depth and is not used for addressing.
 */
typedef struct CIMAGE {
    int16_t width;
    int16_t height;
    int16_t lineBytes;
    unsigned char* p;
    uint8_t depth;
} CIMAGE;

NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, width) == 0, "CIMAGE.width at 0");
NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, height) == 2, "CIMAGE.height at 2");
NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, lineBytes) == 4, "CIMAGE.lineBytes at 4");
/* The layout of 64-bit builds. */
NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, p) == 8, "CIMAGE.p at 8");
NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, depth) == 16, "CIMAGE.depth at 16");
NOTECORE_STATIC_ASSERT(sizeof(CIMAGE) == 24, "CIMAGE is 24 bytes");

/* Exports are declared here as NOTECORE_API functions. */

#ifdef __cplusplus
}
#endif

#endif /* NOTECORE_NOTECORE_H */
