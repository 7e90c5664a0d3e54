#pragma once
// The program's version and build number, fixed when it is built.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class BuildPackageInfo final : public IPackageInfo {
public:
    QString version() const override { return QStringLiteral(IW_VERSION); }
    QString buildNumber() const override { return QStringLiteral(IW_BUILD_NUMBER); }
};

}  // namespace iw::shell
