/*
 * Turns a plain left or right arrow key press into a page action and runs its callback. The result
 * of handle() tells the caller whether the key was used, so a false return leaves the event for
 * others.
 */
#include "document/doc/pdf/doc_controller.h"

#include "lib_base/alog.h"

namespace iw::document {

std::optional<DocIntent> docIntentOf(const QKeyEvent& event) {
    constexpr Qt::KeyboardModifiers held =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift+Left, for example, yields no intent. The keypad flag is not in the mask.
    if (event.modifiers() & held) return std::nullopt;
    if (event.key() == Qt::Key_Left) return DocIntent::PrevPageIntent;
    if (event.key() == Qt::Key_Right) return DocIntent::NextPageIntent;
    return std::nullopt;
}

void DocController::invoke() const {
    ALog(QStringLiteral("DOCAction invoke() ") + name_);
    callback_();
}

bool DocActions::handle(const QKeyEvent& event) const {
    const std::optional<DocIntent> intent = docIntentOf(event);
    if (!intent) return false;
    (*intent == DocIntent::PrevPageIntent ? prevPageAction : nextPageAction).invoke();
    return true;
}

}  // namespace iw::document
