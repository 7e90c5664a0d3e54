/*
 * Connects folder selection and sync directory changes to the callback registry used by
 * FileOpenServiceFactory. A pick goes from the dialog to the validating service and then back as a
 * path, or as nothing. The picker and the change flow are passed in, so other implementations can
 * replace the system dialog.
 */
#include <plugin_note/common/sync_directory_callbacks.h>

#include <lib_base/dependency_registry.h>
#include <lib_base/file_open_service_factory.h>
#include <lib_base/sync_directory/sync_directory_service.h>
#include <lib_base/translation.h>
#include <lib_base/ui/toast_util.h>

#include <QFileDialog>

namespace iw::note {

FolderPicker systemFolderPicker() {
    return []() -> QCoro::Task<std::optional<QString>> {
        const QString folder = QFileDialog::getExistingDirectory(nullptr);
        // Qt returns an empty string when the dialog is cancelled; it becomes nullopt here, so no
        // empty path reaches validation.
        if (folder.isEmpty()) co_return std::nullopt;
        co_return folder;
    };
}

QCoro::Task<std::optional<QString>> pickSyncDirectoryCallback(FolderPicker picker) {
    QCoro::Task<std::optional<QString>> picking = picker();
    const std::optional<QString> chosen = co_await std::move(picking);
    // Cancelling ends quietly, without validation or a toast.
    if (!chosen) co_return std::nullopt;
    const auto service = DependencyRegistry::instance().find<SyncDirectoryService>();
    QCoro::Task<SyncDirectoryValidationResult> validating = service->validateSelection(*chosen);
    const SyncDirectoryValidationResult result = co_await std::move(validating);
    // A path supplied by the service takes precedence over the one chosen in the dialog.
    if (result.isValid) co_return result.path.value_or(*chosen);
    // An absent and an empty message both fall back to the general translated text, so the toast
    // has something to say.
    const QString message = result.message && !result.message->isEmpty()
                                ? *result.message
                                : tr(QStringLiteral("assistant_sync_directory_error_unavailable"));
    ui::toast_util::showToast(message);
    // The caller sees the same result as for a cancelled dialog; the toast is what tells a
    // rejection apart.
    co_return std::nullopt;
}

QCoro::Task<bool> changeSyncDirCallback(SyncDirectoryChangeFlow flow) {
    QCoro::Task<bool> changing = flow();
    const bool changed = co_await std::move(changing);
    co_return changed;
}

void registerSyncDirectoryCallbacks(FolderPicker picker, SyncDirectoryChangeFlow flow) {
    auto& factory = FileOpenServiceFactory::instance();
    // The captured picker is copied into the called coroutine before the first suspension, so the
    // wait does not depend on this closure. The name is the key under which the callback is looked
    // up.
    factory.registerCallback(QStringLiteral("pickSyncDirectory"), [picker]() -> QCoro::Task<QVariant> {
        const std::optional<QString> folder = co_await pickSyncDirectoryCallback(picker);
        // No folder is reported as an invalid QVariant, which callers can tell from a string.
        if (!folder) co_return QVariant();
        co_return QVariant(*folder);
    });
    factory.registerCallback(QStringLiteral("changeSyncDir"), [flow]() -> QCoro::Task<QVariant> {
        const bool changed = co_await changeSyncDirCallback(flow);
        co_return QVariant(changed);
    });
}

}  // namespace iw::note
