/*
 * Turns a stored knowledge row into the body of an add or update request. A shared template copies
 * the common values, and each body then adds the one that only it carries.
 */
#include "knowledge_base/generated/json/request_records.h"

#include "knowledge_base/sync/core/server_values.h"

namespace iw::knowledge_base {
namespace {

// The values both bodies take from the row.
template <class Body>
Body fromRow(const db::KnowledgeData& local) {
    Body body;
    body.content = local.content;
    body.parentUniqueIdentifier = local.knowledgeBaseUniqueAttribute;
    body.sourcePath = local.sourcePath;
    body.sourceType = local.sourceType;
    body.metadata = local.metadata;
    body.commentStr = local.commentStr;
    body.commentHandwriteName = local.commentHandwriteName;
    body.lastModifiedTime = toServerMilliseconds(local.lastModifiedTime);
    // The digest is sent as stored and not computed again, so the row's must be current.
    body.md5Hash = local.dataMD5;
    body.handwriteInnerName = local.handwriteInnerName;
    body.handwriteMD5 = local.handwriteMD5;
    return body;
}

}  // namespace

AddSummaryRequestBody AddSummaryRequestBody::fromLocal(const db::KnowledgeData& local) {
    AddSummaryRequestBody body = fromRow<AddSummaryRequestBody>(local);
    // Only the add request carries the creation time.
    body.creationTime = toServerMilliseconds(local.creationTime);
    return body;
}

UpdateSummaryRequestBody UpdateSummaryRequestBody::fromLocal(const db::KnowledgeData& local) {
    UpdateSummaryRequestBody body = fromRow<UpdateSummaryRequestBody>(local);
    // The server knows the entry by its service id; the local row id is not sent.
    body.id = local.serviceId;
    return body;
}

}  // namespace iw::knowledge_base
