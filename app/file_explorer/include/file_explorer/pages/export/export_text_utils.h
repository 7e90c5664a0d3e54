#pragma once
// The texts of the export: page ranges typed by the user (the document package's reader), and
// file names shortened for messages.

#include "document/doc/utils/export_string.h"

#include <QString>

namespace iw::file_explorer {

using document::utils::exportStringToList;

// A name of more than 50 characters as its first 23, "..." and its last 23; shorter names as
// they are.
QString ellipsizeFileName(const QString& name);

}  // namespace iw::file_explorer
