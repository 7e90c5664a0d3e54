#pragma once
// Beans: plain records whose wire form is a table of fields (key, member, type; the initial
// value is the member's own). One generic decoder and encoder read the table, converting
// single values through the registry of the bean's package:
//
// - fromJson reads the keys in table order and ignores others. A single value (text, integer,
//   flag, nested bean) goes through the registry's convert and is set only when that gives a
//   value. A list must be an array (or missing, or null) whose every element gives a bean; a map
//   must be an object (or missing, or null), its null values kept. Anything else makes the
//   whole bean fail with JsonTypeError.
// - toJson writes every key in table order, unset fields as null.
//
// A package names its registry with a tag type that has `static const JsonRegistry& registry()`
// (its PackageRegistry has) and gives its beans an alias,
// `template <class B> using JsonBean = json::JsonBean<B, JsonConvert>;`:
//
//   struct Entry : JsonBean<Entry> {
//       static constexpr const char* typeName = "Entry";
//       std::optional<QString> id;
//       static constexpr auto fields() { return std::tuple{IW_FIELD(Entry, id)}; }
//   };

#include "lib_base/json/json_registry.h"

#include <tuple>

namespace iw::json {

template <class B, class T>
struct Field {
    const char* key;
    std::optional<T> B::*member;
};

// Spelled out for compilers without deduction from aggregate initialisation (clang 16).
template <class B, class T>
Field(const char*, std::optional<T> B::*) -> Field<B, T>;

#define IW_FIELD(Bean, member) ::iw::json::Field{#member, &Bean::member}

namespace json_detail {

template <class T>
Json encodeValue(const T& value) {
    if constexpr (std::is_same_v<T, QString>) return value.toStdString();
    else if constexpr (std::is_same_v<T, QDateTime>) return value.toString(Qt::ISODateWithMs).toStdString();
    else if constexpr (std::is_same_v<T, TextMap>) {
        Json object = Json::object();
        for (const auto& [key, text] : value) object[key.toStdString()] = text ? Json(text->toStdString()) : Json();
        return object;
    } else if constexpr (IsList<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(encodeValue(element));
        return array;
    } else if constexpr (NamedBean<T>) return value.toJson();
    else return value;
}

template <class T>
std::optional<T> decodeValue(const JsonRegistry& registry, const Json& value, const char* key) {
    if constexpr (IsList<T>::value) {
        using Element = typename T::value_type;
        if (value.is_null()) return std::nullopt;
        if (!value.is_array()) throw JsonTypeError(QStringLiteral("\"%1\" is not a list: %2").arg(QLatin1String(key), textForm(value)));
        T list;
        for (const Json& element : value) {
            std::optional<Element> decoded = registry.convert<Element>(element);
            if (!decoded)
                throw JsonTypeError(QStringLiteral("an element of \"%1\" is no %2: %3").arg(QLatin1String(key), jsonTypeName<Element>(), textForm(element)));
            list.push_back(std::move(*decoded));
        }
        return list;
    } else if constexpr (std::is_same_v<T, TextMap>) {
        if (value.is_null()) return std::nullopt;
        if (!value.is_object()) throw JsonTypeError(QStringLiteral("\"%1\" is not a map: %2").arg(QLatin1String(key), textForm(value)));
        return textMapFrom(value);
    } else {
        return registry.convert<T>(value);
    }
}

}  // namespace json_detail

template <class B, class Package>
struct JsonBean {
    // Throws JsonTypeError for a list or map key of the wrong shape, or a value that is no object.
    static B fromJson(const Json& json) {
        if (!json.is_object()) throw JsonTypeError(QStringLiteral("%1 is not a %2 object").arg(json_detail::textForm(json), QLatin1String(B::typeName)));
        const JsonRegistry& registry = Package::registry();
        B bean;
        std::apply([&](const auto&... field) { (read(registry, bean, json, field), ...); }, B::fields());
        return bean;
    }

    Json toJson() const {
        Json json = Json::object();
        const B& bean = static_cast<const B&>(*this);
        std::apply([&](const auto&... field) { (write(bean, json, field), ...); }, B::fields());
        return json;
    }

private:
    template <class T>
    static void read(const JsonRegistry& registry, B& bean, const Json& json, const Field<B, T>& field) {
        const auto found = json.find(field.key);
        const Json& value = found == json.end() ? nullJson() : *found;
        if (std::optional<T> decoded = json_detail::decodeValue<T>(registry, value, field.key)) bean.*field.member = std::move(decoded);
    }

    template <class T>
    static void write(const B& bean, Json& json, const Field<B, T>& field) {
        const std::optional<T>& value = bean.*field.member;
        json[field.key] = value ? json_detail::encodeValue(*value) : Json();
    }

    static const Json& nullJson() {
        static const Json null;
        return null;
    }
};

}  // namespace iw::json
