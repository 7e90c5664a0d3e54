#include "assistant/model/bean/file_list_beans.h"

namespace iw::assistant {
namespace {

// The last path component, trailing separators ignored.
QString lastComponent(const QString& path) {
    qsizetype end = path.size();
    while (end > 0 && (path[end - 1] == QLatin1Char('/') || path[end - 1] == QLatin1Char('\\'))) --end;
    const QString trimmed = path.left(end);
    const qsizetype separator = std::max(trimmed.lastIndexOf(QLatin1Char('/')), trimmed.lastIndexOf(QLatin1Char('\\')));
    return trimmed.mid(separator + 1);
}

// Where the extension starts in a component (its last dot), or -1 when it has none.
qsizetype extensionStart(const QString& component) {
    const qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : -1;
}

std::optional<QString> baseName(const std::optional<QString>& fileName) {
    if (!fileName) return std::nullopt;
    const QString component = lastComponent(*fileName);
    const qsizetype dot = extensionStart(component);
    return dot < 0 ? component : component.left(dot);
}

}  // namespace

QString fileSuffix(const QString& fileName) {
    const QString component = lastComponent(fileName);
    const qsizetype dot = extensionStart(component);
    if (dot < 0) return {};
    return component.mid(dot).remove(QLatin1Char('.'));
}

QString getFileIcon(const QString& suffix) {
    const QString upper = suffix.toUpper();
    if (upper == QLatin1String("NOTE")) return QStringLiteral("assets/images/thumbnail_note.webp");
    if (upper == QLatin1String("PDF")) return QStringLiteral("assets/images/ic_pdf.webp");
    return QStringLiteral("assets/images/ic_file_default.webp");
}

std::optional<QString> FileEntity::name() const { return baseName(fileName); }

QString FileEntity::suffix() const { return fileName ? fileSuffix(*fileName).toUpper() : QString(); }

QString FileEntity::icon() const { return isDir() ? QStringLiteral("assets/images/ic_fold.webp") : getFileIcon(suffix()); }

std::optional<QString> RecycleListResultRecycleFileVOList::name() const { return baseName(fileName); }

QString RecycleListResultRecycleFileVOList::suffix() const { return fileName ? fileSuffix(*fileName).toUpper() : QString(); }

}  // namespace iw::assistant
