/*
 * Turns a caught exception into a translated text for the user and logs its details. errorHelp
 * rethrows the pointer to recover the type, then tests knowledge, network and file errors in that
 * order; whatever matches none of them gets the general failure text.
 */
#include "knowledge_base/core/utils/simple_error_help.h"

#include "knowledge_base/core/exceptions/knowledge_exceptions.h"

#include "http_client/http_error.h"
#include "lib_base/alog.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"

#include <cerrno>
#include <cstring>

namespace iw::knowledge_base {
namespace {

QString fileSystemText(const FileSystemError& error) {
    if (error.code() == ENOENT) return iw::tr(QStringLiteral("file_explorer_download_file_not_exists"));
    // Code 0 carries no system error, so the exception's own message is used. Code 13 on Linux
    // gives " Permission denied" in an English locale, with the leading space.
    const QString system = error.code() != 0 ? QString::fromLocal8Bit(std::strerror(error.code())) : QString();
    return u' ' + (system.isEmpty() ? QString::fromUtf8(error.what()) : system);
}

}  // namespace

QString errorHelp(std::exception_ptr error) {
    const QString failed = iw::tr(QStringLiteral("file_explorer_sync_failed_suffix"));
    try {
        // The pointer must not be null, since rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        ALog(QStringLiteral("errorHelp ") + QString::fromUtf8(caught.what()));
        if (const auto* knowledge = dynamic_cast<const KnowledgeBaseException*>(&caught)) {
            // Only these three kinds show their own text; other knowledge errors get the general
            // one.
            if (dynamic_cast<const KnowledgeNotFoundException*>(knowledge) ||
                dynamic_cast<const KnowledgeBaseNotFoundException*>(knowledge) ||
                dynamic_cast<const MarkDownloadException*>(knowledge))
                return knowledge->toString();
            return failed;
        }
        if (const auto* http = dynamic_cast<const http::HttpError*>(&caught))
            return http->kind() == http::HttpErrorKind::cancel ? failed : iw::tr(QStringLiteral("file_explorer_sync_net_error"));
        if (const auto* files = dynamic_cast<const FileSystemError*>(&caught)) return fileSystemText(*files);
        return failed;
    } catch (...) {
        // Something not derived from std::exception has no message to log.
        ALog(QStringLiteral("errorHelp unknown error"));
        return failed;
    }
}

}  // namespace iw::knowledge_base
