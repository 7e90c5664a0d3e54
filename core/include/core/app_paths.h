#pragma once
// Folders of the application module.

#include <QString>

namespace iw {

// The application-support folder: <XDG_DATA_HOME>/inkwarden/inkwarden_tandro (not created here).
QString applicationSupportDir();
// The "log" folder under the application-support folder.
QString logDir();

}  // namespace iw
