#pragma once
// Replaces a file's content safely: the bytes go to "<path>.update", which is flushed, synced
// and renamed over the file, and the folder is synced. A failure leaves the file as it was.

#include <QByteArray>
#include <QString>

namespace iw::prefs {

// Returns the reason of a failure, or an empty text when the file holds the bytes.
QString replaceFile(const QString& path, const QByteArray& bytes);

}  // namespace iw::prefs
