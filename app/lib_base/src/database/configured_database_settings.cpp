#include "lib_base/database/app_database.h"

#include "lib_base/app_config.h"
#include "lib_base/local_paths.h"

namespace iw::db {

DatabaseSettings configuredDatabaseSettings() {
    return DatabaseSettings{AppConfig::text("database.passphrase"), [] { return util::getLocalPath(); }};
}

}  // namespace iw::db
