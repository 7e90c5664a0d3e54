/*
 * Runs the export dialog around a FileExportLogic held in the dependency registry, using the
 * registered one if there is one and otherwise registering a new one. When the dialog has closed,
 * the logic is taken out of the registry and the dialog's answer is returned.
 */
#include "file_explorer/pages/export/file_export_page.h"

#include "file_explorer/pages/export/pc_export_dialog.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/ui/dialog_presenter.h"

namespace iw::file_explorer {

QCoro::Task<std::optional<bool>> FileExportPage::show(QWidget* parent) const {
    auto& registry = DependencyRegistry::instance();
    std::shared_ptr<FileExportLogic> logic = registry.isRegistered<FileExportLogic>() ? registry.find<FileExportLogic>()
                                                                                      : registry.put(FileExportLogic::make());
    // The local shared pointer keeps the logic alive until the dialog is done, even if the
    // registry entry is replaced or removed meanwhile.
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(parent, new PCExportDialog(logic, files_), ui::Dismissible::No);
    std::optional<bool> result = co_await std::move(showing);
    // The controller is removed only when it is still the registered one.
    auto& after = DependencyRegistry::instance();
    if (after.isRegistered<FileExportLogic>() && after.find<FileExportLogic>() == logic) after.remove<FileExportLogic>();
    co_return result;
}

}  // namespace iw::file_explorer
