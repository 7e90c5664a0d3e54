#include "lib_base/ui/dialog_presenter.h"

#include "dialog_outcome.h"
#include "lib_base/translation.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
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

// The text of the first label with text in the item, in layout order; a scrolling area holds
// content, never a heading.
QString labelTextIn(QLayoutItem* item) {
    if (QWidget* widget = item->widget()) {
        if (qobject_cast<QAbstractScrollArea*>(widget)) return {};
        if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
        for (const QLabel* label : widget->findChildren<QLabel*>())
            if (!label->text().isEmpty()) return label->text();
        return {};
    }
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            const QString text = labelTextIn(layout->itemAt(i));
            if (!text.isEmpty()) return text;
        }
    }
    return {};
}

// The dialog's own heading: the text of the label at its top (its layout's first item, a label
// or a title row holding one), empty when its top holds none.
QString headingOf(const QDialog* dialog) {
    QLayout* layout = dialog->layout();
    if (!layout) return {};
    for (int i = 0; i < layout->count(); ++i) {
        if (layout->itemAt(i)->spacerItem()) continue;
        return labelTextIn(layout->itemAt(i));
    }
    return {};
}

}  // namespace

QCoro::Task<std::optional<bool>> showDialog(QWidget* parent, QDialog* dialog, Dismissible dismissible) {
    dialog->setParent(parent, windowFlagsOf(dialog->windowFlags(), dismissible));
    // The title bar says what the dialog is, never the program's file name: its title, else its
    // own heading, else "Prompt".
    if (dialog->windowTitle().isEmpty()) {
        const QString heading = headingOf(dialog);
        dialog->setWindowTitle(heading.isEmpty() ? tr(QStringLiteral("assistant_alert_title_hint")) : heading);
    }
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
