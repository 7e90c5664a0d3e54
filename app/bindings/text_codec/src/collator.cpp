/*
 * Owns one collator handle of the library and frees it once, by dispose() or the destructor. A
 * move hands the duty to free to the new object and leaves the old one disposed. Comparing,
 * building keys and testing digits all throw on a disposed object before the library is reached.
 */
#include "text_codec_binding/collator.h"

#include "text_codec_binding/simple.h"
#include "text_codec_binding/text_codec_errors.h"

namespace text_codec {

Collator Collator::forLocale(const QString& localeTag) { return Collator(simple::createCollator(localeTag)); }

Collator::Collator(Collator&& other) noexcept : handle_(other.handle_), disposed_(other.disposed_) {
    other.disposed_ = true;  // the handle moved: only this one frees it
}

Collator::~Collator() {
    try {
        dispose();
    } catch (...) {
        // The library is gone or broken; there is nothing left to free.
    }
}

void Collator::checkLive() const {
    if (disposed_) throw TextCodecStateError(std::string("Collator already disposed"));
}

int Collator::compare(const QString& a, const QString& b) const {
    checkLive();
    return simple::compareStrings(a, b, handle_);
}

QByteArray Collator::sortKey(const QString& text) const {
    checkLive();
    return simple::collationKey(text, handle_);
}

bool Collator::isDigits(int codePoint) const {
    checkLive();
    return simple::isDigit(codePoint) && !simple::isLetter(codePoint);
}

void Collator::dispose() {
    if (disposed_) return;
    // Set before the library call, so that a free that throws is not repeated by the destructor.
    disposed_ = true;
    simple::freeCollator(handle_);
}

}  // namespace text_codec
