/*
 * Registers the module's JSON record types, so that payloads can be converted by type at run time.
 * The base registry is built first with the debug printer, then the constructor fills its
 * conversion map. A type that is not added here is unknown to this registry.
 */
#include "knowledge_base/generated/json/json_convert.h"

#include "knowledge_base/generated/json/auto_message_entity.h"
#include "knowledge_base/generated/json/meta_records.h"
#include "knowledge_base/generated/json/request_records.h"
#include "knowledge_base/generated/json/response_records.h"
#include "knowledge_base/generated/json/summary_records.h"
#include "knowledge_base/generated/json/upload_records.h"
#include "knowledge_base/sync/core/source_type_count.h"

namespace iw::knowledge_base {
// The order is the one in which list payloads try the element types.
JsonConvert::JsonConvert() : PackageRegistry(printToDebug) {
    // A new type placed in the middle moves the later ones back in the trial order. Where a list
    // element could be read as two types, the earlier one is tried first, as DocumentCount is
    // before SourceTypeCount.
    convertFuncMap.add<DocumentCount>();
    convertFuncMap.add<DocumentLocationEntity>();
    convertFuncMap.add<MetaInfoEntity>();
    convertFuncMap.add<NoteMetaDataEntity>();
    convertFuncMap.add<SourceTypeCount>();
    convertFuncMap.add<AutoMessageEntity>();
    convertFuncMap.add<PrivateCloudPartInfo>();
    convertFuncMap.add<PrivateCloudPart>();
    convertFuncMap.add<AddSummaryRequestBody>();
    convertFuncMap.add<UpdateSummaryGroupRequestBody>();
    convertFuncMap.add<UpdateSummaryRequestBody>();
    convertFuncMap.add<AddResponse>();
    convertFuncMap.add<ApplySummaryUploadResponse>();
    convertFuncMap.add<DownloadSummaryResponse>();
    convertFuncMap.add<ModifyResponse>();
    convertFuncMap.add<QueryAllSummariesResponse>();
    // The element types nested in a response need entries of their own, next to the response that
    // holds them.
    convertFuncMap.add<QueryAllSummariesResponseSummaryTagDOList>();
    convertFuncMap.add<QueryAllSummaryGroupsResponse>();
    convertFuncMap.add<QueryAllSummaryGroupsResponseSummaryDOList>();
    convertFuncMap.add<QueryAllSummaryTagsResponse>();
    convertFuncMap.add<QueryAllSummaryTagsResponseSummaryTagDOList>();
    convertFuncMap.add<QuerySummaryHashResponse>();
    convertFuncMap.add<QuerySummaryHashResponseSummaryInfoVOList>();
    convertFuncMap.add<QuerySummaryResponse>();
    convertFuncMap.add<SummaryEntity>();
    convertFuncMap.add<UpdateSummaryGroupResponse>();
    convertFuncMap.add<UpdateSummaryResponse>();
}

}  // namespace iw::knowledge_base
