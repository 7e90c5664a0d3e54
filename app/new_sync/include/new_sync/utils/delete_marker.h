#pragma once
// The delete marker that the move ordering writes into a server id or a path it gives up on:
// the former text t, "_delete_", and the MD5 of t in lower-case hex, taken over t's UTF-16
// code units one byte each (the low 8 bits; for ASCII text the MD5 of its bytes).

#include <QString>

namespace iw::file_sync {

QString withDeleteMarker(const QString& text);
// Splitting at "_delete_" gives exactly two pieces and the second is the first's marker hash.
bool carriesDeleteMarker(const QString& text);

}  // namespace iw::file_sync
