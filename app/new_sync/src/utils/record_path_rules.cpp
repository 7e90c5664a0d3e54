/*
 * Splits, joins and compares record paths under one active set of rules, which the rest of the
 * program reads through recordPathRules(). The shared methods first pass a path through
 * separated() and then work on backslashes alone. The Windows rules turn slashes into backslashes
 * there and ignore the case of ASCII letters; the Linux rules compare segments as exact text.
 */
#include "new_sync/utils/record_path_rules.h"

#include <QStringTokenizer>

namespace iw::file_sync {
namespace {

const LinuxRecordPathRules linuxRules;
const RecordPathRules* activeRules = &linuxRules;

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Both texts' segments, outer's all matching the start of inner's, inner having more.
bool segmentsBelow(const RecordPathRules& rules, const QString& inner, const QString& outer) {
    const QStringList in = rules.segments(inner);
    const QStringList out = rules.segments(outer);
    // An empty outer path contains nothing, and a path is not below itself. The size check also
    // keeps in[i] within range in the loop.
    if (out.isEmpty() || in.size() <= out.size()) return false;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (!rules.equals(in[i], out[i])) return false;
    return true;
}

}  // namespace

QStringList RecordPathRules::segments(const QString& path) const {
    return separated(path).split(u'\\', Qt::SkipEmptyParts);
}

QString RecordPathRules::dirname(const QString& path) const {
    const QString text = separated(path);
    const qsizetype cut = text.lastIndexOf(u'\\');
    // A path without a separator has the empty text as its folder, which join() accepts: a.pdf
    // splits into an empty folder and a.pdf, and joins back to a.pdf without a leading backslash.
    return cut < 0 ? QString() : text.left(cut);
}

QString RecordPathRules::basename(const QString& path) const {
    const QString text = separated(path);
    // With no separator lastIndexOf gives -1, so the cut starts at 0 and the whole text is the
    // name.
    return text.mid(text.lastIndexOf(u'\\') + 1);
}

QString RecordPathRules::join(const QString& folder, const QString& name) const {
    if (folder.isEmpty()) return name;
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

bool LinuxRecordPathRules::isWithin(const QString& inner, const QString& outer) const {
    // The segments compared in place, as exact text: a full sync asks this several times for
    // every record and cloud entry.
    const auto in = QStringView(inner).tokenize(u'\\', Qt::SkipEmptyParts);
    auto next = in.begin();
    bool anyOuter = false;
    for (const QStringView segment : QStringView(outer).tokenize(u'\\', Qt::SkipEmptyParts)) {
        if (next == in.end() || *next != segment) return false;
        ++next;
        anyOuter = true;
    }
    // Inner must have a segment left once outer's are used up: Note\a is within Note, but Note is
    // not, and Notes\a fails at its first segment.
    return anyOuter && next != in.end();
}

bool LinuxRecordPathRules::isAbsolute(const QString& path) const {
    return path.startsWith(u'/') || path.startsWith(u'\\');
}

QString WindowsRecordPathRules::separated(const QString& path) const {
    return QString(path).replace(u'/', u'\\');
}

bool WindowsRecordPathRules::equals(const QString& a, const QString& b) const {
    const QString x = separated(a);
    const QString y = separated(b);
    if (x.size() != y.size()) return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        const QChar p = x[i];
        const QChar q = y[i];
        if (p == q) continue;
        // Only ASCII letters fold, so a and A match while é and É stay different.
        if (!isAsciiLetter(p) || !isAsciiLetter(q) || p.toLower() != q.toLower()) return false;
    }
    return true;
}

bool WindowsRecordPathRules::isWithin(const QString& inner, const QString& outer) const {
    return segmentsBelow(*this, inner, outer);
}

bool WindowsRecordPathRules::isAbsolute(const QString& path) const {
    const QString text = separated(path);
    if (text.startsWith(u'\\')) return true;
    // A drive letter and colon are enough, as in C:/x; a leading separator of either kind was
    // accepted above.
    return text.size() >= 2 && isAsciiLetter(text[0]) && text[1] == u':';
}

const RecordPathRules& recordPathRules() { return *activeRules; }
// The pointer is not owned, so the rules passed in must outlive their use; null brings back the
// Linux rules.
void setRecordPathRules(const RecordPathRules* rules) { activeRules = rules ? rules : &linuxRules; }

}  // namespace iw::file_sync
