/*
 * Builds the messages of two response errors; the raw bytes are shown in hex, 01 02 as "01 02",
 * before being moved into the member.
 */
#include "text_codec_binding/text_codec_errors.h"

namespace text_codec {

TextCodecRawResponseError::TextCodecRawResponseError(QByteArray response)
    : IwError(QStringLiteral("text codec error without a text: ") + QString::fromLatin1(response.toHex(' '))),
      response_(std::move(response)) {}

TextCodecUnsupportedActionError::TextCodecUnsupportedActionError(int action)
    : IwError(QStringLiteral("text codec answered an unsupported action: %1").arg(action)) {}

}  // namespace text_codec
