#include "services/app_meta_service.h"

#include "lib_base/app_meta.h"
#include "package_info.h"

#include <QCoreApplication>

namespace iw::shell {

QCoro::Task<> AppMetaService::start() {
    const BuildPackageInfo package;
    AppMeta::init(package.buildNumber());
    // The package information the pages read (the About page's version).
    QCoreApplication::setApplicationVersion(package.version());
    co_return;
}

}  // namespace iw::shell
