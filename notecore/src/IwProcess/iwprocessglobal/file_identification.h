#pragma once
// What a note or mark file is: its type word and format version, read from its header. Each
// reader opens and closes the file itself and gives an empty text on any failure (a failed
// close included), after logging it.

#include <string>

namespace notecore {

// The version of a file of the current format: at least 28 bytes, type word "note" or "mark".
std::string readFileTypeAndVersion(const char* path);
// The version behind a "note" or "mark" type word; no size check. Empty without a message when
// the file cannot be opened.
std::string readFileVersion(const char* path);
// The first 4 bytes as text, whatever they are.
std::string readFileTypeWord(const char* path);
// The first 20 bytes as text, where files of the format before this one keep their version.
std::string readVersionAtStart(const char* path);

// Whether readFileTypeAndVersion gives one of the versions this library knows.
bool isKnownVersionFile(const char* path);

}  // namespace notecore
