#include "document/doc/pdf/pdf_binding.h"

#include "document/doc/pdf/dialog/catalog_dialog.h"
#include "document/doc/pdf/dialog/password_dialog.h"
#include "document/doc/pdf/pdf_logic.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/stand_in_dialog.h"

namespace iw::document {
namespace {

// Shows a named stand-in over the context until the real dialog is built.
QCoro::Task<> showStandIn(QWidget* context, QString name) {
    if (!context) co_return;
    co_await ui::showDialog(context, new ui::StandInDialog(std::move(name), {}), ui::Dismissible::Yes);
}

class ExportStandIn final : public ExportLauncher {
public:
    void showExport(PDFLogic&, QWidget* context) override {
        startDetached(showStandIn(context, QStringLiteral("ExportDialog")));
    }
};

}  // namespace

void PDFBinding::dependencies() const {
    DependencyRegistry::instance().lazyPut<PDFLogic>([] {
        return std::make_shared<PDFLogic>(ReaderSeams{.passwordPrompt = std::make_shared<PasswordDialogPrompt>(),
                                                      .catalogDialog = std::make_shared<pdf::CatalogDialog>(),
                                                      .exportLauncher = std::make_shared<ExportStandIn>()});
    });
}

}  // namespace iw::document
