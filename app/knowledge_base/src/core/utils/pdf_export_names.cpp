// Free file names for the knowledge export's files.

#include "knowledge_base/core/utils/pdf_export.h"

#include <QDir>
#include <QFileInfo>

namespace iw::knowledge_base {

// Returns the longest start of the name whose UTF-8 form fits the limit in bytes. Each half of a
// surrogate pair counts as 3, so a pair counts 6 although it takes 4 bytes; the estimate can cut
// early but never too late.
QString PdfExporter::_cutFileNameUtf8(const QString& name, int limit) {
    int bytes = 0;
    qsizetype kept = 0;
    for (; kept < name.size(); ++kept) {
        const char16_t unit = name.at(kept).unicode();
        const int length = unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + length > limit) break;
        bytes += length;
    }
    if (kept == name.size()) return name;
    // Half a surrogate pair is no character: the pair goes whole.
    if (kept > 0 && name.at(kept - 1).isHighSurrogate()) --kept;
    return name.left(kept);
}

QCoro::Task<QString> PdfExporter::getUniqueFileName(QString folder, QString title, QString extension) {
    QString name = title;
    for (const QChar bad : {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|', u'\n', u'\r'}) name.replace(bad, u'_');
    name = name.trimmed();
    // A leading dot would make the file hidden on Unix.
    if (name.startsWith(u'.')) name[0] = u'_';
    const QString suffix = u'.' + extension;
    // The suffix's bytes are taken off first: ".pdf" leaves 251 for the name.
    name = _cutFileNameUtf8(name, 255 - static_cast<int>(suffix.toUtf8().size()));
    const QDir dir(folder);
    QString candidate = name + suffix;
    // If report.pdf exists, report_1.pdf is tried next, then report_2.pdf. The name is only looked
    // up here, not reserved.
    for (int n = 1; QFileInfo::exists(dir.filePath(candidate)); ++n) candidate = name + u'_' + QString::number(n) + suffix;
    co_return candidate;
}

}  // namespace iw::knowledge_base
