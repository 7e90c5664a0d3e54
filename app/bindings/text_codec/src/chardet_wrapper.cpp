#include "text_codec_binding/chardet_wrapper.h"

#include "text_codec_binding/simple.h"
#include "text_codec_binding/text_codec_errors.h"

namespace text_codec {

QVariantMap ChardetWrapper::chosenEncoding(const EncodingDetectionInfo& info) {
    QString encoding = info.confidence > 0.8 ? info.encoding : QStringLiteral("utf-8");
    if (info.language.toLower() == QLatin1String("chinese") && info.encoding.toUpper() == QLatin1String("GB2312"))
        encoding = QStringLiteral("GB18030");
    return {{QStringLiteral("encoding"), encoding}, {QStringLiteral("confidence"), info.confidence}};
}

QCoro::Task<QVariantMap> ChardetWrapper::detectEncoding(QByteArray bytes) {
    co_return chosenEncoding(simple::detectEncodingOnly(bytes));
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
