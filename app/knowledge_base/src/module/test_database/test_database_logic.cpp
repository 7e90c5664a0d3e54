/*
 * Writes a JSON object as one line of plain text, in the object's own key order.
 */
#include "knowledge_base/module/test_database/test_database_logic.h"

#include <QStringList>

namespace iw::knowledge_base {

QString TestDatabaseLogic::mapText(const nlohmann::ordered_json& map) {
    QStringList pairs;
    for (const auto& [key, value] : map.items()) {
        // Strings lose their quotes and other values keep their JSON form: name "a" and ids [1,2]
        // give {name: a, ids: [1,2]}. An empty object gives {}.
        const QString text = value.is_null() ? QStringLiteral("null")
                             : value.is_string() ? QString::fromStdString(value.get<std::string>())
                                                 : QString::fromStdString(value.dump());
        pairs << QString::fromStdString(key) + QStringLiteral(": ") + text;
    }
    return QLatin1Char('{') + pairs.join(QStringLiteral(", ")) + QLatin1Char('}');
}

}  // namespace iw::knowledge_base
