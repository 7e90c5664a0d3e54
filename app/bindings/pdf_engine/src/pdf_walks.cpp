/*
 * Decides a line's reading direction from the bidi classes that the calling thread's library gives
 * its characters.
 */
#include "pdf_engine_binding/pdf_walks.h"

#include "pdf_engine_binding/pdf_engine_bindings.h"

namespace pdf_engine {

int StextCharView::bidi() const {
    const int bidiClass = iw::PdfEngineBindings::forThread().getCharBidiClass(ch_->c);
    return bidiClass == 3 || bidiClass == 4 ? 1 : 0;  // R, AL
}

int lineDirection(StextLineView line) {
    auto& bindings = iw::PdfEngineBindings::forThread();
    int direction = 0;
    for (StextCharView ch = line.first_char(); !ch.isNull(); ch = ch.next()) {
        if (ch.c() <= 0) continue;
        // bidi() is 1 for classes 3 and 4, so one such character overrides whatever direction the
        // earlier ones gave.
        if (ch.bidi() % 2 == 1) return -1;
        direction = bindings.stextDirectionFromBidiClass(bindings.getCharBidiClass(ch.c()), direction);
    }
    return direction;
}

}  // namespace pdf_engine
