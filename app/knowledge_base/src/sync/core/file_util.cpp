/*
 * Builds paths and names for mark files in a folder that belongs to the current user. A given name
 * is cut to its last path part and checked before it is joined to that folder, while a generated
 * name comes without a folder. The folder is created on demand, the mark files themselves are not.
 */
#include "knowledge_base/sync/core/file_util.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/sync/core/server_values.h"

#include "core/app_paths.h"
#include "lib_base/local_paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QUuid>

namespace iw::knowledge_base::file_util {
namespace {

constexpr qsizetype kMaxNameBytes = 255;

// The limit counts UTF-8 bytes, not characters: 85 characters of three bytes each make 255 and
// pass, 86 make 258 and are refused.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QChar(0)) &&
           name.toUtf8().size() <= kMaxNameBytes;
}

}  // namespace

QString getKnowledgeMarkTempPath() {
    const QString folder = applicationSupportDir() + u'/' + util::getUserId() + QStringLiteral("/.mark_file");
    QDir().mkpath(folder);
    return folder;
}

std::optional<QString> createKnowledgeMarkTempFile(const QString& name, const ConsolePrinter& print) {
    print(QStringLiteral("createKnowledgeMarkTempFile ") + name);
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Splits at both kinds of slash, so "a/b\c.mark" gives "c.mark". A name ending in a slash
    // gives an empty last part, which isPlainName refuses.
    const QString last = name.split(separators).last();
    if (!isPlainName(last)) {
        logd(QStringLiteral("createKnowledgeMarkTempFile refused a name that is no plain file name: ") + name);
        return std::nullopt;
    }
    return getKnowledgeMarkTempPath() + u'/' + last;
}

QString generateMarkFileName() {
    const QString seed = QStringLiteral("desktop_") + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'_' +
                         QString::number(toServerMilliseconds(iw::clock().now()));
    return md5Hex(seed) + QStringLiteral(".mark");
}

}  // namespace iw::knowledge_base::file_util
