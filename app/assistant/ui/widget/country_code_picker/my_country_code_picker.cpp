/*
 * Shows the current code on a button and lets a SelectionDialog change it. A click starts the
 * coroutine detached; the choice comes back through the dialog's selected signal, which stores the
 * code and then emits codeChanged. restyle derives text and border from code_ and the enabled
 * state, so it has to run after either changes.
 */
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"

#include "assistant/ui/widget/country_code_picker/selection_dialog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/ui_theme.h"

#include <QEvent>
#include <QPointer>

namespace iw::assistant {

MyCountryCodePicker::MyCountryCodePicker(QString code, QWidget* parent) : QPushButton(parent), code_(std::move(code)) {
    setObjectName(QStringLiteral("countryCodePicker"));
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
    setFixedWidth(84);
    connect(this, &QPushButton::clicked, this, [this] { startDetached(showCountryCodePickerDialog()); });
    restyle();
}

void MyCountryCodePicker::setCode(const QString& code) {
    // Setting the code from outside emits no codeChanged, so a listener may call this without
    // starting a loop.
    if (code == code_) return;
    code_ = code;
    restyle();
}

void MyCountryCodePicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) restyle();
    QPushButton::changeEvent(event);
}

void MyCountryCodePicker::restyle() {
    // Of the 84 pixels, padding and border take 14 and the code at most 52, which leaves 18 for
    // the blank and the arrow.
    setText(fontMetrics().elidedText(QLatin1Char('+') + code_, Qt::ElideRight, 52) + QStringLiteral(" ▾"));
    const QString border = isEnabled() ? ui::uiTheme().primary.name() : QStringLiteral("#1d1d1f");
    setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 7px; background: transparent; padding: 0 6px; }"
                                 "QPushButton:disabled { color: #b0b0b0; }")
                      .arg(border));
}

QCoro::Task<> MyCountryCodePicker::showCountryCodePickerDialog() {
    // A disabled button sends no clicks, but the method is public and can be called directly.
    if (!isEnabled()) co_return;
    QWidget* host = window();
    auto* dialog = new SelectionDialog(pickerCountries());
    dialog->resize(host->width(), static_cast<int>(host->height() * 0.85));
    QPointer<MyCountryCodePicker> self(this);
    connect(dialog, &SelectionDialog::selected, this, [self](const PickerCountry& country) {
        if (!self) return;
        QString code = country.dialCode;
        if (code.startsWith(QLatin1Char('+'))) code.remove(0, 1);
        // Stored before the signal, so listeners already read the new value from code(). Choosing
        // the same code again still emits.
        self->setCode(code);
        emit self->codeChanged(code);
    });
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(host, dialog, ui::Dismissible::Yes);
    // The dialog's own result is dropped, since the choice has already arrived by signal; closing
    // without one leaves code_ as it was.
    co_await std::move(showing);
}

}  // namespace iw::assistant
