/*
 * Holds the row types that the list answers in response_records.h are built from, so that header
 * includes this one. Each row is a plain set of optionals with its own fields() table, and the
 * codec applies that table to each element of a list. Entries and knowledge bases have nearly the
 * same members, yet they are unrelated C++ types, and the same is true of the two tag types. A
 * change to a shared key therefore has to be made in each struct that has it, both at the member
 * and in the table.
 */
#pragma once
// The entry, knowledge base, tag and digest rows of the summary API. Field tables on the shared codec (lib_base/json/json_bean.h): every
// key in its wire order, read leniently, written with null for an unset field.

#include "knowledge_base/generated/json/json_convert.h"

#include <QString>

#include <vector>

namespace iw::knowledge_base {

// One tag.
struct QueryAllSummariesResponseSummaryTagDOList : JsonBean<QueryAllSummariesResponseSummaryTagDOList> {
    // The long name keeps this type apart from the tag row further down, which has the same
    // members. C++ does not convert one into the other, so passing tags between them means copying
    // member by member.
    static constexpr const char* typeName = "QueryAllSummariesResponseSummaryTagDOList";
    // The creation time of a tag is text, unlike the numeric creationTime of entries and knowledge
    // bases, so the two can't be sorted together as they stand.
    std::optional<QString> createdAt;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> uniqueIdentifier;
    std::optional<qint64> userId;

    // The base class is instantiated while this struct is still incomplete, so it can use this
    // table inside its member functions but not in its own class body.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QueryAllSummariesResponseSummaryTagDOList, createdAt),
                          IW_FIELD(QueryAllSummariesResponseSummaryTagDOList, id),
                          IW_FIELD(QueryAllSummariesResponseSummaryTagDOList, name),
                          IW_FIELD(QueryAllSummariesResponseSummaryTagDOList, uniqueIdentifier),
                          IW_FIELD(QueryAllSummariesResponseSummaryTagDOList, userId)};
    }
};

// One knowledge base as the server holds it.
struct QueryAllSummaryGroupsResponseSummaryDOList : JsonBean<QueryAllSummaryGroupsResponseSummaryDOList> {
    // An answer names this type as the element of its vector, and the type name is a constant of
    // the class, so it adds nothing to the size of a row.
    static constexpr const char* typeName = "QueryAllSummaryGroupsResponseSummaryDOList";
    std::optional<QString> commentHandwriteName;
    std::optional<QString> commentStr;
    std::optional<QString> content;
    // Text, while creationTime on the next line is a number. The names are close enough to swap by
    // mistake, but the types differ, so assigning one to the other does not go unnoticed by the
    // compiler.
    std::optional<QString> createTime;
    std::optional<qint64> creationTime;
    std::optional<QString> dataSource;
    std::optional<QString> description;
    std::optional<QString> handwriteInnerName;
    std::optional<qint64> id;
    // A deletion mark in text form. A row in the list is thus not proof that it still counts as
    // present; the text has to be looked at, and an unset mark handled as its own case.
    std::optional<QString> isDeleted;
    std::optional<QString> isSummaryGroup;
    std::optional<qint64> lastModifiedTime;
    std::optional<QString> md5Hash;
    std::optional<QString> metadata;
    std::optional<QString> name;
    // Entries and knowledge bases both have this member. It is text, so it is to be compared with
    // a uniqueIdentifier and not with the numeric id.
    std::optional<QString> parentUniqueIdentifier;
    std::optional<QString> sourcePath;
    std::optional<qint64> sourceType;
    // A single string and not a list of tag rows, so it can't be filled from the tag structs in
    // this header without turning them into text first.
    std::optional<QString> tags;
    std::optional<QString> uniqueIdentifier;
    std::optional<QString> updateTime;
    std::optional<qint64> userId;

    // Against SummaryEntity this table lacks just handwriteMD5; the other keys match in name, type
    // and order.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, commentHandwriteName),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, commentStr),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, content),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, createTime),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, creationTime),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, dataSource),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, description),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, handwriteInnerName),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, id),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, isDeleted),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, isSummaryGroup),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, lastModifiedTime),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, md5Hash),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, metadata),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, name),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, parentUniqueIdentifier),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, sourcePath),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, sourceType),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, tags),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, uniqueIdentifier),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, updateTime),
                          IW_FIELD(QueryAllSummaryGroupsResponseSummaryDOList, userId)};
    }
};

// One tag.
struct QueryAllSummaryTagsResponseSummaryTagDOList : JsonBean<QueryAllSummaryTagsResponseSummaryTagDOList> {
    // Differs from the typeName of the first tag struct, which is what tells the two apart by
    // name, as their tables list the same keys.
    static constexpr const char* typeName = "QueryAllSummaryTagsResponseSummaryTagDOList";
    std::optional<QString> createdAt;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> uniqueIdentifier;
    // Numeric like id, so swapping the two in an assignment compiles without complaint.
    std::optional<qint64> userId;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QueryAllSummaryTagsResponseSummaryTagDOList, createdAt),
                          IW_FIELD(QueryAllSummaryTagsResponseSummaryTagDOList, id),
                          IW_FIELD(QueryAllSummaryTagsResponseSummaryTagDOList, name),
                          IW_FIELD(QueryAllSummaryTagsResponseSummaryTagDOList, uniqueIdentifier),
                          IW_FIELD(QueryAllSummaryTagsResponseSummaryTagDOList, userId)};
    }
};

// One row of the digest list ("handwriteMd5" spelt so).
struct QuerySummaryHashResponseSummaryInfoVOList : JsonBean<QuerySummaryHashResponseSummaryInfoVOList> {
    // A row pairs one entry id with two digests, one in md5Hash and one for the handwriting, so
    // either can differ while the other stays equal. Comparing md5Hash alone leaves a difference
    // in the second unseen.
    static constexpr const char* typeName = "QuerySummaryHashResponseSummaryInfoVOList";
    std::optional<qint64> id;
    std::optional<QString> md5Hash;
    std::optional<qint64> userId;
    // SummaryEntity has this as handwriteMD5, with capitals. JSON keys are case-sensitive, so
    // making the spelling uniform would change the key this row is read by.
    std::optional<QString> handwriteMd5;

    // userId stands between the two digests here, so the table follows neither the alphabet nor a
    // grouping by meaning; keep the order when adding a key.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QuerySummaryHashResponseSummaryInfoVOList, id),
                          IW_FIELD(QuerySummaryHashResponseSummaryInfoVOList, md5Hash),
                          IW_FIELD(QuerySummaryHashResponseSummaryInfoVOList, userId),
                          IW_FIELD(QuerySummaryHashResponseSummaryInfoVOList, handwriteMd5)};
    }
};

// One entry as the server holds it.
struct SummaryEntity : JsonBean<SummaryEntity> {
    // This record serves both the paged answer with all entries and the answer by ids, so a change
    // to a member reaches both.
    static constexpr const char* typeName = "SummaryEntity";
    std::optional<QString> commentHandwriteName;
    std::optional<QString> commentStr;
    // toString gives this text and commentStr in shortened form: a content of 25 characters
    // appears as its first 10 followed by "...". Its result therefore suits display and can't be
    // read back into the same entry; use toJson where the full values matter.
    std::optional<QString> content;
    std::optional<QString> createTime;
    std::optional<qint64> creationTime;
    std::optional<QString> dataSource;
    std::optional<QString> description;
    std::optional<QString> handwriteInnerName;
    // The one member that the knowledge base row does not have. Like the rest it may be unset,
    // which differs from holding an empty string, so a comparison with a local digest has to
    // decide how to treat both.
    std::optional<QString> handwriteMD5;
    std::optional<qint64> id;
    std::optional<QString> isDeleted;
    std::optional<QString> isSummaryGroup;
    // A number as in the request bodies, whereas updateTime further down is text; use this one
    // when comparing with the lastModifiedTime of a request.
    std::optional<qint64> lastModifiedTime;
    std::optional<QString> md5Hash;
    std::optional<QString> metadata;
    std::optional<QString> name;
    std::optional<QString> parentUniqueIdentifier;
    std::optional<QString> sourcePath;
    std::optional<qint64> sourceType;
    std::optional<QString> tags;
    std::optional<QString> uniqueIdentifier;
    std::optional<QString> updateTime;
    std::optional<qint64> userId;

    // The JSON text, content and comment shortened to 10 characters and "..." ("null" when empty).
    QString toString() const;

    // The table covers the full values of all members; the shortening belongs to toString and does
    // not affect what this table reads or writes.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SummaryEntity, commentHandwriteName),
                          IW_FIELD(SummaryEntity, commentStr),
                          IW_FIELD(SummaryEntity, content),
                          IW_FIELD(SummaryEntity, createTime),
                          IW_FIELD(SummaryEntity, creationTime),
                          IW_FIELD(SummaryEntity, dataSource),
                          IW_FIELD(SummaryEntity, description),
                          IW_FIELD(SummaryEntity, handwriteInnerName),
                          IW_FIELD(SummaryEntity, handwriteMD5),
                          IW_FIELD(SummaryEntity, id),
                          IW_FIELD(SummaryEntity, isDeleted),
                          IW_FIELD(SummaryEntity, isSummaryGroup),
                          IW_FIELD(SummaryEntity, lastModifiedTime),
                          IW_FIELD(SummaryEntity, md5Hash),
                          IW_FIELD(SummaryEntity, metadata),
                          IW_FIELD(SummaryEntity, name),
                          IW_FIELD(SummaryEntity, parentUniqueIdentifier),
                          IW_FIELD(SummaryEntity, sourcePath),
                          IW_FIELD(SummaryEntity, sourceType),
                          IW_FIELD(SummaryEntity, tags),
                          IW_FIELD(SummaryEntity, uniqueIdentifier),
                          IW_FIELD(SummaryEntity, updateTime),
                          IW_FIELD(SummaryEntity, userId)};
    }
};

}  // namespace iw::knowledge_base
