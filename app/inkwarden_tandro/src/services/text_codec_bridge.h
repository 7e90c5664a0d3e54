#pragma once
// The text codec library, loaded through its binding at start-up.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class TextCodecBridge final : public ITextCodecBridge {
public:
    QCoro::Task<> init() override;
};

}  // namespace iw::shell
