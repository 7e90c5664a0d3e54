/*
 * Checks names of knowledge bases and stores them, telling the user of a refusal or a failed store
 * by toast. storeBaseName runs none of the checks itself, so callers go through acceptBaseName
 * first.
 */
#include "knowledge_base/module/base_edit/base_name.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/file_utils.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/data/repositories/database_repo.h"

#include "lib_base/ui/toast_util.h"

namespace iw::knowledge_base {

// Gives the first reason that applies, in the order empty, too long, illegal; nullopt means the
// name is accepted.
std::optional<QString> baseNameRefusal(const QString& name) {
    if (name.isEmpty()) return KnowledegStrings::knowledgeBaseNameEmpty();
    if (FixAutoLines::getBytes(name).size() > kBaseNameMaxUnits) return KnowledegStrings::knowledgeBaseNameTooLong();
    if (!file_utils::checkFileName(name)) return KnowledegStrings::knowledgeBaseNameIllegal();
    return std::nullopt;
}

bool acceptBaseName(const QString& name) {
    const std::optional<QString> refusal = baseNameRefusal(name);
    if (refusal) ui::toast_util::showError(*refusal);
    return !refusal;
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> storeBaseName(DatabaseRepo& repo, QString name, std::optional<std::int64_t> id,
                                                                std::optional<QString> uniqueAttribute) {
    // Carries the exception out of the handler, so the toast is made after it. A nullopt result
    // therefore means that the user has already been told.
    std::exception_ptr failure;
    try {
        QCoro::Task<db::KnowledgeBaseData> storing = repo.insertOrUpdateKnowledgeBase(std::move(name), id, std::move(uniqueAttribute));
        co_return co_await std::move(storing);
    } catch (...) {
        failure = std::current_exception();
    }
    ui::toast_util::showError(KnowledegStrings::saveFailed(errorHelp(failure)));
    co_return std::nullopt;
}

}  // namespace iw::knowledge_base
