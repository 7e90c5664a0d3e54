#pragma once
// The MD5 of a text taken over its UTF-16 code units, each unit giving one byte: its low 8 bits.
// The download temporary names and the transfers name files by it, so it must stay this form.

#include <QString>

namespace iw::file_sync {

// 32 lower-case hex digits.
QString md5OfCodeUnitLowBytes(const QString& text);

}  // namespace iw::file_sync
