#pragma once
// Whether a user is signed in, asked of the registered AuthService; signed out while none is
// registered yet.

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"

namespace iw::shell {

inline bool isLogin() {
    auto& registry = DependencyRegistry::instance();
    return registry.isRegistered<AuthService>() && registry.find<AuthService>()->isLogin();
}

}  // namespace iw::shell
