#pragma once
// The readers note each page they show in the recent-files list of the app database, without
// waiting for the write. Without a database (no user signed in) nothing is noted.

#include <QString>

namespace iw::document {

void recordRecentPage(const QString& path, int page);

}  // namespace iw::document
