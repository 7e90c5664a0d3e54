/*
 * Builds the digests, unique keys and display texts used for knowledge entries and their bases.
 * The digest functions join their fields in a fixed order and pass the result to md5Hex, and new
 * base keys go through it too. An absent optional field counts as empty text. Changing the order
 * or the set of joined fields changes the digest of data that is already stored.
 */
#include "knowledge_base/core/utils/string_util.h"

#include "core/clock.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/translation.h"

#include <QCryptographicHash>
#include <QUuid>

#include <chrono>

namespace iw::knowledge_base {

QString md5Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Absent and empty pieces add nothing to the buffer, so both give the same digest. With content
// "abc", source type 1 and nothing else, the hashed text is "abc1".
QString genKnowledgeMd5(const QString& content, const std::optional<QString>& knowledgeBaseUniqueAttribute,
                        std::int64_t sourceType, const std::optional<QString>& sourcePath,
                        const std::optional<QString>& metadata, const std::optional<QString>& commentStr,
                        const std::optional<QString>& commentHandwriteName) {
    // Joined into one buffer of the full size: an entry's text is several thousand characters.
    const auto text = [](const std::optional<QString>& piece) { return piece ? QStringView(*piece) : QStringView(); };
    // Needs a name of its own: the pieces are only views, and a view of a temporary string would
    // dangle before the join.
    const QString number = QString::number(sourceType);
    const QStringView pieces[] = {content,          text(knowledgeBaseUniqueAttribute), number, text(sourcePath),
                                  text(metadata),   text(commentStr),                   text(commentHandwriteName)};
    qsizetype size = 0;
    for (const QStringView piece : pieces) size += piece.size();
    QString joined;
    joined.reserve(size);
    for (const QStringView piece : pieces) joined += piece;
    return md5Hex(joined);
}

QString genKnowledgeBaseMd5(const std::optional<QString>& uniqueAttribute, const QString& name,
                            const std::optional<QString>& description) {
    return md5Hex(uniqueAttribute.value_or(QString()) + name + description.value_or(QString()));
}

// Client id, milliseconds and a random UUID are hashed together, so two calls within the same
// millisecond still differ.
QString generateUniqueAttribute() {
    const QString clientId = DependencyRegistry::instance().find<LinkDeviceStorage>()->_getClientId();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(iw::clock().now().time_since_epoch()).count();
    return md5Hex(clientId + u'_' + QString::number(millis) + u'_' + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Keeps the low byte of each UTF-16 unit and drops the high one: U+0041 gives 0x41, U+4E2D gives
// 0x2D. The result has as many bytes as the text has units.
QByteArray FixAutoLines::getBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar unit : text) bytes.append(static_cast<char>(unit.unicode() & 0xff));
    return bytes;
}

// 999999 is still written out; 1000000 is the first count shown as "999999+".
QString NumFormetExtensions::maxLimit(std::int64_t count) {
    return count > 999999 ? QStringLiteral("999999+") : QString::number(count);
}

// Only positive ids show their stored name. A negative id stands for all bases and 0 for the
// default one, and both take a translated name.
QString KnowledgeBaseExtension::trName(const db::KnowledgeBaseData& base) {
    if (base.id > 0) return base.name;
    return iw::tr(base.id < 0 ? QStringLiteral("digest_knowledge_base_all") : QStringLiteral("digest_knowledge_base_default_name"));
}

}  // namespace iw::knowledge_base
