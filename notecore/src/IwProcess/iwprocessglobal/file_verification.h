#pragma once
// Whether a note or mark file can be trusted: its type word and version, then its container:
// the footer offset at the end, the footer, and the length word of every block the footer
// names, each block lying wholly inside the file. Each check opens and closes the file itself
// and logs the step that failed.

#include <string_view>

namespace notecore {

// The check against the current version. A file of an older version passes at once, without
// any structural check (warning "file need update."): the upgrade decides on such files. A
// newer version fails ("app need update"). A current file must also end with the "tail" word.
bool verifyNoteFileUseful(const char* path);

// The structural check of a file that must carry exactly version; the "tail" word itself is not
// examined, only the footer offset after it.
bool verifyFileUsefulWithVersion(const char* path, std::string_view version);

// A file sound at its own version and not newer than the library: verifyFileUsefulWithVersion
// at the version readFileVersion gives, then verifyNoteFileUseful. This is the check to use
// before trusting a file of any version as a copy.
bool verifyFileUseful(const char* path);

}  // namespace notecore
