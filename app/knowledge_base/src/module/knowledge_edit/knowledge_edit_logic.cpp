/*
 * Holds the base and author chosen for a new entry and stores the entry through the repository.
 * Empty or overlong text and a failed write each end in a toast and an empty result, so the caller
 * need not report them; success returns the base that was used.
 */
#include "knowledge_base/module/knowledge_edit/knowledge_edit_logic.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/data/repositories/database_repo.h"

#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QUuid>
#include <nlohmann/json.hpp>

namespace iw::knowledge_base {

// The author key is left out when there is no author, while the identifier is always written.
QString newEntryMetadata(const QString& author, const QString& uniqueIdentifier) {
    nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
    if (!author.isEmpty()) metadata["author"] = author.toStdString();
    metadata["unique_identifier"] = uniqueIdentifier.toStdString();
    return QString::fromStdString(metadata.dump());
}

KnowledgeEditLogic::KnowledgeEditLogic(std::optional<db::KnowledgeBaseData> base, DatabaseRepo& repo)
    : knowledgeBase(std::move(base)), repo_(repo) {}

QCoro::Task<std::optional<db::KnowledgeBaseData>> KnowledgeEditLogic::saveKnowledge(QString content) {
    const QString trimmed = content.trimmed();
    if (trimmed.isEmpty()) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("digest_knowledge_content_empty")));
        co_return std::nullopt;
    }
    // The trimmed text is measured, so surrounding blanks do not count, and a text of exactly the
    // limit still passes.
    if (FixAutoLines::getBytes(trimmed).size() > kMaxContentUnits) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("digest_knowledge_content_too_long")));
        co_return std::nullopt;
    }
    // Without a chosen base the entry goes to the default one, which is also what the caller gets
    // back.
    const db::KnowledgeBaseData base = knowledgeBase.value().value_or(constants::defaultKnowledgeBase());
    // Each attempt gets a fresh identifier, even when the same text is saved again after a
    // failure.
    const QString metadata = newEntryMetadata(author.value(), QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::exception_ptr failure;
    try {
        NewKnowledge optional{.metadata = metadata, .sourcePath = QString()};
        QCoro::Task<db::KnowledgeData> adding = repo_.addKnowledge(trimmed, base.uniqueAttribute, 4, std::move(optional));
        co_await std::move(adding);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ui::toast_util::showError(KnowledegStrings::saveFailed(errorHelp(failure)));
        co_return std::nullopt;
    }
    ui::toast_util::showToast(iw::tr(QStringLiteral("digest_modify_hint_save_success")));
    co_return base;
}

}  // namespace iw::knowledge_base
