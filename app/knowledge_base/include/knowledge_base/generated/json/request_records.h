/*
 * Defines what the client sends to add an entry, change an entry or change a knowledge base. For
 * entries a static fromLocal builds the body from a database row, and toJson then turns the filled
 * members into JSON through the fields() table. The knowledge base body has no such builder, so
 * its caller sets the members one by one. An add carries no server id because the row has none
 * yet, while both change bodies carry an id that names the server's row. A member left unset still
 * appears in the body as null, so forgetting one is not the same as leaving its key out.
 */
#pragma once
// The request bodies of the summary API, written with toJson. Field tables on the shared codec (lib_base/json/json_bean.h): every
// key in its wire order, read leniently, written with null for an unset field.

#include "knowledge_base/generated/json/json_convert.h"

#include "lib_base/database/tables/knowledge.h"

#include <QString>

#include <vector>

namespace iw::knowledge_base {

// The body of a new entry.
struct AddSummaryRequestBody : JsonBean<AddSummaryRequestBody> {
    // This text is separate from the struct's name, so renaming the struct does not change it and
    // the compiler does not compare the two.
    static constexpr const char* typeName = "AddSummaryRequestBody";
    std::optional<QString> commentHandwriteName;
    std::optional<QString> commentStr;
    std::optional<QString> content;
    // Milliseconds need the 64-bit type: a signed 32-bit number ends at 2147483647, which is under
    // 25 days when counted in milliseconds.
    std::optional<qint64> creationTime;
    // One of the three members that fromLocal leaves empty, with tags and uniqueIdentifier; a
    // caller that wants them sent with a value sets them after the call.
    std::optional<QString> dataSource;
    std::optional<QString> handwriteInnerName;
    std::optional<QString> handwriteMD5;
    std::optional<qint64> lastModifiedTime;
    std::optional<QString> md5Hash;
    std::optional<QString> metadata;
    std::optional<QString> parentUniqueIdentifier;
    std::optional<QString> sourcePath;
    std::optional<qint64> sourceType;
    std::optional<QString> tags;
    std::optional<QString> uniqueIdentifier;

    // The upload of a local row: its values, times in milliseconds; source, tags and identifier
    // left empty.
    static AddSummaryRequestBody fromLocal(const db::KnowledgeData& local);

    // IW_FIELD gets only the type and the member, with no separate key text, so renaming a member
    // here also touches the JSON key the server sees.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(AddSummaryRequestBody, commentHandwriteName),
                          IW_FIELD(AddSummaryRequestBody, commentStr),
                          IW_FIELD(AddSummaryRequestBody, content),
                          IW_FIELD(AddSummaryRequestBody, creationTime),
                          IW_FIELD(AddSummaryRequestBody, dataSource),
                          IW_FIELD(AddSummaryRequestBody, handwriteInnerName),
                          IW_FIELD(AddSummaryRequestBody, handwriteMD5),
                          IW_FIELD(AddSummaryRequestBody, lastModifiedTime),
                          IW_FIELD(AddSummaryRequestBody, md5Hash),
                          IW_FIELD(AddSummaryRequestBody, metadata),
                          IW_FIELD(AddSummaryRequestBody, parentUniqueIdentifier),
                          IW_FIELD(AddSummaryRequestBody, sourcePath),
                          IW_FIELD(AddSummaryRequestBody, sourceType),
                          IW_FIELD(AddSummaryRequestBody, tags),
                          IW_FIELD(AddSummaryRequestBody, uniqueIdentifier)};
    }
};

// The body of a changed knowledge base.
struct UpdateSummaryGroupRequestBody : JsonBean<UpdateSummaryGroupRequestBody> {
    static constexpr const char* typeName = "UpdateSummaryGroupRequestBody";
    std::optional<QString> commentHandwriteName;
    std::optional<QString> commentStr;
    std::optional<QString> description;
    std::optional<QString> handwriteInnerName;
    // Names the knowledge base to change by its numeric id, while uniqueIdentifier below is a
    // separate text identifier; the two have different types and can't stand in for each other.
    std::optional<qint64> id;
    std::optional<qint64> lastModifiedTime;
    std::optional<QString> md5Hash;
    std::optional<QString> metadata;
    std::optional<QString> name;
    std::optional<QString> uniqueIdentifier;

    // The table has neither a content key nor a digest of the handwriting, unlike the entry
    // bodies, so those values can't be sent with a knowledge base change.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UpdateSummaryGroupRequestBody, commentHandwriteName),
                          IW_FIELD(UpdateSummaryGroupRequestBody, commentStr),
                          IW_FIELD(UpdateSummaryGroupRequestBody, description),
                          IW_FIELD(UpdateSummaryGroupRequestBody, handwriteInnerName),
                          IW_FIELD(UpdateSummaryGroupRequestBody, id),
                          IW_FIELD(UpdateSummaryGroupRequestBody, lastModifiedTime),
                          IW_FIELD(UpdateSummaryGroupRequestBody, md5Hash),
                          IW_FIELD(UpdateSummaryGroupRequestBody, metadata),
                          IW_FIELD(UpdateSummaryGroupRequestBody, name),
                          IW_FIELD(UpdateSummaryGroupRequestBody, uniqueIdentifier)};
    }
};

// The body of a changed entry.
struct UpdateSummaryRequestBody : JsonBean<UpdateSummaryRequestBody> {
    static constexpr const char* typeName = "UpdateSummaryRequestBody";
    std::optional<QString> commentHandwriteName;
    std::optional<QString> commentStr;
    std::optional<QString> content;
    std::optional<QString> dataSource;
    std::optional<QString> handwriteInnerName;
    // The server id that an add returned in AddResponse. It is optional like the rest, so a row
    // that has not been uploaded yet would compile here and go out with a null id.
    std::optional<qint64> id;
    std::optional<qint64> lastModifiedTime;
    std::optional<QString> md5Hash;
    std::optional<QString> metadata;
    std::optional<QString> parentUniqueIdentifier;
    std::optional<QString> sourcePath;
    std::optional<qint64> sourceType;
    std::optional<QString> tags;
    // Declared last and listed last in the table, whereas the add body has it beside
    // handwriteInnerName. The place is part of the key order, so moving it to match the add body
    // changes the JSON written.
    std::optional<QString> handwriteMD5;

    // The change of a local row under its server id, by the rule of AddSummaryRequestBody's,
    // without the creation time.
    static UpdateSummaryRequestBody fromLocal(const db::KnowledgeData& local);

    // There is no creationTime and no uniqueIdentifier here, so a change can't alter either value
    // through this body.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UpdateSummaryRequestBody, commentHandwriteName),
                          IW_FIELD(UpdateSummaryRequestBody, commentStr),
                          IW_FIELD(UpdateSummaryRequestBody, content),
                          IW_FIELD(UpdateSummaryRequestBody, dataSource),
                          IW_FIELD(UpdateSummaryRequestBody, handwriteInnerName),
                          IW_FIELD(UpdateSummaryRequestBody, id),
                          IW_FIELD(UpdateSummaryRequestBody, lastModifiedTime),
                          IW_FIELD(UpdateSummaryRequestBody, md5Hash),
                          IW_FIELD(UpdateSummaryRequestBody, metadata),
                          IW_FIELD(UpdateSummaryRequestBody, parentUniqueIdentifier),
                          IW_FIELD(UpdateSummaryRequestBody, sourcePath),
                          IW_FIELD(UpdateSummaryRequestBody, sourceType),
                          IW_FIELD(UpdateSummaryRequestBody, tags),
                          IW_FIELD(UpdateSummaryRequestBody, handwriteMD5)};
    }
};

}  // namespace iw::knowledge_base
