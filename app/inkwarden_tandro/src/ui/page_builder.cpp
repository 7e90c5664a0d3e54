/*
 * Runs a page factory and turns whatever it throws into a word-wrapped label with the error text,
 * which the caller can show like a page.
 */
#include "ui/page_builder.h"

#include "lib_base/alog.h"
#include "core/iw_error.h"

#include <QLabel>
#include <QUuid>

namespace iw::shell {

QWidget* buildPageGuarded(const PageFactory& factory, const QString& route) {
    try {
        // A null result is passed on as it is; only a throw leads to the error view.
        return factory();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString details = errorText(error);
        ALog(QStringLiteral("page build error hook: ") + route + QStringLiteral(": ") + details, ALogMode::error);
        auto* errorView = new QLabel(details);
        // The random id gives each error view an object name of its own.
        errorView->setObjectName(QStringLiteral("errorView-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        errorView->setWordWrap(true);
        return errorView;
    }
}

}  // namespace iw::shell
