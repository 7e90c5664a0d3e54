#include "file_explorer/note_open_impl.h"

#include "file_explorer/file_routes.h"

#include "lib_base/alog.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QVariantMap>

namespace iw::file_explorer {
namespace {

constexpr int kMainNavigatorId = 0;

}  // namespace

QCoro::Task<> openFile(FileEntity entity, std::optional<int> pageNum) {
    ALog(QStringLiteral("openFile ") + entity.path());
    const QString path = entity.getLocalFile();
    // A cloud file opens through its local copy until downloads run from here.
    if (entity.isCloud() && !fileSystemOps().stat(path, LinkMode::follow).exists()) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("file_explorer_download_file_not_exists")));
        co_return;
    }
    QVariantMap arguments;
    if (pageNum) arguments.insert(QStringLiteral("page"), *pageNum);
    QCoro::Task<QVariant> shown =
        routing::pushRouteForResult(kMainNavigatorId, getOpenFileRoute(path, arguments, std::nullopt));
    co_await std::move(shown);
}

}  // namespace iw::file_explorer
