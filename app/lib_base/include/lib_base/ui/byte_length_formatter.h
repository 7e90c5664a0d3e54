#pragma once
// Keeps a name within a limit counted in UTF-8 bytes (or in UTF-16 code units), together
// with a fixed suffix that belongs to the name but is not edited (a file's extension). After
// each edit a text over the limit is cut back to its longest start that fits, never leaving
// half of a surrogate pair at its end.

#include <QString>
#include <QStringView>

class QLineEdit;

namespace iw::ui {

enum class ByteMeasure { Utf8Bytes, Utf16Units };

// A field's value: its text and selection (start == end: a caret).
struct TextEditValue {
    QString text;
    qsizetype selectionStart = 0;
    qsizetype selectionEnd = 0;

    bool operator==(const TextEditValue&) const = default;
};

class ByteLengthFormatter {
public:
    explicit ByteLengthFormatter(qsizetype maxBytes, QString suffix = {}, ByteMeasure measure = ByteMeasure::Utf8Bytes);

    // The value the field takes after an edit: the new value when it fits, else its text cut
    // to fit with the caret at the end. The old value is not used. Writes one debug line.
    TextEditValue formatEditUpdate(const TextEditValue& oldValue, const TextEditValue& newValue) const;

    // The text without a broken surrogate at its end (at most one code unit dropped).
    static QString cleanTrailingChars(const QString& text);

    // UTF-8 bytes, counted by code point: 1 to 4 for a scalar value, 3 for a lone surrogate
    // (its U+FFFD replacement); or the number of UTF-16 code units.
    static qsizetype measure(QStringView text, ByteMeasure measure);

private:
    // textSize: the text's measure, known by the caller.
    QString truncateToMaxBytes(const QString& text, qsizetype textSize, qsizetype limit) const;

    qsizetype maxBytes_;
    QString suffix_;
    ByteMeasure measure_;
};

// Applies the formatter to every edit of the field (typing, pasting, setText); after a cut
// the caret stands at the end. The field owns what this installs.
void attachByteLengthFormatter(QLineEdit* field, const ByteLengthFormatter& formatter);

}  // namespace iw::ui
