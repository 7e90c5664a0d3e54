#include "knowledge_base/components/stand_in_dialogs.h"

#include "lib_base/guarded_context.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/stand_in_dialog.h"

namespace iw::knowledge_base {
namespace {

// Drops the dialog's answer, leaving a task without a result to start detached.
QCoro::Task<> awaitShown(QCoro::Task<std::optional<bool>> shown) { co_await std::move(shown); }

}  // namespace

void showStandInDialog(QWidget* parent, const QString& name, const QVariantMap& values) {
    startDetached(awaitShown(ui::showDialog(parent, new ui::StandInDialog(name, values), ui::Dismissible::No)));
}

}  // namespace iw::knowledge_base
