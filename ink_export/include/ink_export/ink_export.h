/*
 * ink_export: the handwriting export library of Inkwarden Tandro. It turns the strokes of a
 * handwritten page (the note-file library's GetTrailsList) into the handwriting recognition
 * engine's JIIX text.
 *
 * Conventions of every export of this header:
 * - Instances: myscriptInit hands out an instance as an opaque 64-bit value, also when its
 *   set-up failed; pass it back unchanged and release it with freeMyScript. 0 is no instance.
 *   Calling order for one instance: myscriptInit, createEditor, then exportTxt any number of
 *   times; to change the language setLang, createPackage, createEditor, in this order.
 * - An export that lacks what it needs (no engine, editor or package after a failed step)
 *   writes an error text and does nothing; exportTxt and exportFullTxt then give "".
 * - Texts in: NUL-terminated UTF-8, paths too. Texts out (exportTxt, exportFullTxt) are
 *   malloc'd, never null, and released with freeExportTxt.
 * - Output: fixed texts on standard error, without line ends, flushed after each.
 * - Threads: one instance is used by one thread at a time; instances of different threads
 *   never meet. The first instance sets the process's locale to "C.UTF-8".
 * - Errors: nothing is thrown across this interface.
 */
#ifndef INK_EXPORT_INK_EXPORT_H
#define INK_EXPORT_INK_EXPORT_H

#define INK_EXPORT_API __attribute__((visibility("default")))

#include "notecore/notecore.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

INK_EXPORT_API int64_t myscriptInit(const char* configFolder, const char* tempFolder, const char* packagePath,
                                    const char* lang, float scaleX, float scaleY);
INK_EXPORT_API void createEditor(float scaleX, float scaleY, int64_t instance);
INK_EXPORT_API void createPackage(const char* packagePath, int64_t instance);
INK_EXPORT_API void setLang(const char* lang, int64_t instance);
INK_EXPORT_API char* exportTxt(GetTrailsList trails, int64_t instance);
/* A one-call instance: init, an editor at the scale 0.0845 on both axes, the export. */
INK_EXPORT_API char* exportFullTxt(const char* configFolder, const char* tempFolder, const char* packagePath,
                                   const char* lang, GetTrailsList trails);
INK_EXPORT_API void freeExportTxt(char* text);
INK_EXPORT_API void freeMyScript(int64_t instance);
INK_EXPORT_API intptr_t sum(intptr_t a, intptr_t b);
/* Waits 5000 ms on the calling thread first. */
INK_EXPORT_API intptr_t sum_long_running(intptr_t a, intptr_t b);

#ifdef __cplusplus
}
#endif

#endif
