/*
 * Decodes HZ through ICU's converter, which turns the whole text into UTF-16 before it is appended
 * to the output as UTF-8. A callback keeps the conversion going over unreadable sequences, while
 * failures of ICU itself are thrown as std::runtime_error.
 */
#include "decode/decoders.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace text_codec::decode {
namespace {

// One U+FFFD for each sequence the converter cannot read.
void writeReplacement(const void*, UConverterToUnicodeArgs* arguments, const char*, int32_t,
                      UConverterCallbackReason reason, UErrorCode* status) {
    // For the remaining reasons the status has to be cleared, or ICU would stop the conversion at
    // this sequence.
    if (reason > UCNV_IRREGULAR) return;  // reset, close and clone carry no input
    *status = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(arguments, &replacement, 1, 0, status);
}

struct CloseConverter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

std::size_t decodeHz(Input bytes, Output& out, End end) {
    if (end == End::More) return 0;  // the shift state spans the text: read at the end
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, CloseConverter> converter(ucnv_open("HZ", &status));
    // Must precede the conversion: ICU's default callback would choose the substitute itself.
    if (U_SUCCESS(status))
        ucnv_setToUCallBack(converter.get(), writeReplacement, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("HZ converter unavailable: ") + u_errorName(status));
    const icu::UnicodeString text(reinterpret_cast<const char*>(bytes.data()), std::int32_t(bytes.size()),
                                  converter.get(), status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("HZ conversion failed: ") + u_errorName(status));
    // Appends to the text already there, bypassing Output::emit.
    text.toUTF8String(out.text());
    return bytes.size();
}

}  // namespace text_codec::decode
