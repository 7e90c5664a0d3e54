#pragma once
// Creates the current user's app database and registers it as permanent: it survives the
// registry's clean-up of page-bound entries and is only swapped when the user changes.

#include "inkwarden_tandro/startup_services.h"

namespace iw::db {
struct DatabaseSettings;
}

namespace iw::shell {

class AppDatabaseService final : public IStartupService {
public:
    QCoro::Task<> start() override;
};

// The database settings of this installation: the configured passphrase and the sync root.
db::DatabaseSettings appDatabaseSettings();

}  // namespace iw::shell
