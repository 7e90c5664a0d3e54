/*
 * Translates between Qt types and the library API's standard and wire types. Each call fetches the
 * API from the singleton, so before init() it throws a state error. Text goes in as UTF-8 and
 * comes back through fromLibrary; handles pass through as plain numbers that the caller must free.
 */
#include "text_codec_binding/simple.h"

#include "text_codec_binding/text_codec_lib.h"

#include <QStringDecoder>

namespace text_codec::simple {
namespace {

TextCodecLibApi& api() { return TextCodecLib::instance().api(); }

std::string utf8(const QString& text) { return text.toStdString(); }

// The library's UTF-8 as a QString, a leading byte-order mark kept as U+FEFF (a decoded text
// holds exactly what the file held).
QString fromLibrary(const std::string& text) {
    // Without this flag Qt drops a leading mark: EF BB BF 61 must give U+FEFF and then "a", not
    // "a" alone.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
}

}  // namespace

// Numeric order puts File2 before file10, and primary strength ignores case and accents.
std::uint64_t createCollator(const QString& localeTag) { return api().createCollator(utf8(localeTag), true, "primary", true); }

int compareStrings(const QString& left, const QString& right, std::uint64_t handle) {
    return api().compareStrings(handle, utf8(left), utf8(right));
}

QByteArray collationKey(const QString& text, std::uint64_t handle) {
    const wire::Bytes key = api().collationKey(handle, utf8(text));
    // Copies the bytes, since key dies when this function returns.
    return QByteArray(reinterpret_cast<const char*>(key.data()), qsizetype(key.size()));
}

void freeCollator(std::uint64_t handle) { api().freeCollator(handle); }

// The cast wraps a negative value to a large one (-1 becomes 0xFFFFFFFF), so the range check is
// left to the library.
bool isDigit(int codePoint) { return api().isDigit(std::uint32_t(codePoint)); }

bool isLetter(int codePoint) { return api().isLetter(std::uint32_t(codePoint)); }

EncodingDetectionInfo detectEncodingOnly(const QByteArray& bytes) {
    return detectionInfo(api().detectEncodingOnly(bytes.constData(), std::size_t(bytes.size())));
}

// Shared by the direct call above and by ChardetWrapper, which gets its record from a worker.
EncodingDetectionInfo detectionInfo(const wire::DetectionRecord& record) {
    return {fromLibrary(record.encoding), double(record.confidence), fromLibrary(record.language)};
}

QString decodeWithEncoding(const QByteArray& bytes, const QString& label) {
    return fromLibrary(api().decodeWithEncoding(bytes.constData(), std::size_t(bytes.size()), utf8(label)));
}

std::uint64_t createStreamDecoder(const QString& label) { return api().createStreamDecoder(utf8(label)); }

QString decodeStreamBlock(std::uint64_t handle, const QByteArray& block, bool last) {
    return fromLibrary(api().decodeStreamBlock(handle, block.constData(), std::size_t(block.size()), last));
}

void freeStreamDecoder(std::uint64_t handle) { api().freeStreamDecoder(handle); }

}  // namespace text_codec::simple
