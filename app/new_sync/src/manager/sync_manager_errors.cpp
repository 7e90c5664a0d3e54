// The notice of a failed sync: which text, code and action an error gets.

#include "new_sync/sync_manager.h"

#include "new_sync/utils/sync_paths.h"

#include "http_client/http_error.h"
#include "lib_base/alog.h"
#include "lib_base/server_addresses.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"

#include <cstring>
#include <filesystem>
#include <ios>

namespace iw::file_sync {
namespace {

// Decides which SyncManagerNotices call parseError makes. It is not part of the ErrorState, so the
// caller of parseError never sees it.
enum class Action { plain, feedback, update, cloudManagement };

// The state goes back to the caller of parseError, while the action only picks the dialog. A
// default Notice has an empty message, which parseError replaces with a general text.
struct Notice {
    ErrorState state;
    Action action = Action::plain;
};

// A code not listed here falls to plain, so a new ErrorCode gets a notice without a button until
// it is given a case.
Action actionFor(ErrorCode code) {
    switch (code) {
    case ErrorCode::UNKNOWN:
    case ErrorCode::PATH_ILLEGAL:
    case ErrorCode::MD5_ERROR:
    case ErrorCode::SQL_ERROR: return Action::feedback;
    case ErrorCode::UPDATE_SYSTEM: return Action::update;
    default: return Action::plain;
    }
}

QString userText(const SyncException& error) {
    try {
        return error.toString();
    } catch (const SyncRootNotSetError&) {
        return error.errorMsg().value_or(QString());  // no root to shorten the path with
    }
}

Notice syncNotice(const SyncException& error) {
    // The cast gives null for an error that is not an HTTP one. The server code is then empty, and
    // an empty optional equals no string, so error.code() alone decides.
    const auto* http = dynamic_cast<const SyncHttpException*>(&error);
    const std::optional<QString> server = http ? http->serverErrorCode() : std::nullopt;
    // The server's code counts even when error.code() says something else: an HTTP error carrying
    // E0333 comes back as NOT_ENOUGH_STORAGE_WITH_TRASH, so both ways of learning it give one
    // result.
    if (error.code() == ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH || server == QLatin1String("E0333")) {
        return {ErrorState{tr(QStringLiteral("file_explorer_sync_cloud_storage_full")), ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH,
                           F::getCloudWebUrl()},
                Action::cloudManagement};
    }
    if (error.code() == ErrorCode::NOT_ENOUGH_STORAGE || server == QLatin1String("E0309"))
        return {ErrorState{tr(QStringLiteral("file_explorer_sync_inkwarden_not_enough_storage")), ErrorCode::NOT_ENOUGH_STORAGE, {}}};
    return {ErrorState{userText(error), error.code(), {}}, actionFor(error.code())};
}

// The path as the user knows it (the record form below the sync root), a blank, and what the
// system said.
QString fileSystemText(const QString& path, const QString& systemMessage) {
    QString shown = path;
    if (!path.isEmpty()) {
        // Without a sync root, or when the path has no record form below it, the full path stays
        // in the text.
        if (const std::optional<QString> root = rootPathIfSet()) {
            if (const std::optional<QString> below = recordPathBelow(*root, path)) shown = *below;
        }
    }
    return shown + QLatin1Char(' ') + (systemMessage.isEmpty() ? QStringLiteral("null") : systemMessage);
}

// Rethrows the stored exception to sort it by type. Sync errors keep their own code; the two file
// system branches leave the code unset and put path and reason in the message.
Notice noticeOf(const std::exception_ptr& error) {
    const auto network = [] { return Notice{ErrorState{tr(QStringLiteral("file_explorer_sync_net_error")), ErrorCode::NETWORK, {}}}; };
    try {
        std::rethrow_exception(error);
    } catch (const SyncException& sync) {
        return syncNotice(sync);
    } catch (const FileSystemError& file) {
        return {ErrorState{fileSystemText(file.path(), QString::fromLocal8Bit(std::strerror(file.code()))), {}, {}}};
    } catch (const std::filesystem::filesystem_error& file) {
        return {ErrorState{fileSystemText(QString::fromStdString(file.path1().string()), QString::fromStdString(file.code().message())), {}, {}}};
    } catch (const http::HttpError&) {
        return network();
    } catch (const std::ios_base::failure&) {
        return network();
    } catch (...) {
        // An unknown type yields an empty notice, and parseError then supplies the general text.
        return {};
    }
}

}  // namespace

ErrorState SyncManager::parseError(const std::exception_ptr& error) {
    // After a cancel nothing is logged or shown, and the caller gets an empty state.
    if (cancelled_) return {};
    ALog(QStringLiteral("SyncManager _parseError() error ") + (error ? errorText(error) : QStringLiteral("null")), ALogMode::error);
    Notice notice = error ? noticeOf(error) : Notice{};
    // Must run before the text is put together, since both the dialog and the returned state use
    // this message.
    if (notice.state.message.isEmpty()) notice.state.message = tr(QStringLiteral("file_explorer_sync_failed_suffix"));
    // Only the dialog gets the title and the "failed" line; the returned state holds the bare
    // message.
    const QString text = noticeTitle() + QLatin1Char(' ') + tr(QStringLiteral("file_explorer_sync_sync_failed")) + QLatin1Char('\n') +
                         notice.state.message;
    SyncManagerNotices& notices = *collaborators_.notices;
    switch (notice.action) {
    case Action::feedback: notices.showErrorWithFeedback(text); break;
    case Action::update: notices.showErrorWithUpdate(text); break;
    case Action::cloudManagement: notices.showErrorWithCloudManagement(text, notice.state.url.value_or(QString())); break;
    case Action::plain: notices.showError(text); break;
    }
    return notice.state;
}

}  // namespace iw::file_sync
