#include "services/app_meta_service.h"

#include "lib_base/app_meta.h"
#include "package_info.h"

namespace iw::shell {

QCoro::Task<> AppMetaService::start() {
    AppMeta::init(BuildPackageInfo().buildNumber());
    co_return;
}

}  // namespace iw::shell
