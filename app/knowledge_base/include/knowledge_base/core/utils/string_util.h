#pragma once
// The digests and small texts of the knowledge package: the data digests by which the sync sees
// a changed row, the unique attribute of a new knowledge base, and the display forms of counts,
// text lengths and base names.

#include "lib_base/database/tables/knowledge_base.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace iw::knowledge_base {

// MD5 (32 lower-case hex digits) of the text's UTF-8.
QString md5Hex(const QString& text);
// MD5 (32 lower-case hex digits) of content, attribute, source type in decimal, source path,
// metadata, comment and handwriting name joined with no separator; an absent field is empty.
QString genKnowledgeMd5(const QString& content, const std::optional<QString>& knowledgeBaseUniqueAttribute,
                        std::int64_t sourceType, const std::optional<QString>& sourcePath = std::nullopt,
                        const std::optional<QString>& metadata = std::nullopt,
                        const std::optional<QString>& commentStr = std::nullopt,
                        const std::optional<QString>& commentHandwriteName = std::nullopt);
// MD5 of the attribute, the name and the description joined.
QString genKnowledgeBaseMd5(const std::optional<QString>& uniqueAttribute, const QString& name,
                            const std::optional<QString>& description);
// MD5 of "<client id>_<now in ms>_<new UUID v4>": two bases made in one millisecond differ. The
// client id is the registered LinkDeviceStorage's.
QString generateUniqueAttribute();

struct FixAutoLines {
    // One byte per UTF-16 code unit (its low 8 bits): the length the screens limit.
    static QByteArray getBytes(const QString& text);
};

struct NumFormetExtensions {
    // "999999+" above 999999, else the decimal text.
    static QString maxLimit(std::int64_t count);
};

struct KnowledgeBaseExtension {
    // The row's name for a positive id; the translated "all" view for a negative id and the
    // translated default base for id 0, whatever name the row carries.
    static QString trName(const db::KnowledgeBaseData& base);
};

}  // namespace iw::knowledge_base
