#pragma once
// The one way files are rewritten: the bytes go to "<path>.update" (created exclusively; a
// sibling left by a process that died mid-write is replaced), which is flushed and fsynced, then
// renamed over the path, and the folder is fsynced so the rename survives a crash. A failure at
// any step removes the sibling and leaves the file at the path as it was.

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/types.h>

namespace iw {

// Runs after the sibling is complete and before the rename; returning false stops the write
// (test seams fail a write there). An exception thrown by it passes on, the sibling removed.
using BeforeRename = std::function<bool()>;

// Returns the reason of a failure, or an empty text when the path holds the bytes.
QString replaceFileDurably(const QString& path, const QByteArray& bytes, const BeforeRename& beforeRename = {},
                           mode_t mode = 0600);

// The finishing steps of the same rule for a file written elsewhere (a download streamed to a
// sibling): the file at from is fsynced, renamed over to, and the folder fsynced. Both paths
// must lie in one folder. On a failure to is unchanged and from is left for the caller.
QString moveFileDurably(const QString& from, const QString& to);

}  // namespace iw
