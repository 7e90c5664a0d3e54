#pragma once
// The welcome page's controller, registered while the welcome page shows (the adapter dialog
// asks for it). When it is ready it records that the welcome was offered ("initWelcome").

#include "lib_base/dependency_registry.h"

namespace iw::shell {

class SplashLogic final : public Lifecycle {
public:
    void onReady() override;
};

}  // namespace iw::shell
