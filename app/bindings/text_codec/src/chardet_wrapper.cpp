/*
 * Detects the encoding of raw bytes and decodes bytes with a named encoding. Detection runs on a
 * worker thread with entry points resolved beforehand, and chosenEncoding turns its record into
 * the caller's map. A detection error reaches the caller unchanged, while a decoding error is
 * rewrapped with the encoding's name in front.
 */
#include "text_codec_binding/chardet_wrapper.h"

#include "text_codec_binding/simple.h"
#include "text_codec_binding/text_codec_errors.h"
#include "text_codec_binding/text_codec_lib.h"

#include "worker_call.h"

namespace text_codec {

QVariantMap ChardetWrapper::chosenEncoding(const EncodingDetectionInfo& info) {
    // The bound is strict: exactly 0.8 gives utf-8, while 0.8f widened to double lies just above
    // it and keeps the detected name.
    QString encoding = info.confidence > 0.8 ? info.encoding : QStringLiteral("utf-8");
    // This rule ignores the confidence: Chinese GB2312 at 0.3 still becomes GB18030, which is a
    // superset of GB2312.
    if (info.language.toLower() == QLatin1String("chinese") && info.encoding.toUpper() == QLatin1String("GB2312"))
        encoding = QStringLiteral("GB18030");
    return {{QStringLiteral("encoding"), encoding}, {QStringLiteral("confidence"), info.confidence}};
}

QCoro::Task<QVariantMap> ChardetWrapper::detectEncoding(QByteArray bytes) {
    // Looked up here, on the binding's thread; the worker gets plain entry points and the bytes.
    const TextCodecLibApi::SyncEntries entries = TextCodecLib::instance().api().syncEntries();
    auto detection = onWorker([entries, bytes] {
        return TextCodecLibApi::detectEncodingOnly(entries, bytes.constData(), std::size_t(bytes.size()));
    });
    const wire::DetectionRecord record = takeOutcome(co_await detection);
    co_return chosenEncoding(simple::detectionInfo(record));
}

QCoro::Task<QString> ChardetWrapper::decodeWithSpecificEncoding(QByteArray bytes, QString encoding) {
    try {
        co_return simple::decodeWithEncoding(bytes, encoding);
    } catch (const std::exception& error) {
        throw TextCodecDecodeError(QStringLiteral("使用编码 ") + encoding + QStringLiteral(" 解码失败: ") +
                                   QString::fromUtf8(error.what()));
    }
}

}  // namespace text_codec
