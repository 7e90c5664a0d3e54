#pragma once
// The last upgrade step, from 20230015 to the current version. The two layouts hold the same
// blocks, keys and records; a current file must also end in the "tail" word, and only a current
// file gets the full check. So the step copies the file into its sibling, gives the copy the
// current version and, where it lacks one, the tail, checks it at the current version and
// renames it over the file. Blocks, ids and HORIZONTAL_CHECK stay.

#include <string>

namespace notecore {

enum class FileKind { Note = 0, Mark = 1 };

// 0; 35 the file (or its backup at bakPath) fails the check at 20230015, or the copy fails the
// check at the current version; 30 or 36 the file cannot be bound or locked, or a stale sibling
// not removed; 1 the sibling cannot be created; 17 a read failed; 18 a write failed; 33 the
// sibling could not be flushed, synced or closed; 37 it could not replace the file. Until the
// rename the file is untouched.
int updateNoteAndMark16(std::string path, std::string bakPath, FileKind kind);

}  // namespace notecore
