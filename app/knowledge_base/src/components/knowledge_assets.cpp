/*
 * Maps icon names to resource paths and picks a knowledge base's icon from its name.
 */
#include "knowledge_base/components/knowledge_assets.h"

#include "knowledge_base/core/utils/string_util.h"

#include <QSet>

namespace iw::knowledge_base {

QString knowledgeAsset(const QString& icon) {
    const bool fileBrowser = icon.startsWith(QStringLiteral("assets/images/"));
    return (fileBrowser ? QStringLiteral(":/file_explorer/") : QStringLiteral(":/knowledge_base/")) + icon;
}

QString baseIcon(const db::KnowledgeBaseData& base) {
    static const QSet<QString> quoteNames{QStringLiteral("quote"), QStringLiteral("quotes"), QStringLiteral("格言"),
                                          QStringLiteral("名言"), QStringLiteral("名言集")};
    // The base with id 0 is matched by its translated name. The match is on the whole name,
    // ignoring case: "Quotes" gets the quote icon, "My quotes" the digest one.
    const QString name = base.id == 0 ? KnowledgeBaseExtension::trName(base) : base.name;
    return quoteNames.contains(name.toLower()) ? QStringLiteral("assets/quote.svg") : QStringLiteral("assets/ic_digest.svg");
}

}  // namespace iw::knowledge_base
