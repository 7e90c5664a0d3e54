/*
 * Builds the program's data and log paths under Qt's generic per-user data location; it creates
 * neither folder.
 */
#include "core/app_paths.h"

#include <QStandardPaths>

namespace iw {

QString applicationSupportDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/inkwarden/inkwarden_tandro");
}

QString logDir() { return applicationSupportDir() + QStringLiteral("/log"); }

}  // namespace iw
