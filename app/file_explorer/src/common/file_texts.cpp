#include "file_explorer/file_texts.h"

#include "file_explorer/file_errors.h"

#include "lib_base/interface_locale.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "new_sync/utils/local_entity.h"

#include <QLocale>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace iw::file_explorer {
namespace {

// Windows reports a file in use as error 32; Linux has no such state, EBUSY comes closest.
bool inUse(int code) { return code == EBUSY || code == ETXTBSY; }

QString describe(const std::exception_ptr& error, bool withPath) {
    try {
        std::rethrow_exception(error);
    } catch (const FileSystemError& failure) {
        const QString path = withPath ? u' ' + failure.path() : QString();
        if (inUse(failure.code())) return u' ' + iw::tr(QStringLiteral("file_explorer_file_error_file_in_use")) + path;
        return u' ' + QString::fromLocal8Bit(std::strerror(failure.code())) + path;
    } catch (const FileException& failure) {
        return u' ' + failure.message() + (withPath ? u',' + failure.path() : QString());
    } catch (...) {
        return u' ' + errorText(error);
    }
}

}  // namespace

QString toMessage(const std::exception_ptr& error) { return describe(error, true); }
QString toMessageWithNoPath(const std::exception_ptr& error) { return describe(error, false); }

QString formatBytes(std::int64_t bytes) {
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB", "PB"};
    const int index = bytes <= 0 ? 0 : std::min(5, static_cast<int>(std::floor(std::log(double(bytes)) / std::log(1024.0))));
    return QString::number(double(bytes) / std::pow(1024.0, index), 'f', 2) + u' ' + QLatin1String(units[index]);
}

QString normalize(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    // By code point: a pair of surrogates stays whole and a lone one becomes U+FFFD, as a round
    // trip through UCS-4 gives; the marks are dropped.
    for (qsizetype at = 0; at < text.size();) {
        const QChar unit = text[at];
        const bool paired = unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const bool lone = unit.isSurrogate() && !paired;
        const char32_t codePoint = paired ? QChar::surrogateToUcs4(unit, text[at + 1]) : lone ? char32_t{0xFFFD} : unit.unicode();
        const qsizetype length = paired ? 2 : 1;
        const QChar::Category category = QChar::category(codePoint);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining && category != QChar::Mark_Enclosing) {
            if (lone)
                kept.append(QChar::ReplacementCharacter);
            else
                kept.append(text.constData() + at, length);
        }
        at += length;
    }
    return kept;
}

QCoro::Task<QString> getMd5(QString path) {
    QCoro::Task<QString> hashing = file_sync::getMD5ByStream(file_sync::createFromPath(path, true));
    QString md5 = co_await std::move(hashing);
    // A missing file hashes to nothing there; here it is a failure to read.
    if (md5.isEmpty()) throw FileSystemError(FsOp::read, path, ENOENT);
    co_return md5;
}

}  // namespace iw::file_explorer
