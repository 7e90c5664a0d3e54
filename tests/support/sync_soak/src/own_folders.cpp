/*
 * Gives the process its own XDG folders below home and Qt's offscreen platform; call it before the
 * application object is made.
 */
#include "sync_soak/own_folders.h"

#include <cstdlib>

namespace iw::test::soak {

void useOwnFolders(const QTemporaryDir& home) {
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        setenv(variable, (home.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower()).toUtf8().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace iw::test::soak
