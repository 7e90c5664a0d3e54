#pragma once
// The knowledge sync's local handwriting files: one mark folder per user,
// <application support>/<user id or "default">/.mark_file, created when missing at each call so
// that a change of user takes effect with the next one. UI thread only (the user id comes from
// the registered AuthService).

#include "lib_base/console.h"

#include <QString>

#include <optional>

namespace iw::knowledge_base::file_util {

// The signed-in user's mark folder, created with its parents when missing.
QString getKnowledgeMarkTempPath();

// The mark folder joined with the last component (split at "/" and at "\") of a name the cloud
// sent. None, with one log line and nothing created, when that component is no plain file name:
// empty, "." or "..", holding NUL, or longer than 255 bytes in UTF-8.
std::optional<QString> createKnowledgeMarkTempFile(const QString& name, const ConsolePrinter& print = printToStdout);

}  // namespace iw::knowledge_base::file_util
