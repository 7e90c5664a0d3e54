/*
 * Derives and checks the names that sync gives to files: conflict copies, temporary downloads and
 * the .mark files that sit beside documents. New names are built from the base name alone and put
 * back in the same folder through the active record path rules. Conflict and temporary names both
 * end in trimFileNameToFitLength(), so a long original still gives a name within the byte limit.
 * hasIllegalCharacters() is the gate for names and reports through exceptions.
 */
#include "new_sync/utils/sync_names.h"

#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_paths.h"

#include "core/clock.h"
#include "lib_base/alog.h"
#include "lib_base/translation.h"

#include <QDateTime>
#include <QRegularExpression>

#include <array>

namespace iw::file_sync {
namespace {

// Counted in UTF-8 bytes, not characters: 100 characters of three bytes each are already too long.
constexpr int maxNameBytes = 254;
const QString ellipsis = QStringLiteral("...");
const QString conflictMarker = QStringLiteral("_CONFLICT_");
const QString markSuffix = QStringLiteral(".mark");

constexpr std::array<const char*, 22> reservedNames{"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                                    "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                                    "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// Expects upper-case text, as the compare is exact; callers convert first.
bool isReserved(const QString& upper) {
    for (const char* reserved : reservedNames)
        if (upper == QLatin1String(reserved)) return true;
    return false;
}

// The clock counts microseconds, hence the division. The format always gives 17 digits
// (4+2+2+2+2+2+3), the number that oldMarker in generateNewName() looks for; change both together.
QString localStamp() {
    const auto micros = clock().now().time_since_epoch().count();
    return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::LocalTime).toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

// The last `level` dot-separated endings with their dots; "" when the name has no dot past its
// first character.
QString extensionOf(const QString& name, int level) {
    qsizetype start = name.size();
    qsizetype found = -1;
    for (int i = 0; i < level; ++i) {
        // Each round looks left of the dot found before: at level 2, a.pdf.mark gives .mark and
        // then .pdf.mark. The start > 0 test matters for an empty name, where Qt would read -1 as
        // a search from the last character.
        const qsizetype dot = start > 0 ? name.lastIndexOf(u'.', start - 1) : -1;
        // A dot at index 0 belongs to the name, so .profile has no extension.
        if (dot <= 0) break;
        found = dot;
        start = dot;
    }
    return found < 0 ? QString() : name.mid(found);
}

bool isMarkOfDocument(const QString& name) {
    const QString lower = name.toLower();
    for (const QString& extension : hasMarkFiles())
        if (lower.endsWith(extension + markSuffix)) return true;
    return false;
}

int utf8Length(char32_t codePoint) {
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    if (codePoint < 0x10000) return 3;
    return 4;
}

// The code points of a text with their UTF-8 lengths.
struct CodePoint {
    qsizetype offset;  // in UTF-16 units
    qsizetype units;
    int bytes;
};

std::vector<CodePoint> codePoints(const QString& text) {
    std::vector<CodePoint> points;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is kept as one point of two units and four bytes, so that trimming
        // cannot cut it in half.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t value = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        // A lone surrogate becomes U+FFFD in UTF-8: three bytes.
        const int bytes = text[i].isSurrogate() && !pair ? 3 : utf8Length(value);
        points.push_back({i, pair ? 2 : 1, bytes});
        i += pair ? 2 : 1;
    }
    return points;
}

[[noreturn]] void illegal(const QString& message, const QString& path) {
    throw SyncException(ErrorCode::ILLEGAL_CHARACTERS, path, message);
}

}  // namespace

std::optional<QString> getMarkByPdf(const std::optional<QString>& path) {
    if (!path) return std::nullopt;
    const QString lower = path->toLower();
    for (const QString& extension : hasMarkFiles())
        if (lower.endsWith(extension)) return *path + markSuffix;
    return std::nullopt;
}

// Only the exact lower-case .mark is removed; what remains is not checked to be a document.
std::optional<QString> getPdfByMark(const std::optional<QString>& path) {
    if (!path || !path->endsWith(markSuffix)) return std::nullopt;
    return path->chopped(markSuffix.size());
}

QString generateNewPath(bool isFile, const QString& path) {
    ALog(QStringLiteral(" generateNewPath() isFile ") + (isFile ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(" path ") + path,
         ALogMode::error);
    // The root folders keep their path, so a conflict does not rename them; callers must expect to
    // get the same path back.
    if (!isFile && isRootSelectedDir(path)) return path;
    const RecordPathRules& rules = recordPathRules();
    return rules.join(rules.dirname(path), generateNewName(rules.basename(path)));
}

QString generateNewName(const QString& name) {
    ALog(QStringLiteral(" generateNewName() name ") + name, ALogMode::warning);
    const QString stamp = localStamp();
    // The mark of a document keeps both endings, so a.pdf.mark becomes a_CONFLICT_<stamp>.pdf.mark
    // and still pairs with a document of that name.
    const QString extension = extensionOf(name, isMarkOfDocument(name) ? 2 : 1);
    ALog(QStringLiteral(" generateNewName() extension ") + extension, ALogMode::error);
    QString base = name.chopped(extension.size());
    static const QRegularExpression oldMarker(QStringLiteral("_CONFLICT_\\d{17}$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = oldMarker.match(base);
    if (match.hasMatch()) {
        ALog("replace");
        // An earlier marker at the end of the base is replaced, not added to, so a file in
        // conflict again and again does not grow longer each time.
        base = base.left(match.capturedStart()) + conflictMarker + stamp;
    } else {
        ALog("new");
        base += conflictMarker + stamp;
    }
    ALog(QStringLiteral(" generateNewName() baseName ") + base, ALogMode::error);
    return trimFileNameToFitLength(base + extension);
}

// Keeps the start and the end of a name that is too long and puts three dots between them, so its
// extension normally survives. Names within the limit come back unchanged.
QString trimFileNameToFitLength(const QString& name) {
    const std::vector<CodePoint> points = codePoints(name);
    int total = 0;
    for (const CodePoint& point : points) total += point.bytes;
    if (total <= maxNameBytes) return name;

    // (254 - 3) / 2 gives 125 bytes for each side, so the result has at most 253. With three-byte
    // characters 41 fit on a side, 123 bytes, as a 42nd would make 126.
    const int partLength = (maxNameBytes - static_cast<int>(ellipsis.size())) / 2;
    qsizetype headEnd = 0;
    for (int bytes = 0; const CodePoint& point : points) {
        if (bytes + point.bytes > partLength) break;
        bytes += point.bytes;
        headEnd = point.offset + point.units;
    }
    qsizetype tailStart = name.size();
    // The same count from the end backwards. The two parts cannot overlap: together they hold at
    // most 250 bytes of a name that has more than 254.
    for (int bytes = 0; const CodePoint& point : std::vector<CodePoint>(points.rbegin(), points.rend())) {
        if (bytes + point.bytes > partLength) break;
        bytes += point.bytes;
        tailStart = point.offset;
    }
    const QString head = name.left(headEnd);
    const QString tail = name.mid(tailStart);
    ALog(QStringLiteral("trimFileNameToFitLength : firstPart ") + head + QStringLiteral(" secondPart ") + tail +
         QStringLiteral(" partLength:") + QString::number(partLength));
    return head + ellipsis + tail;
}

// The temporary file stays in the target's folder. Trimming keeps the start of the name, so the
// .tmp_ prefix survives, and by it isEditorLockOrTempPath() leaves the file out of sync.
QString generateTempPath(const QString& path) {
    const RecordPathRules& rules = recordPathRules();
    return rules.join(rules.dirname(path), trimFileNameToFitLength(QStringLiteral(".tmp_") + rules.basename(path)));
}

bool checkFileNameLength(const QString& name) { return name.toUtf8().size() <= maxNameBytes; }

bool isValidWindowsFilename(const QString& name) {
    if (isReserved(name.toUpper())) return false;
    if (name.startsWith(u' ') || name.startsWith(u'\t')) return false;
    return !(name.endsWith(u' ') || name.endsWith(u'\t') || name.endsWith(u'.'));
}

// Returns false for a name that may be used and throws ILLEGAL_CHARACTERS for the others; it does
// not return true. The order of the checks decides which message the user sees.
bool hasIllegalCharacters(const QString& name, const QString& path) {
    if (name.isEmpty()) illegal(tr(QStringLiteral("file_explorer_sync_file_name_not_empty")), path);
    // Comes before the check for a final dot, which these two names would also fail with a less
    // fitting message.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        illegal(tr(QStringLiteral("file_explorer_sync_file_name_can_not_be")), path);
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*") + QChar(u'\0');
    // The message lists the nine visible characters; the NUL character is refused too.
    for (const QChar c : name)
        if (forbidden.contains(c))
            illegal(trArgs(QStringLiteral("file_explorer_file_name_illegal_characters"), {QStringLiteral("\\/:*?\"<>|")}), path);
    if (name.endsWith(u'.')) illegal(tr(QStringLiteral("file_explorer_file_name_illegal_suffix")), path);
    // Names that pass here are done. The checks below only find out which rule failed, to choose
    // the message.
    if (isValidWindowsFilename(name)) return false;
    const QString base = name.chopped(extensionOf(name, 1).size());
    if (isReserved(base.toUpper())) illegal(tr(QStringLiteral("file_explorer_sync_file_name_windows_reserve")), path);
    if (name.startsWith(u' ') || name.startsWith(u'\t'))
        illegal(tr(QStringLiteral("file_explorer_sync_file_name_windows_prefix_illegal")), path);
    // What is left is a space or tab at the end, since a final dot was refused above. illegal()
    // does not return, so no return value is needed here.
    illegal(tr(QStringLiteral("file_explorer_sync_file_name_windows_suffix_illegal")), path);
}

}  // namespace iw::file_sync
