#pragma once
// Charset detection and decoding for imported text files, with the application's fallbacks: a
// guess the detector is not sure of becomes UTF-8, and Chinese GB2312 is read as GB18030.

#include "text_codec_binding/encoding_detection_info.h"
#include "text_codec_binding/stream_decoder.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

namespace text_codec {

class ChardetWrapper {
public:
    // {"encoding": QString, "confidence": double}; the library's error passes unchanged. The
    // detection runs on a worker thread (a whole file is handed over), the caller's thread keeps
    // running its events; the answer comes back to the caller's thread.
    static QCoro::Task<QVariantMap> detectEncoding(QByteArray bytes);
    // The answer detectEncoding gives for a detection result.
    static QVariantMap chosenEncoding(const EncodingDetectionInfo& info);
    // Throws TextCodecDecodeError "使用编码 <encoding> 解码失败: <error>" on any failure.
    static QCoro::Task<QString> decodeWithSpecificEncoding(QByteArray bytes, QString encoding);
    // The same decoding for a text read in blocks, with the same error texts.
    static StreamDecoder openStreamDecoder(const QString& encoding) { return StreamDecoder::forEncoding(encoding); }
};

}  // namespace text_codec
