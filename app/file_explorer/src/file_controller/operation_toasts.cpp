/*
 * Puts the translated name of an operation into a translated sentence and shows it as a toast. For
 * failures, detailOf adds what it can read from the exception.
 */
#include "operation_toasts.h"

#include "file_explorer/file_errors.h"
#include "file_explorer/file_texts.h"

#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "new_sync/file_manager/file_dao.h"

namespace iw::file_explorer {
namespace {

// Throws the exception again to choose by its type. A null pointer or another type gives an empty
// text, leaving just the general sentence.
QString detailOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const FileSystemError&) {
        return toMessage(error);
    } catch (const FileException&) {
        return toMessage(error);
    } catch (const file_sync::FileRecordError& failure) {
        // The leading space separates the detail from the sentence: message "gone" and path "/a"
        // give " gone,/a".
        return u' ' + failure.message() + u',' + failure.path();
    } catch (...) {
        return {};
    }
}

}  // namespace

void showOperationSucceeded(const QString& operationKey) {
    ui::toast_util::showSuccess(iw::trArgs(QStringLiteral("assistant_operate_succeed_hint"), {iw::tr(operationKey)}));
}

void showOperationFailed(const QString& operationKey, const std::exception_ptr& error) {
    ui::toast_util::showError(iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {iw::tr(operationKey)}) +
                              detailOf(error));
}

}  // namespace iw::file_explorer
