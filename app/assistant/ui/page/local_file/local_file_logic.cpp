#include "assistant/ui/page/local_file/local_file_logic.h"

#include "assistant/service/work_manager.h"
#include "assistant/ui/page/fold_picker/fold_picker_page.h"
#include "lib_base/alog.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"

#include <QFileInfo>

namespace iw::assistant {
namespace {

QCoro::Task<> recordRecent(QString path, qint64 size) {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (!registry.isRegistered<db::AppDatabase>()) co_return;
    const std::shared_ptr<db::AppDatabase> database = registry.find<db::AppDatabase>();
    try {
        auto recording = database->recentFileDao().addLocalRecent(path, std::nullopt, size);
        co_await std::move(recording);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("recent file not recorded: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
}

}  // namespace

std::optional<QString> LocalFileLogic::initFilePath() {
    const QString path = argumentPath_.value_or(QString());
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo file(path);
    if (!file.isFile()) {
        fileName_ = path;
        return std::nullopt;
    }
    filePath_ = path;
    fileName_ = file.fileName();
    startDetached(recordRecent(path, file.size()));
    return path;
}

void LocalFileLogic::saveFile(QWidget* page) {
    if (!filePath_) return;
    openFoldPicker(page, [path = *filePath_](const std::optional<QString>& folderId) {
        if (!folderId) return;
        startDetached([](QString file, QString folder) -> QCoro::Task<> {
            auto enqueuing = WorkManager::enqueueUploadTask(file, folder);
            co_await std::move(enqueuing);
        }(path, *folderId));
    });
}

}  // namespace iw::assistant
