#pragma once
// The start-up's store services: the sign-in store "users", the settings store "settings"
// (whose opening tidies the log folder) and the tablet-link device store "link_devices", each
// opened and then registered by type.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class AuthStoreService final : public IStartupService {
public:
    QCoro::Task<> start() override;
};

class SettingsStoreService final : public IStartupService {
public:
    QCoro::Task<> start() override;
};

class LinkDeviceStoreService final : public IStartupService {
public:
    QCoro::Task<> start() override;
};

// Signed in means the sign-in store holds a non-empty token.
class AuthSignInState final : public ISignInState {
public:
    bool isLogin() const override;
};

}  // namespace iw::shell
