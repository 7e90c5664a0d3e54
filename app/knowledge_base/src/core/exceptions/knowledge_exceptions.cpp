/*
 * Defines the errors for a missing entry, a missing knowledge base and a failed mark download.
 * Each passes a fixed English text to the base class, while toString returns a translated one for
 * display.
 */
#include "knowledge_base/core/exceptions/knowledge_exceptions.h"

#include "lib_base/translation.h"

namespace iw::knowledge_base {

// The id appears in the English text only: 7 gives "knowledge not exist (ID: 7)".
KnowledgeNotFoundException::KnowledgeNotFoundException(std::int64_t id)
    : KnowledgeBaseException(QStringLiteral("knowledge not exist (ID: %1)").arg(id)) {}

QString KnowledgeNotFoundException::toString() const { return iw::tr(QStringLiteral("digest_knowledge_not_exist")); }

KnowledgeBaseNotFoundException::KnowledgeBaseNotFoundException()
    : KnowledgeBaseException(QStringLiteral("knowledge base not exist")) {}

QString KnowledgeBaseNotFoundException::toString() const {
    return iw::tr(QStringLiteral("digest_knowledge_base_not_exist"));
}

MarkDownloadException::MarkDownloadException() : KnowledgeBaseException(QStringLiteral("mark download failed")) {}

QString MarkDownloadException::toString() const {
    return iw::trArgs(QStringLiteral("file_explorer_download_fail"), {QString()});
}

}  // namespace iw::knowledge_base
