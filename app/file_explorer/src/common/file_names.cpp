/*
 * Judges, cleans and numbers file names. Length counts in UTF-8 bytes against kMaxNameBytes, and
 * cuts fall on the base so that the number and extension survive where they fit.
 * getIllegalFileNameMsg tells why a name is refused, sanitizeFileName rewrites a name instead, and
 * numberedName builds the candidates for a free one.
 */
#include "file_explorer/file_names.h"

#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"

#include <QStringList>

namespace iw::file_explorer {
namespace {

const QString kRefused = QStringLiteral("\\/:*?\"<>|");

bool isReserved(const QString& name) {
    static const QStringList reserved = [] {
        QStringList names{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
        for (int n = 1; n <= 9; ++n) names << QStringLiteral("COM%1").arg(n) << QStringLiteral("LPT%1").arg(n);
        return names;
    }();
    return reserved.contains(name.toUpper());
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The text cut from its end, one code unit at a time, until it fits; no broken pair left.
QString fitted(QString text, int maxBytes) {
    while (!text.isEmpty() && getBytes(text) > maxBytes) text.chop(1);
    return ui::ByteLengthFormatter::cleanTrailingChars(text);
}

}  // namespace

// The last dot splits and stays with the extension: "a.tar.gz" gives "a.tar" and ".gz". A dot in
// first place doesn't count, so ".mark" is all base.
std::pair<QString, QString> splitExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

int getBytes(const QString& text) { return static_cast<int>(text.toUtf8().size()); }

bool isValidWindowsFilename(const QString& name) {
    if (isReserved(name)) return false;
    return name.isEmpty() || (!isBlank(name.front()) && !isBlank(name.back()));
}

// The first rule broken picks the message; none means the name is accepted. Emptiness goes first
// because isValidWindowsFilename lets an empty name pass.
std::optional<QString> getIllegalFileNameMsg(const QString& name) {
    if (name.isEmpty()) return iw::tr(QStringLiteral("file_explorer_file_name_not_null_hint"));
    if (name.startsWith(u'.')) return iw::tr(QStringLiteral("file_explorer_file_name_illegal_prefix"));
    if (getBytes(name) > kMaxNameBytes)
        return iw::trArgs(QStringLiteral("file_explorer_file_name_too_long_hint"), {QString::number(kMaxNameBytes)});
    if (!isValidWindowsFilename(name)) return iw::trArgs(QStringLiteral("file_explorer_file_name_illegal_characters"), {name});
    if (name.endsWith(u'.')) return iw::tr(QStringLiteral("file_explorer_file_name_illegal_suffix"));
    for (QChar c : name) {
        if (c.isNull() || kRefused.contains(c))
            return iw::trArgs(QStringLiteral("file_explorer_file_name_illegal_characters"), {kRefused});
    }
    return std::nullopt;
}

QString sanitizeFileName(const QString& name) {
    QString clean = name.trimmed();
    for (QChar& c : clean)
        if (kRefused.contains(c)) c = u'_';
    // The front goes before the end, so a name of dots alone, "..", ends as "_" and not as
    // nothing.
    if (clean.startsWith(u'.')) clean[0] = u'_';
    while (clean.endsWith(u'.')) clean.chop(1);
    if (getBytes(clean) > kMaxNameBytes) {
        auto [base, extension] = splitExtension(clean);
        // An extension that fills the limit leaves the base no room; it then comes out empty and
        // kUnnamed takes its place.
        base = fitted(base, kMaxNameBytes - getBytes(extension));
        clean = fitted(base.isEmpty() ? kUnnamed + extension : base + extension, kMaxNameBytes);
        if (clean.isEmpty()) clean = kUnnamed;
    }
    // This waits until the trailing dots are gone, since "con." turns into the reserved "con" only
    // then and must end as "con_".
    if (isReserved(clean)) clean += u'_';
    return clean.isEmpty() ? kUnnamed : clean;
}

QString numberedName(const QString& name, std::optional<int> index) {
    if (!index) return name;
    auto [base, extension] = splitExtension(name);
    const QString number = u'(' + QString::number(*index) + u')';
    // The number's bytes are set aside before the base is cut. Were the number cut away from a
    // long name, freeNameNow would get the same taken name for one index after another.
    // "photo.jpg" with 2 gives "photo(2).jpg".
    base = fitted(base, kMaxNameBytes - getBytes(number + extension));
    const QString candidate = fitted((base.isEmpty() ? kUnnamed : base) + number + extension, kMaxNameBytes);
    return candidate.isEmpty() ? kUnnamed + number + extension : candidate;
}

bool fileHidden(const QString& path) {
    static const QStringList hiddenEndings{QStringLiteral(".vsk-shm"), QStringLiteral(".vsk-wal"), QStringLiteral(".mark"),
                                           QStringLiteral(".vsk-journal"), QStringLiteral(".sys"), QStringLiteral(".lnk")};
    const QString name = path.mid(path.lastIndexOf(u'/') + 1).toLower();
    if (name.startsWith(u'.')) return true;
    for (const QString& ending : hiddenEndings)
        if (name.endsWith(ending)) return true;
    return false;
}

}  // namespace iw::file_explorer
