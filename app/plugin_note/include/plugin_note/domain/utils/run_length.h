#pragma once
// PDF's RunLengthDecode coding: a length byte 0-127 copies the next 1-128 bytes as they are, 129-255
// repeats the next byte 2-128 times, 128 ends the data. Cheap to write, and pages of flat
// colour shrink to a few bytes a row.

#include <QByteArray>

namespace iw::note {

constexpr char runLengthEnd = static_cast<char>(128);

// Appends the coded bytes (without the end mark).
void appendRunLength(QByteArray& out, const unsigned char* bytes, qsizetype size);

}  // namespace iw::note
