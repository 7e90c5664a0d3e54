/*
 * Joins two independent parts: a base, for which the file is hashed only when the id fails the
 * check, and a suffix that depends on the path alone.
 */
#include "data/note_folder_name.h"

#include <plugin_note/common/utils/file_utils.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>

namespace iw::note {
namespace {

bool isPlainName(const QString& id) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,128}$"));
    // The character set admits dots, so "." and ".." match the pattern and need their own tests.
    // An empty id fails the lower bound of 1 and so takes the MD5 route.
    return plain.match(id).hasMatch() && id != QLatin1String(".") && id != QLatin1String("..");
}

constexpr int pathDigits = 16;

}  // namespace

QCoro::Task<QString> noteFolderName(QString fileId, QString notePath) {
    QString base = fileId;
    if (!isPlainName(base)) base = co_await FileUtils::getFileMD5(notePath);
    const QString absolute = QFileInfo(FileUtils::formatFilePath(notePath)).absoluteFilePath();
    const QByteArray digest = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Md5).toHex();
    co_return base + QLatin1Char('_') + QString::fromLatin1(digest.left(pathDigits));
}

}  // namespace iw::note
