#pragma once
// File steps whose failure must stop the caller: each throws DatabaseSetupError naming the
// path, or IwError for writeFileDurably.

#include <QByteArray>
#include <QString>

#include <functional>

namespace iw::db {

void removeFileOrThrow(const QString& path);
// Flushes the file's data to disk.
void syncFileOrThrow(const QString& path);
// Renames over `to` and syncs the folder, so the rename survives a crash.
void renameOrThrow(const QString& from, const QString& to);
// Writes the bytes to a sibling file, syncs it and renames it over `path`: a failure leaves an
// earlier file at `path` as it was.
void writeFileDurably(const QString& path, const QByteArray& bytes);

// Test seam for writeFileDurably: called with the target path before the sibling is renamed
// over it; an exception thrown here fails the write.
void setDurableWriteProbeForTests(std::function<void(const QString& path)> probe);

}  // namespace iw::db
