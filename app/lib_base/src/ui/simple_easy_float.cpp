/*
 * Keeps one pointer to the toast overlay for the whole process. An overlay hides itself and
 * registers here when it is built, so a newer one takes the place of an older.
 */
#include "lib_base/ui/simple_easy_float.h"

namespace iw::ui {

SimpleEasyFloat& SimpleEasyFloat::instance() {
    static SimpleEasyFloat service;
    return service;
}

void SimpleEasyFloat::setEntry(SimpleEasyToastOverlay* entry) { entry_ = entry; }

SimpleEasyToastOverlay* SimpleEasyFloat::entry() const { return entry_; }

QCoro::Task<> SimpleEasyFloat::dismissFloatWidget() { co_return; }

SimpleEasyToastOverlay::SimpleEasyToastOverlay(QWidget* window) : QWidget(window) {
    hide();
    SimpleEasyFloat::instance().setEntry(this);
}

}  // namespace iw::ui
