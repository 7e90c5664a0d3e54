/*
 * Gives typed shapes to the server's answers, from a bare success report to pages of rows. Each
 * answer has the same three outcome keys, errorCode, errorMsg and success, declared anew in each
 * struct instead of in a shared base, because each fields() table lists its own members. Payload
 * members sit beside them at the top level, and lists hold row types from summary_records.h, which
 * is why that header is included. Reading does not turn a failed answer into an error by itself:
 * the caller looks at success first and then at the payload, any part of which may be unset.
 */
#pragma once
// The answers of the summary API. Field tables on the shared codec (lib_base/json/json_bean.h): every
// key in its wire order, read leniently, written with null for an unset field.

#include "knowledge_base/generated/json/json_convert.h"
#include "knowledge_base/generated/json/summary_records.h"

#include <QString>

#include <vector>

namespace iw::knowledge_base {

// The answer to an add: the new server id.
struct AddResponse : JsonBean<AddResponse> {
    // The type name is given by hand in each record, so a copied struct needs its own text here as
    // well as its own name in the table below.
    static constexpr const char* typeName = "AddResponse";
    // The error code is text, so even a code made of digits is compared as a string.
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    // This is the value to keep for later changes, since UpdateSummaryRequestBody names its row by
    // such an id. Check that it is set before storing it, as an answer that reports a failure may
    // come without one.
    std::optional<qint64> id;
    // There are three states: unset, false and true. Testing the optional itself asks only whether
    // a value is there, so for an answer with "success": false a plain if (success) is taken. Use
    // value_or(false) or compare with true.
    std::optional<bool> success;

    // The JSON text of toJson.
    QString toString() const;

    // With only id set to 7, the JSON holds errorCode null, errorMsg null, id 7 and success null,
    // so toString shows unset members too.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(AddResponse, errorCode),
                          IW_FIELD(AddResponse, errorMsg),
                          IW_FIELD(AddResponse, id),
                          IW_FIELD(AddResponse, success)};
    }
};

// The address of a handwriting file.
struct DownloadSummaryResponse : JsonBean<DownloadSummaryResponse> {
    static constexpr const char* typeName = "DownloadSummaryResponse";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    // Unset when the answer brings no address, so it has to be tested before a download starts.
    // Reading the value of an empty optional with * is undefined behaviour.
    std::optional<QString> url;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(DownloadSummaryResponse, errorCode),
                          IW_FIELD(DownloadSummaryResponse, errorMsg),
                          IW_FIELD(DownloadSummaryResponse, success),
                          IW_FIELD(DownloadSummaryResponse, url)};
    }
};

// The answer to an update or a delete.
struct ModifyResponse : JsonBean<ModifyResponse> {
    // This is the three outcome keys and nothing else, so the caller has to remember which row it
    // changed or deleted; the answer does not name it.
    static constexpr const char* typeName = "ModifyResponse";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(ModifyResponse, errorCode),
                          IW_FIELD(ModifyResponse, errorMsg),
                          IW_FIELD(ModifyResponse, success)};
    }
};

// One page of all entries.
struct QueryAllSummariesResponse : JsonBean<QueryAllSummariesResponse> {
    static constexpr const char* typeName = "QueryAllSummariesResponse";
    // The paging numbers are optional too, and an unset optional orders below any value. With
    // currentPage 1 and totalPages unset, currentPage < totalPages is false, so a paging loop
    // written that way ends after the first page without reporting that the count was absent.
    std::optional<qint64> currentPage;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<qint64> pageSize;
    std::optional<bool> success;
    // An unset list and an empty list are different: the first means no list was read, the second
    // that the page holds no rows. Code that removes local rows absent from the server's list has
    // to tell them apart, or a failed answer looks like an empty server.
    std::optional<std::vector<SummaryEntity>> summaryDOList;
    std::optional<qint64> totalPages;
    std::optional<qint64> totalRecords;

    // The list is one more entry in the table, so its rows are converted by the table of
    // SummaryEntity, and a change to that struct changes this answer as well.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QueryAllSummariesResponse, currentPage),
                          IW_FIELD(QueryAllSummariesResponse, errorCode),
                          IW_FIELD(QueryAllSummariesResponse, errorMsg),
                          IW_FIELD(QueryAllSummariesResponse, pageSize),
                          IW_FIELD(QueryAllSummariesResponse, success),
                          IW_FIELD(QueryAllSummariesResponse, summaryDOList),
                          IW_FIELD(QueryAllSummariesResponse, totalPages),
                          IW_FIELD(QueryAllSummariesResponse, totalRecords)};
    }
};

// One page of the knowledge bases.
struct QueryAllSummaryGroupsResponse : JsonBean<QueryAllSummaryGroupsResponse> {
    static constexpr const char* typeName = "QueryAllSummaryGroupsResponse";
    std::optional<qint64> currentPage;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<qint64> pageSize;
    std::optional<bool> success;
    // The key is summaryDOList as in the answer with all entries, but the row type differs. Its
    // rows have no handwriteMD5, so code written for SummaryEntity rows does not take them
    // directly.
    std::optional<std::vector<QueryAllSummaryGroupsResponseSummaryDOList>> summaryDOList;
    std::optional<qint64> totalPages;
    // Counts records while totalPages counts pages, so neither can replace the other as a loop
    // limit.
    std::optional<qint64> totalRecords;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QueryAllSummaryGroupsResponse, currentPage),
                          IW_FIELD(QueryAllSummaryGroupsResponse, errorCode),
                          IW_FIELD(QueryAllSummaryGroupsResponse, errorMsg),
                          IW_FIELD(QueryAllSummaryGroupsResponse, pageSize),
                          IW_FIELD(QueryAllSummaryGroupsResponse, success),
                          IW_FIELD(QueryAllSummaryGroupsResponse, summaryDOList),
                          IW_FIELD(QueryAllSummaryGroupsResponse, totalPages),
                          IW_FIELD(QueryAllSummaryGroupsResponse, totalRecords)};
    }
};

// The tags.
struct QueryAllSummaryTagsResponse : JsonBean<QueryAllSummaryTagsResponse> {
    static constexpr const char* typeName = "QueryAllSummaryTagsResponse";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    // This answer has no paging keys, so there is nothing in it to ask for a following page with;
    // the tags are taken from this single list.
    std::optional<std::vector<QueryAllSummaryTagsResponseSummaryTagDOList>> summaryTagDOList;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QueryAllSummaryTagsResponse, errorCode),
                          IW_FIELD(QueryAllSummaryTagsResponse, errorMsg),
                          IW_FIELD(QueryAllSummaryTagsResponse, success),
                          IW_FIELD(QueryAllSummaryTagsResponse, summaryTagDOList)};
    }
};

// One page of the entries' digests.
struct QuerySummaryHashResponse : JsonBean<QuerySummaryHashResponse> {
    static constexpr const char* typeName = "QuerySummaryHashResponse";
    std::optional<qint64> currentPage;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<qint64> pageSize;
    std::optional<bool> success;
    // The rows carry digests instead of whole entries, so a caller can compare them with its own
    // and then fetch the differing entries as a QuerySummaryResponse. This list is paged, so a
    // comparison for missing rows needs all pages first.
    std::optional<std::vector<QuerySummaryHashResponseSummaryInfoVOList>> summaryInfoVOList;
    std::optional<qint64> totalPages;
    std::optional<qint64> totalRecords;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QuerySummaryHashResponse, currentPage),
                          IW_FIELD(QuerySummaryHashResponse, errorCode),
                          IW_FIELD(QuerySummaryHashResponse, errorMsg),
                          IW_FIELD(QuerySummaryHashResponse, pageSize),
                          IW_FIELD(QuerySummaryHashResponse, success),
                          IW_FIELD(QuerySummaryHashResponse, summaryInfoVOList),
                          IW_FIELD(QuerySummaryHashResponse, totalPages),
                          IW_FIELD(QuerySummaryHashResponse, totalRecords)};
    }
};

// Entries by id.
struct QuerySummaryResponse : JsonBean<QuerySummaryResponse> {
    static constexpr const char* typeName = "QuerySummaryResponse";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    // Same row type as in QueryAllSummariesResponse, so one routine can handle the entries of
    // both. An id asked for may have no row here, so match rows by their own id and not by their
    // position.
    std::optional<std::vector<SummaryEntity>> summaryDOList;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QuerySummaryResponse, errorCode),
                          IW_FIELD(QuerySummaryResponse, errorMsg),
                          IW_FIELD(QuerySummaryResponse, success),
                          IW_FIELD(QuerySummaryResponse, summaryDOList)};
    }
};

// The answer to a knowledge base update.
struct UpdateSummaryGroupResponse : JsonBean<UpdateSummaryGroupResponse> {
    static constexpr const char* typeName = "UpdateSummaryGroupResponse";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    // From here on the members repeat those of UpdateSummaryGroupRequestBody in the same order,
    // after the outcome keys. They are separate declarations, so a key added to the request does
    // not appear here by itself.
    std::optional<QString> commentHandwriteName;
    std::optional<QString> commentStr;
    std::optional<QString> description;
    std::optional<QString> handwriteInnerName;
    std::optional<qint64> id;
    std::optional<qint64> lastModifiedTime;
    std::optional<QString> md5Hash;
    std::optional<QString> metadata;
    std::optional<QString> name;
    std::optional<QString> uniqueIdentifier;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UpdateSummaryGroupResponse, errorCode),
                          IW_FIELD(UpdateSummaryGroupResponse, errorMsg),
                          IW_FIELD(UpdateSummaryGroupResponse, success),
                          IW_FIELD(UpdateSummaryGroupResponse, commentHandwriteName),
                          IW_FIELD(UpdateSummaryGroupResponse, commentStr),
                          IW_FIELD(UpdateSummaryGroupResponse, description),
                          IW_FIELD(UpdateSummaryGroupResponse, handwriteInnerName),
                          IW_FIELD(UpdateSummaryGroupResponse, id),
                          IW_FIELD(UpdateSummaryGroupResponse, lastModifiedTime),
                          IW_FIELD(UpdateSummaryGroupResponse, md5Hash),
                          IW_FIELD(UpdateSummaryGroupResponse, metadata),
                          IW_FIELD(UpdateSummaryGroupResponse, name),
                          IW_FIELD(UpdateSummaryGroupResponse, uniqueIdentifier)};
    }
};

// The answer to an entry update (no endpoint answers with it).
struct UpdateSummaryResponse : JsonBean<UpdateSummaryResponse> {
    static constexpr const char* typeName = "UpdateSummaryResponse";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    // These members follow UpdateSummaryRequestBody in the same order, except that its last one,
    // handwriteMD5, has no counterpart here.
    std::optional<QString> commentHandwriteName;
    std::optional<QString> commentStr;
    std::optional<QString> content;
    std::optional<QString> dataSource;
    std::optional<QString> handwriteInnerName;
    std::optional<qint64> id;
    std::optional<qint64> lastModifiedTime;
    std::optional<QString> md5Hash;
    std::optional<QString> metadata;
    std::optional<QString> parentUniqueIdentifier;
    std::optional<QString> sourcePath;
    std::optional<qint64> sourceType;
    std::optional<QString> tags;

    // The outcome keys come first in this table, while AddResponse has success after id and
    // QueryAllSummariesResponse starts with currentPage. The order belongs to each record and
    // can't be copied from one to another.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UpdateSummaryResponse, errorCode),
                          IW_FIELD(UpdateSummaryResponse, errorMsg),
                          IW_FIELD(UpdateSummaryResponse, success),
                          IW_FIELD(UpdateSummaryResponse, commentHandwriteName),
                          IW_FIELD(UpdateSummaryResponse, commentStr),
                          IW_FIELD(UpdateSummaryResponse, content),
                          IW_FIELD(UpdateSummaryResponse, dataSource),
                          IW_FIELD(UpdateSummaryResponse, handwriteInnerName),
                          IW_FIELD(UpdateSummaryResponse, id),
                          IW_FIELD(UpdateSummaryResponse, lastModifiedTime),
                          IW_FIELD(UpdateSummaryResponse, md5Hash),
                          IW_FIELD(UpdateSummaryResponse, metadata),
                          IW_FIELD(UpdateSummaryResponse, parentUniqueIdentifier),
                          IW_FIELD(UpdateSummaryResponse, sourcePath),
                          IW_FIELD(UpdateSummaryResponse, sourceType),
                          IW_FIELD(UpdateSummaryResponse, tags)};
    }
};

}  // namespace iw::knowledge_base
