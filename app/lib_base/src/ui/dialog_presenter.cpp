#include "lib_base/ui/dialog_presenter.h"

#include "dialog_outcome.h"
#include "lib_base/translation.h"

#include <QKeyEvent>
#include <qcoro/qcorosignal.h>

namespace iw::ui {
namespace {

class EscapeBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }
};

// A framed modal dialog's window: a title and, when it may be dismissed, a close button; never
// the minimise and maximise buttons a window manager offers a plain window. A frameless dialog
// draws its own surface and keeps its flags.
Qt::WindowFlags windowFlagsOf(Qt::WindowFlags flags, Dismissible dismissible) {
    if (flags & Qt::FramelessWindowHint) return flags | Qt::Dialog;
    Qt::WindowFlags framed = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dismissible == Dismissible::Yes) framed |= Qt::WindowCloseButtonHint;
    return framed;
}

}  // namespace

QCoro::Task<std::optional<bool>> showDialog(QWidget* parent, QDialog* dialog, Dismissible dismissible) {
    dialog->setParent(parent, windowFlagsOf(dialog->windowFlags(), dismissible));
    // The title bar says what the dialog is, never the program's file name.
    if (dialog->windowTitle().isEmpty()) dialog->setWindowTitle(tr(QStringLiteral("assistant_alert_title_hint")));
    if (dismissible == Dismissible::No) dialog->installEventFilter(new EscapeBlocker(dialog));
    QPointer<QDialog> guard(dialog);
    DialogOutcome outcome(dialog);
    dialog->open();
    const std::optional<bool> result = co_await qCoro(&outcome, &DialogOutcome::settled);
    if (guard) guard->deleteLater();
    co_return result;
}

void closeDialog(QDialog* dialog, std::optional<bool> result) {
    dialog->done(dialogCodeOf(result));
}

}  // namespace iw::ui
