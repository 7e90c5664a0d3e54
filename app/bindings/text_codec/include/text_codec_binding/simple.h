#pragma once
// The text codec's operations as plain synchronous functions. Each throws TextCodecStateError
// until TextCodecLib::init has completed, and a library error as TextCodecLibraryError whose
// what() is the library's text. Collators are made with primary strength, numeric ordering and
// punctuation ignored.

#include "text_codec_binding/encoding_detection_info.h"
#include "text_codec/value_codec.hpp"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace text_codec::simple {

std::uint64_t createCollator(const QString& localeTag);
int compareStrings(const QString& left, const QString& right, std::uint64_t handle);
// The collator's sort key of the text: keys compare byte by byte as compareStrings compares texts.
QByteArray collationKey(const QString& text, std::uint64_t handle);
void freeCollator(std::uint64_t handle);
bool isDigit(int codePoint);
bool isLetter(int codePoint);
EncodingDetectionInfo detectEncodingOnly(const QByteArray& bytes);
// The library's detection record as the binding answers it.
EncodingDetectionInfo detectionInfo(const wire::DetectionRecord& record);
QString decodeWithEncoding(const QByteArray& bytes, const QString& label);
// A stream decoder's handle, its blocks (the text of their complete characters) and its release.
std::uint64_t createStreamDecoder(const QString& label);
QString decodeStreamBlock(std::uint64_t handle, const QByteArray& block, bool last);
void freeStreamDecoder(std::uint64_t handle);

}  // namespace text_codec::simple
