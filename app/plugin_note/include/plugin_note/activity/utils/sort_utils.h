#pragma once
// The order of the catalog's keywords: texts that start with a digit, a Latin letter or one of
// "[\]^_`" (engReg) or with one of the listed punctuation marks (specialReg) come first; within
// each group texts compare by their short pinyin (each Han character replaced by the first
// letter of its pinyin), lower-cased, by UTF-16 code units. A text holding a line break is in
// no leading group.

#include <QRegularExpression>
#include <QString>

namespace iw::plugin_note::sort_utils {

const QRegularExpression& engReg();
const QRegularExpression& specialReg();

// True when the whole text matches engReg or specialReg.
bool isLeading(const QString& text);
// Each Han character replaced by the first letter of its pinyin; other characters unchanged.
QString shortPinyin(const QString& text);
// Negative, zero or positive, for std::stable_sort.
int compareKeyword(const QString& a, const QString& b);

}  // namespace iw::plugin_note::sort_utils
