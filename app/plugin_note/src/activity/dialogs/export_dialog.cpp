/*
 * Lets the user choose an export format and, for PNG, a size, then passes the choice and the page
 * numbers to the export controller. Format and size are observables: a change in either rebuilds
 * the rows, so what is shown follows those two values. ExportDialog::show wraps this in a task
 * with an optional bool.
 */
#include <plugin_note/activity/dialogs/export_dialog.h>

#include <lib_base/auth_service.h>
#include <lib_base/dependency_registry.h>
#include <lib_base/guarded_context.h>
#include <lib_base/translation.h>
#include <lib_base/ui/dialog_presenter.h>

#include <QVBoxLayout>

namespace iw::plugin_note {
namespace {

bool signedIn() {
    auto& registry = DependencyRegistry::instance();
    return registry.isRegistered<AuthService>() && registry.find<AuthService>()->isLogin();
}

}  // namespace

WindowsExportDialog::WindowsExportDialog(std::shared_ptr<WindowsExportController> controller, QList<int> pageList, QWidget* parent)
    : QDialog(parent), controller_(std::move(controller)), pageList_(std::move(pageList)) {
    setObjectName(QStringLiteral("windowsExportDialog"));
    const export_panel::PanelLayout panel = export_panel::framePanel(this, iw::tr(QStringLiteral("txt_Export_settings")));
    // Must be set before rebuild() runs at the end, which empties and refills this layout. The
    // buttons go into the outer column and so survive each rebuild.
    rows_ = panel.content;
    panel.column->addSpacing(16);
    panel.column->addWidget(export_panel::actions([this] { ui::closeDialog(this, false); }, [this] { confirm(); }));

    connect(format_.notifier(), &ui::ObservableNotifier::changed, this, &WindowsExportDialog::rebuild);
    connect(pngType_.notifier(), &ui::ObservableNotifier::changed, this, &WindowsExportDialog::rebuild);
    rebuild();
}

// Does not close the dialog itself; the controller receives it as an argument and the export runs
// detached.
void WindowsExportDialog::confirm() {
    startDetached(controller_->exportPages(this, pageList_, format(), pngType()));
}

void WindowsExportDialog::rebuild() {
    export_panel::clear(rows_);
    // clear() has scheduled the old rows for deletion, so the pointers kept to them must go too.
    formatRows_.clear();
    sizeRows_.clear();

    struct Choice {
        QString text;
        int value;
    };
    QList<Choice> formats{{QStringLiteral("PNG"), formatPng}, {QStringLiteral("PDF"), formatPdf}};
    // Checked on each rebuild, so TXT appears or vanishes with the login state at that moment.
    if (signedIn()) formats.append({QStringLiteral("TXT"), formatTxt});
    rows_->addWidget(export_panel::caption(iw::tr(QStringLiteral("txt_share_format"))));
    for (const Choice& choice : formats) {
        QWidget* entry = export_panel::choiceRow(choice.text, choice.value == format(), [this, value = choice.value] { tapFormat(value); });
        formatRows_.append(entry);
        rows_->addWidget(entry);
    }
    if (format() == formatPng) {
        rows_->addWidget(export_panel::caption(iw::tr(QStringLiteral("txt_size"))));
        const QList<Choice> sizes{{iw::tr(QStringLiteral("txt__100")), 1}, {iw::tr(QStringLiteral("txt__200")), 2},
                                  {iw::tr(QStringLiteral("txt__400")), 4}};
        for (const Choice& choice : sizes) {
            QWidget* entry = export_panel::choiceRow(choice.text, choice.value == pngType(), [this, value = choice.value] { tapSize(value); });
            sizeRows_.append(entry);
            rows_->addWidget(entry);
        }
    }
    // The size section comes and goes with the format, so the height has to be fitted again.
    adjustSize();
}

QCoro::Task<std::optional<bool>> ExportDialog::show(QWidget* context) const {
    auto* dialog = new WindowsExportDialog(WindowsExportController::get(), pageList_);
    return ui::showDialog(context ? context->window() : nullptr, dialog, ui::Dismissible::No);
}

}  // namespace iw::plugin_note
