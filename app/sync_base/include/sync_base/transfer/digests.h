#pragma once
// The digests the syncs' transfers name and check files by.

#include <QString>

#include <optional>

namespace iw::sync_base {

// The MD5 of a text taken over its UTF-16 code units, each unit giving one byte: its low 8 bits.
// The temporary names of both syncs are made from it, so it must stay this form. 32 lower-case
// hex digits.
QString md5OfCodeUnitLowBytes(const QString& text);

// Blocking (run it on a worker): the MD5 of a file's bytes read as a stream, 32 lower-case hex
// digits; "" when no regular file is there, none when it cannot be read.
std::optional<QString> fileMd5(const QString& path);

}  // namespace iw::sync_base
