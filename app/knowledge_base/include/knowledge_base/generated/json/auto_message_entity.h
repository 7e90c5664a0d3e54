/*
 * Describes the payload of a knowledge push event as one flat record, covering a base or an entry
 * alike, so which members are filled depends on the message. JsonBean takes the record as its own
 * template argument and reaches the members through the table that fields() returns, so the struct
 * holds no parsing code. Reading fills the optionals from the JSON and writing walks the same
 * table back. Nothing here checks that a message is complete, so a consumer tests each optional
 * before taking its value.
 */
#pragma once
// The knowledge push event's custom data. Field tables on the shared codec (lib_base/json/json_bean.h): every
// key in its wire order, read leniently, written with null for an unset field.

#include "knowledge_base/generated/json/json_convert.h"

#include <QString>

#include <vector>

namespace iw::knowledge_base {

// The custom data of the knowledge push event: "messageType" ADD_DIGEST, UPDATE_DIGEST or DELETE_DIGEST; "dataType" "1" a base, "2" an entry.
struct AutoMessageEntity : JsonBean<AutoMessageEntity> {
    static constexpr const char* typeName = "AutoMessageEntity";
    std::optional<QString> messageType;
    // This is text, so it compares with "2" and not with the number 2. An unset optional compares
    // unequal to any string, so a message without the key matches neither kind.
    std::optional<QString> dataType;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> uniqueIdentifier;
    std::optional<QString> description;
    std::optional<qint64> userId;
    std::optional<QString> parentUniqueIdentifier;
    std::optional<QString> content;
    std::optional<QString> sourcePath;
    std::optional<qint64> sourceType;
    // Held as text, like isDeleted below, so a filled optional says only that the key came with a
    // value; the text itself still has to be compared.
    std::optional<QString> isSummaryGroup;
    std::optional<QString> md5Hash;
    std::optional<QString> metadata;
    std::optional<QString> commentStr;
    std::optional<QString> commentHandwriteName;
    std::optional<QString> handwriteInnerName;
    std::optional<QString> handwriteMD5;
    // This time and lastModifiedTime are 64-bit numbers, while createTime and updateTime below are
    // text, so the two pairs can't be compared or assigned without a conversion.
    std::optional<qint64> creationTime;
    std::optional<qint64> lastModifiedTime;
    std::optional<QString> isDeleted;
    std::optional<QString> createTime;
    std::optional<QString> updateTime;
    std::optional<qint64> timestamp;

    // A new member needs a line here as well as its declaration; without one it compiles but is
    // neither read nor written.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(AutoMessageEntity, messageType),
                          IW_FIELD(AutoMessageEntity, dataType),
                          IW_FIELD(AutoMessageEntity, id),
                          IW_FIELD(AutoMessageEntity, name),
                          IW_FIELD(AutoMessageEntity, uniqueIdentifier),
                          IW_FIELD(AutoMessageEntity, description),
                          IW_FIELD(AutoMessageEntity, userId),
                          IW_FIELD(AutoMessageEntity, parentUniqueIdentifier),
                          IW_FIELD(AutoMessageEntity, content),
                          IW_FIELD(AutoMessageEntity, sourcePath),
                          IW_FIELD(AutoMessageEntity, sourceType),
                          IW_FIELD(AutoMessageEntity, isSummaryGroup),
                          IW_FIELD(AutoMessageEntity, md5Hash),
                          IW_FIELD(AutoMessageEntity, metadata),
                          IW_FIELD(AutoMessageEntity, commentStr),
                          IW_FIELD(AutoMessageEntity, commentHandwriteName),
                          IW_FIELD(AutoMessageEntity, handwriteInnerName),
                          IW_FIELD(AutoMessageEntity, handwriteMD5),
                          IW_FIELD(AutoMessageEntity, creationTime),
                          IW_FIELD(AutoMessageEntity, lastModifiedTime),
                          IW_FIELD(AutoMessageEntity, isDeleted),
                          IW_FIELD(AutoMessageEntity, createTime),
                          IW_FIELD(AutoMessageEntity, updateTime),
                          IW_FIELD(AutoMessageEntity, timestamp)};
    }
};

}  // namespace iw::knowledge_base
