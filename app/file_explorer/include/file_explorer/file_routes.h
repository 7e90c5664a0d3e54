#pragma once
// The file browser's and the document readers' route table, in its order, and the route that
// opens a file in a secondary window.

#include "lib_base/routing/route_entry.h"

#include <QVariantMap>

#include <optional>

namespace iw::file_explorer {

routing::RouteTable fileExplorerPages();
// "/feedback", the file browser's feedback page, which start-up appends to the assistant's table.
routing::RouteEntry feedbackRoute();

// The route of the file at the path for a secondary window, by its kind (file_kinds.h): a note "/noteMainView" with
// notePath, noteRootPath, myscriptPath, windowsId (0 when none) and pageNum when the map has
// "page"; an image "/imageView" with path and windowsId; a PDF "/doc_pdfView" with path,
// windowsId and lastPageCache when the map has "page"; anything else "/fileViewPage" with path.
// Every value is percent-encoded.
QString getOpenFileRoute(const QString& path, const QVariantMap& arguments, std::optional<int> windowId);

}  // namespace iw::file_explorer
