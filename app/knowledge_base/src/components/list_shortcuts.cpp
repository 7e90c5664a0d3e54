/*
 * Wraps a list widget in a focusable container and turns key presses into ListIntent values for a
 * callback. listIntentOf does the mapping, and keyPressEvent passes on four of the seven intents.
 * The event filter and showEvent pull the focus to the wrapper, because the key presses must
 * arrive here and not at the child.
 */
#include "knowledge_base/components/list_shortcuts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace iw::knowledge_base {

std::optional<ListIntent> listIntentOf(const QKeyEvent& event) {
    // Enter on the numeric keypad carries KeypadModifier, so without this mask it would fail the
    // NoModifier test below.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    if (modifiers == Qt::NoModifier) {
        if (key == Qt::Key_Escape) return ListIntent::cancelSelectAll;
        if (key == Qt::Key_Delete) return ListIntent::deleteItem;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return ListIntent::enterItem;
    }
    if (modifiers == Qt::ControlModifier) {
        if (key == Qt::Key_A) return ListIntent::selectAll;
        if (key == Qt::Key_N) return ListIntent::createNewItem;
        if (key == Qt::Key_V) return ListIntent::pasteItem;
        if (key == Qt::Key_X) return ListIntent::cutItem;
    }
    return std::nullopt;
}

ListShortcuts::ListShortcuts(QWidget* child, std::function<void(ListIntent)> onIntent, QWidget* parent)
    : QWidget(parent), child_(child), onIntent_(std::move(onIntent)) {
    setObjectName(QStringLiteral("listShortcuts"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child_);
    child_->installEventFilter(this);
}

bool ListShortcuts::eventFilter(QObject* watched, QEvent* event) {
    // Presses anywhere inside take the focus back (children below the child pass theirs up).
    if (event->type() == QEvent::MouseButtonPress) setFocus(Qt::MouseFocusReason);
    // The press is observed, not consumed, so the child still handles it.
    return QWidget::eventFilter(watched, event);
}

void ListShortcuts::keyPressEvent(QKeyEvent* event) {
    const std::optional<ListIntent> intent = listIntentOf(*event);
    // New, paste and cut are recognised by listIntentOf but not bound here; ignoring them lets the
    // press travel on to the parent widget.
    const bool bound = intent && (*intent == ListIntent::selectAll || *intent == ListIntent::cancelSelectAll ||
                                  *intent == ListIntent::deleteItem || *intent == ListIntent::enterItem);
    if (!bound) {
        event->ignore();
        return;
    }
    event->accept();
    // Repeats of a held key are accepted but not reported, so holding Delete yields one
    // deleteItem.
    if (!event->isAutoRepeat()) onIntent_(*intent);
}

void ListShortcuts::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

}  // namespace iw::knowledge_base
