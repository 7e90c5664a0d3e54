#pragma once
// The feedback's packing worker: one short-lived job per zip that gets a copy of what to pack
// and answers the zip's path, or none when it could not make it. Each zip lies in a folder of
// its own ("zip_cache…", owner only) under the system temporary folder; the caller removes that
// folder once the zip is uploaded or the submission failed (removeZipCache).

#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

namespace iw::file_explorer::feedback {

struct ZipTask {
    // Files, each a top-level entry under its base name made unique ("x(1).txt"); or, with
    // folder set instead, the regular files below it as "log/<relative path>" (links not followed).
    QStringList files;
    QString text;    // the message file, packed under its own name beside the files
    QString folder;
    QString prefix;  // "4" for the feedback zip, "3" for the log zip
    QString feedbackId;
};

// Runs the task on a worker; the zip is "<prefix><feedbackId>_<yyyyMMddHHmmss>.zip".
QFuture<std::optional<QString>> zipIsolateEntry(ZipTask task);
// Removes the zip's "zip_cache…" folder with what it holds.
void removeZipCache(const QString& zipPath);

}  // namespace iw::file_explorer::feedback
