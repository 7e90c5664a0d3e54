#pragma once
// What the soak's parts share of its record paths ("Note\a\b.txt") and files: a path's last
// name, its cloud path, the mark in the names of conflict copies, and the big files' size.

#include "new_sync/net/cloud_path_mapping.h"

#include <QString>

#include <string>

namespace iw::test::soak {

inline const QString conflictMark = QStringLiteral("_CONFLICT_");
// Big enough that the upload sends it in several parts.
inline constexpr qint64 bigSize = 17LL * 1024 * 1024;

inline QString nameOf(const QString& path) { return path.section(QLatin1Char('\\'), -1); }
inline std::string cloudPathOf(const QString& path) { return file_sync::cloud_paths::platformPath2CloudPath(path).toStdString(); }

}  // namespace iw::test::soak
