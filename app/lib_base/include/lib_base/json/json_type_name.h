#pragma once
// The names under which a JSON registry knows the C++ types of bean fields: "String", "int",
// "double", "DateTime", "bool", "Map<String, String?>", "List<X>", a bean's class name, and
// "dynamic" for a payload left open (raw JSON). The conversion rules are chosen by these names.

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace iw::json {

using Json = nlohmann::ordered_json;

// A map from text to optional text, in the order of its JSON object. A type of its own, so that
// it is never taken for a list of beans.
struct TextMap : std::vector<std::pair<QString, std::optional<QString>>> {
    using vector::vector;
};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// A bean names itself with a static `typeName`.
template <class T>
concept NamedBean = requires { T::typeName; };

template <class T>
QString jsonTypeName() {
    if constexpr (std::is_same_v<T, QString>) return QStringLiteral("String");
    else if constexpr (std::is_same_v<T, qint64>) return QStringLiteral("int");
    else if constexpr (std::is_same_v<T, double>) return QStringLiteral("double");
    else if constexpr (std::is_same_v<T, QDateTime>) return QStringLiteral("DateTime");
    else if constexpr (std::is_same_v<T, bool>) return QStringLiteral("bool");
    else if constexpr (std::is_same_v<T, TextMap>) return QStringLiteral("Map<String, String?>");
    else if constexpr (std::is_same_v<T, Json>) return QStringLiteral("dynamic");
    else if constexpr (IsList<T>::value) return QStringLiteral("List<%1>").arg(jsonTypeName<typename T::value_type>());
    else {
        static_assert(NamedBean<T>, "a field type the registry has no name for");
        return QString::fromLatin1(T::typeName);
    }
}

}  // namespace iw::json
