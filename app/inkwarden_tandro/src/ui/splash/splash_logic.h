#pragma once
// The welcome page's controller, registered while the welcome page shows. The welcome page is
// not built yet; the type is what other screens ask the registry about.

#include "lib_base/dependency_registry.h"

namespace iw::shell {

class SplashLogic final : public Lifecycle {};

}  // namespace iw::shell
