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

#ifdef __cplusplus
extern "C" {
#endif

/* Exports are declared here as NOTECORE_API functions. */

#ifdef __cplusplus
}
#endif

#endif /* NOTECORE_NOTECORE_H */
