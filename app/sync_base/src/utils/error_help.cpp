/*
 * Turns a caught exception into the toast the user sees and the error state the caller keeps. The
 * exception is rethrown to find its type, which yields a detail text and an action; the action
 * then picks a plain toast or one with a feedback or update link.
 */
#include "sync_base/utils/error_help.h"

#include "sync_base/utils/string_extension.h"
#include "sync_base/utils/sync_toast.h"

#include "http_client/http_error.h"
#include "lib_base/alog.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <filesystem>
#include <ios>

namespace iw::sync_base::error_help {
namespace {

enum class Action { none, feedback, update };

struct Notice {
    QString detail;
    Action action = Action::none;
};

// Codes not listed here get a plain toast without a link, so a new code needs a case only if it
// should offer one.
Action actionFor(ErrorCode code) {
    switch (code) {
    case ErrorCode::UNKNOWN:
    case ErrorCode::PATH_ILLEGAL:
    case ErrorCode::MD5_ERROR:
    case ErrorCode::SQL_ERROR: return Action::feedback;
    case ErrorCode::UPDATE_SYSTEM: return Action::update;
    default: return Action::none;
    }
}

// The file's path below the sync root ("" when there is no root to cut), a blank, and what the
// system said.
QString fileSystemDetail(const std::filesystem::filesystem_error& error) {
    QString path = QString::fromStdString(error.path1().string());
    try {
        // Throws IwError when no root is set. It must be caught here, since this runs inside a
        // handler of noticeOf(), whose other handlers would not catch it.
        path = StringExtension::removeAbsoluteRootPath(path);
    } catch (const IwError&) {
        // without a sync root the path stays whole
    }
    return path + QLatin1Char(' ') + QString::fromStdString(error.code().message());
}

// The pointer must not be null, as rethrowing a null one is undefined; parseError() checks that
// first. Returning only a detail leaves the action at none.
Notice noticeOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SyncException& sync) {
        // Also catches classes derived from SyncException, such as SyncHttpException.
        return {sync.toString(), actionFor(sync.code())};
    } catch (const std::filesystem::filesystem_error& file) {
        return {fileSystemDetail(file)};
    } catch (const http::HttpError&) {
        return {tr(QStringLiteral("file_explorer_sync_net_error"))};
    } catch (const std::ios_base::failure&) {
        return {tr(QStringLiteral("file_explorer_sync_net_error"))};
    } catch (...) {
        // An unrecognised exception gives an empty detail, which parseError() replaces with the
        // general text.
        return {};
    }
}

}  // namespace

// Accepts a null error, which ends in the general failure text. The toast shows title, failure
// text and detail, while the returned state holds the detail alone.
ErrorState parseError(const std::exception_ptr& error) {
    ALog(QStringLiteral("SyncManager _parseError() error ") + errorText(error), ALogMode::error);
    Notice notice = error ? noticeOf(error) : Notice{};
    if (notice.detail.isEmpty()) notice.detail = tr(QStringLiteral("file_explorer_sync_failed_suffix"));
    const QString message = tr(QStringLiteral("digest_title")) + QLatin1Char(' ') +
                            tr(QStringLiteral("file_explorer_sync_sync_failed")) + QStringLiteral(". ") + notice.detail;
    switch (notice.action) {
    case Action::feedback: showErrorWithFeedback(message); break;
    case Action::update: showErrorWithUpdate(message); break;
    case Action::none: ui::toast_util::showError(message); break;
    }
    return ErrorState{notice.detail};
}

}  // namespace iw::sync_base::error_help
