#pragma once
// The generic part of a package's JSON registry: every bean type of the package by name with
// its decoder, in a fixed order, and the conversion of single JSON values into the types of
// bean fields. Each package derives its own JsonConvert from JsonRegistry, registers its beans
// in its constructor and keeps one instance.
//
// - convert<T>(value): none for null; the value itself when it already is a T; otherwise _asT,
//   whose error becomes none and one console line "asT<T> <error> <stack>".
// - _asT<T>(value) goes by T's registry name: "String" the value's text form; "int" the text
//   as an integer, else as a number cut toward zero, else none (a non-finite or out-of-range
//   number raises); "double" and "DateTime" (ISO 8601) raise when the text does not parse;
//   "bool" "0" false, "1" true, else true exactly for "true"; a map must be a JSON object; a
//   registered bean must be a JSON object, handed to its decoder; any other name raises.
// - decodeAsT<M>(value): raw JSON unchanged when M is left open; an array (of objects only,
//   else it raises) decoded by _getListChildType; anything else by convert.
// - _getListChildType<M>(array): the first registered X with M a list of X decodes each
//   object directly (a decoder's error reaches the caller); no fit prints "<M> not found".
//
// A registry is filled once, in its constructor, and only read afterwards. One thread at a
// time; the console printer is the only thing that may be replaced.

#include "core/iw_error.h"
#include "lib_base/console.h"
#include "lib_base/json/json_type_name.h"

#include <QHash>

#include <any>
#include <functional>
#include <optional>
#include <vector>

namespace iw::json {

// A value that cannot become the asked type, or a bean that cannot be decoded.
class JsonTypeError : public IwError {
public:
    using IwError::IwError;
};

class JsonConvertClassCollection {
public:
    using Decoder = std::function<std::any(const Json& object)>;
    struct Registration {
        QString name;
        Decoder decode;
    };

    // Appends the bean under its typeName; the order of the calls is the registry order.
    template <class B>
    void add() {
        const QString name = QString::fromLatin1(B::typeName);
        index_.insert(name, static_cast<int>(entries_.size()));
        entries_.push_back({name, [](const Json& object) -> std::any { return B::fromJson(object); }});
    }

    bool containsKey(const QString& name) const { return index_.contains(name); }
    // The decoder of the name, or nullptr.
    const Decoder* find(const QString& name) const;
    // Every entry in registry order.
    const std::vector<Registration>& convertFuncMap() const { return entries_; }

private:
    std::vector<Registration> entries_;
    QHash<QString, int> index_;
};

class JsonRegistry {
public:
    JsonConvertClassCollection convertFuncMap;

    // Where the registry's diagnostic lines go (the package's default unless replaced; an
    // empty printer restores it).
    void setConsole(ConsolePrinter print) { print_ = std::move(print); }

    template <class T>
    std::optional<T> convert(const Json& value) const;

    template <class T>
    std::optional<T> _asT(const Json& value) const;

    template <class M>
    std::optional<M> decodeAsT(const Json& value) const;

    template <class M>
    std::optional<M> _getListChildType(const Json& objects) const;

    void printLine(const QString& line) const;

protected:
    // The printer used while none is set.
    explicit JsonRegistry(ConsolePrinter defaultPrint = printToStdout) : defaultPrint_(std::move(defaultPrint)) {}

private:
    ConsolePrinter defaultPrint_;
    ConsolePrinter print_;
};

namespace json_detail {
// The value's text form: a text as itself, a number in decimal, "true"/"false", and an object
// or array as compact JSON.
QString textForm(const Json& value);
std::optional<qint64> asInt(const QString& text);
double asDouble(const QString& text);
QDateTime asDateTime(const QString& text);
bool asBool(const QString& text);
std::optional<qint64> sameInt(const Json& value);
TextMap textMapFrom(const Json& object);
[[noreturn]] void unimplemented(const QString& name);
}  // namespace json_detail

template <class T>
std::optional<T> JsonRegistry::convert(const Json& value) const {
    if (value.is_null()) return std::nullopt;
    if constexpr (std::is_same_v<T, Json>) return value;
    else if constexpr (std::is_same_v<T, QString>) {
        if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    } else if constexpr (std::is_same_v<T, qint64>) {
        if (auto same = json_detail::sameInt(value)) return same;
    } else if constexpr (std::is_same_v<T, double>) {
        if (value.is_number_float()) return value.get<double>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) return value.get<bool>();
    }
    try {
        return _asT<T>(value);
    } catch (const std::exception& error) {
        const auto* traced = dynamic_cast<const IwError*>(&error);
        const QStringList trace = traced ? traced->trace() : captureStackTrace();
        printLine(QStringLiteral("asT<%1> %2 %3").arg(jsonTypeName<T>(), QString::fromUtf8(error.what()), trace.join(QLatin1Char('\n'))));
        return std::nullopt;
    }
}

template <class T>
std::optional<T> JsonRegistry::_asT(const Json& value) const {
    const QString name = jsonTypeName<T>();
    if constexpr (std::is_same_v<T, QString>) return json_detail::textForm(value);
    else if constexpr (std::is_same_v<T, qint64>) return json_detail::asInt(json_detail::textForm(value));
    else if constexpr (std::is_same_v<T, double>) return json_detail::asDouble(json_detail::textForm(value));
    else if constexpr (std::is_same_v<T, QDateTime>) return json_detail::asDateTime(json_detail::textForm(value));
    else if constexpr (std::is_same_v<T, bool>) return json_detail::asBool(json_detail::textForm(value));
    else if constexpr (std::is_same_v<T, TextMap>) {
        if (!value.is_object()) throw JsonTypeError(QStringLiteral("%1 is not a %2").arg(json_detail::textForm(value), name));
        return json_detail::textMapFrom(value);
    } else if constexpr (NamedBean<T>) {
        const JsonConvertClassCollection::Decoder* decoder = convertFuncMap.find(name);
        if (!decoder) json_detail::unimplemented(name);
        if (!value.is_object()) throw JsonTypeError(QStringLiteral("%1 is not a %2 object").arg(json_detail::textForm(value), name));
        return std::any_cast<T>((*decoder)(value));
    } else {
        json_detail::unimplemented(name);
    }
}

template <class M>
std::optional<M> JsonRegistry::decodeAsT(const Json& value) const {
    if constexpr (std::is_same_v<M, Json>) return value;
    else {
        if (value.is_array()) {
            for (const Json& element : value)
                if (!element.is_object())
                    throw JsonTypeError(QStringLiteral("%1 in a list of %2 is not an object").arg(json_detail::textForm(element), jsonTypeName<M>()));
            return _getListChildType<M>(value);
        }
        return convert<M>(value);
    }
}

template <class M>
std::optional<M> JsonRegistry::_getListChildType(const Json& objects) const {
    const QString wanted = jsonTypeName<M>();
    for (const JsonConvertClassCollection::Registration& entry : convertFuncMap.convertFuncMap()) {
        if (QStringLiteral("List<%1>").arg(entry.name) != wanted) continue;
        if constexpr (IsList<M>::value) {
            M list;
            for (const Json& object : objects) list.push_back(std::any_cast<typename M::value_type>(entry.decode(object)));
            return list;
        }
    }
    printLine(wanted + QStringLiteral(" not found"));
    return std::nullopt;
}

// The frame of a package's registry: the package's JsonConvert derives from
// PackageRegistry<JsonConvert> and adds its beans in its constructor; its beans name it as their
// registry tag (`json::JsonBean<B, JsonConvert>`). Made at its first use.
template <class Package>
class PackageRegistry : public JsonRegistry {
public:
    static Package& instance() {
        static Package registry;
        return registry;
    }
    static const JsonRegistry& registry() { return instance(); }

    // The value as M, a registered bean or a list of one (see decodeAsT).
    template <class M>
    static std::optional<M> fromJsonAsT(const Json& value) {
        return instance().template decodeAsT<M>(value);
    }

protected:
    using JsonRegistry::JsonRegistry;
};

}  // namespace iw::json
