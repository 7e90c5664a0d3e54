#include "lib_base/ui/dialog_presenter.h"

#include "dialog_outcome.h"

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

}  // namespace

QCoro::Task<std::optional<bool>> showDialog(QWidget* parent, QDialog* dialog, Dismissible dismissible) {
    dialog->setParent(parent, dialog->windowFlags() | Qt::Dialog);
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
