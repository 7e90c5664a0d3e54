#pragma once
// Small text helpers of the to-do package.

#include <QString>

namespace iw::calendar {

// The text whose UTF-8 bytes the Base64 (RFC 4648) text holds. Throws IwError when the text is
// no Base64.
QString base64Decode(const QString& text);

}  // namespace iw::calendar
