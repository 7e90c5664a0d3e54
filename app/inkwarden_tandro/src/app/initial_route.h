#pragma once
// The route a window starts with.
// - Main window (the process's arguments): none gives "/"; a first argument is a file to open,
//   "/?path=" + the path percent-encoded (the home controller opens it once home is up).
// - Secondary window (its JSON text): empty gives "/"; an object whose "business" is
//   "file_open" gives the file's route for that window (getOpenFileRoute with "path", "page",
//   "noteRootPath", "myscriptPath"); any other "business" gives "/". A text that is not a JSON
//   object throws RouteArgumentError.

#include "core/iw_error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace iw::shell {

class RouteArgumentError : public IwError {
public:
    using IwError::IwError;
};

QString _getFileOpenRoute(const QStringList& arguments);
QString _getFileOpenRoute(const QString& argumentJson, std::optional<int> windowId);

}  // namespace iw::shell
