#pragma once
// What a path names, for the decisions that must not act on a link, a folder or a second name
// of the same file: the upgrade check moves and removes backups by path.

namespace notecore {

// Whether the path itself names a regular file; a symbolic link (to anything), a folder or a
// device does not count.
bool wfileIsRegularFile(const char* path);

// Whether the two paths name one file (same device and inode, links followed). False when
// either cannot be looked up.
bool wfileIsSameFile(const char* first, const char* second);

}  // namespace notecore
