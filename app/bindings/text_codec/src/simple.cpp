#include "text_codec_binding/simple.h"

#include "text_codec_binding/text_codec_lib.h"

namespace text_codec::simple {
namespace {

TextCodecLibApi& api() { return TextCodecLib::instance().api(); }

std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace

std::uint64_t createCollator(const QString& localeTag) { return api().createCollator(utf8(localeTag), true, "primary", true); }

int compareStrings(const QString& left, const QString& right, std::uint64_t handle) {
    return api().compareStrings(handle, utf8(left), utf8(right));
}

void freeCollator(std::uint64_t handle) { api().freeCollator(handle); }

bool isDigit(int codePoint) { return api().isDigit(std::uint32_t(codePoint)); }

bool isLetter(int codePoint) { return api().isLetter(std::uint32_t(codePoint)); }

EncodingDetectionInfo detectEncodingOnly(const QByteArray& bytes) {
    const wire::DetectionRecord record = api().detectEncodingOnly(bytes.constData(), std::size_t(bytes.size()));
    return {QString::fromStdString(record.encoding), double(record.confidence), QString::fromStdString(record.language)};
}

QString decodeWithEncoding(const QByteArray& bytes, const QString& label) {
    return QString::fromStdString(api().decodeWithEncoding(bytes.constData(), std::size_t(bytes.size()), utf8(label)));
}

}  // namespace text_codec::simple
