#pragma once
// Generic record work of the typed tables. A table lists its columns once, as
//
//     template <class F, class... Records> static void forEachColumn(F&& f, Records&... r)
//     { f("sql_name", "fieldName", r.field...); ... }
//
// over row records and change sets alike (the change set's slots have the row fields' names),
// and the functions here derive from it the column maps, reading, text and JSON forms, copies
// and change sets. The value kinds and their SQL forms: integers, texts, truth values (0/1),
// TimePoint (milliseconds), enumerations (their position), each optional (none is NULL).

#include "lib_base/database/tables/column_value.h"
#include "lib_base/database/tables/milliseconds_time.h"
#include "lib_base/database/tables/row_reader.h"

#include <nlohmann/json.hpp>

#include <type_traits>

namespace iw::db::record {

// SQL form of a field value.
inline SqlValue sqlOf(std::int64_t v) { return v; }
inline SqlValue sqlOf(const QString& v) { return v; }
inline SqlValue sqlOf(bool v) { return static_cast<std::int64_t>(v ? 1 : 0); }
inline SqlValue sqlOf(TimePoint v) { return DateTimeWithMillisecondsConverter::toSql(v); }
template <class E>
    requires std::is_enum_v<E>
SqlValue sqlOf(E v) {
    return static_cast<std::int64_t>(v);
}
template <class T>
SqlValue sqlOf(const std::optional<T>& v) {
    return v ? sqlOf(*v) : SqlValue(std::monostate{});
}

// Reading a field of a row; an enumeration E reads through E's converter, found by
// enumFromSql(std::int64_t, E*) next to the enumeration (throws RowReadError when no value
// has the stored position).
inline void readInto(const RowReader& read, const char* column, std::int64_t& out) { out = read.integer(column); }
inline void readInto(const RowReader& read, const char* column, std::optional<std::int64_t>& out) {
    out = read.optionalInteger(column);
}
inline void readInto(const RowReader& read, const char* column, QString& out) { out = read.text(column); }
inline void readInto(const RowReader& read, const char* column, std::optional<QString>& out) {
    out = read.optionalText(column);
}
inline void readInto(const RowReader& read, const char* column, bool& out) { out = read.truth(column); }
inline void readInto(const RowReader& read, const char* column, TimePoint& out) {
    out = read.converted(column, DateTimeWithMillisecondsConverter::fromSql);
}
template <class E>
    requires std::is_enum_v<E>
void readInto(const RowReader& read, const char* column, E& out) {
    out = read.converted(column, [](std::int64_t stored) { return enumFromSql(stored, static_cast<E*>(nullptr)); });
}

// JSON form of a field value: as stored, times in milliseconds, enumerations by their text form.
inline nlohmann::ordered_json jsonOf(std::int64_t v) { return v; }
inline nlohmann::ordered_json jsonOf(const QString& v) { return v.toStdString(); }
inline nlohmann::ordered_json jsonOf(bool v) { return v; }
inline nlohmann::ordered_json jsonOf(TimePoint v) { return DateTimeWithMillisecondsConverter::toSql(v); }
template <class E>
    requires std::is_enum_v<E>
nlohmann::ordered_json jsonOf(E v) {
    return fieldText(v).toStdString();
}
template <class T>
nlohmann::ordered_json jsonOf(const std::optional<T>& v) {
    return v ? jsonOf(*v) : nlohmann::ordered_json();
}

// Reading a field from its JSON form (integers, texts, truth values, each optional: null or a
// missing key is none). Throws nlohmann's type_error for a value of another kind.
inline void jsonInto(const nlohmann::ordered_json& v, std::int64_t& out) { out = v.get<std::int64_t>(); }
inline void jsonInto(const nlohmann::ordered_json& v, QString& out) { out = QString::fromStdString(v.get<std::string>()); }
inline void jsonInto(const nlohmann::ordered_json& v, bool& out) { out = v.get<bool>(); }
template <class T>
void jsonInto(const nlohmann::ordered_json& v, std::optional<T>& out) {
    T value{};
    jsonInto(v, value);
    out = std::move(value);
}

// The record of a JSON object written by toJson. One InvalidDataError names every key that is
// missing or null for a field that takes no none, and every key of the wrong kind.
template <class Table, class Record>
Record fromJson(const nlohmann::ordered_json& json) {
    Record record;
    QStringList missing;
    QStringList mistyped;
    Table::forEachColumn(
        [&](const char*, const char* name, auto& field) {
            const auto found = json.is_object() ? json.find(name) : json.end();
            if (found == json.end() || found->is_null()) {
                if constexpr (!requires { field.has_value(); }) missing << QString::fromLatin1(name);
                return;
            }
            try {
                jsonInto(*found, field);
            } catch (const nlohmann::json::exception&) {
                mistyped << QString::fromLatin1(name);
            }
        },
        record);
    QStringList faults;
    if (!missing.isEmpty()) faults << QStringLiteral("missing ") + missing.join(QStringLiteral(", "));
    if (!mistyped.isEmpty()) faults << QStringLiteral("wrong kind of value in ") + mistyped.join(QStringLiteral(", "));
    if (!faults.isEmpty())
        throw InvalidDataError(QString::fromLatin1(Table::tableName) + QStringLiteral(": ") + faults.join(QStringLiteral("; ")));
    return record;
}

template <class Table, class Record>
Record map(const SqlResult& result, std::size_t row, const QString& prefix) {
    const RowReader read(result, row, QString::fromLatin1(Table::tableName), prefix);
    Record record;
    Table::forEachColumn([&](const char* column, const char*, auto& field) { readInto(read, column, field); }, record);
    return record;
}

// The present slots, in column order.
template <class Table, class Change>
ColumnValues toColumns(const Change& change) {
    ColumnValues present;
    present.reserve(static_cast<std::size_t>(Table::columns().size()));
    // The names come from the table's shared column list: no text is made per row.
    auto name = Table::columns().cbegin();
    Table::forEachColumn(
        [&](const char* column, const char*, const auto& slot) {
            Q_ASSERT(*name == QLatin1String(column));
            if (slot.present()) present.emplace_back(*name, sqlOf(slot.value()));
            ++name;
        },
        change);
    return present;
}

// A change set whose columns are exactly its table's slots (its toColumns is toColumns below)
// declares `static constexpr bool plainColumns = true;`: bulk inserts then take its values
// straight from the slots, through the table's column layout.
template <class Change>
constexpr bool hasPlainColumns = requires { requires Change::plainColumns; };

// The present slots as bits, bit n for the table's column n.
template <class Table, class Change>
std::uint64_t presentColumns(const Change& change) {
    std::uint64_t present = 0;
    int column = 0;
    Table::forEachColumn(
        [&](const char*, const char*, const auto& slot) {
            if (slot.present()) present |= std::uint64_t{1} << column;
            ++column;
        },
        change);
    return present;
}

// The present slots' values, in column order, as the next values of the batch's row.
template <class Table, class Change>
void addPresentValues(const Change& change, BatchParams& batch) {
    Table::forEachColumn(
        [&](const char*, const char*, const auto& slot) {
            if (slot.present()) batch.add(sqlOf(slot.value()));
        },
        change);
}

// "Type(field: value, ...)"; a field can be shown through `shown` (the identity by default).
template <class Table, class Record, class Show = std::nullptr_t>
QString toText(const char* type, const Record& record, Show shown = nullptr) {
    RecordText text(type);
    Table::forEachColumn(
        [&](const char*, const char* name, const auto& field) {
            if constexpr (std::is_same_v<Show, std::nullptr_t>) text.field(name, field);
            else text.field(name, shown(name, field));
        },
        record);
    return text.done();
}

template <class Table, class Record>
nlohmann::ordered_json toJson(const Record& record) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    Table::forEachColumn([&](const char*, const char* name, const auto& field) { json[name] = jsonOf(field); }, record);
    return json;
}

// A copy of the row or change set with the slots present in `changes` replaced.
template <class Table, class Record, class Change>
Record copyWith(Record copy, const Change& changes) {
    Table::forEachColumn(
        [](const char*, const char*, auto& target, const auto& slot) {
            if (slot.present()) target = slot.value();
        },
        copy, changes);
    return copy;
}

// Every column present, except nullable ones holding none.
template <class Table, class Change, class Record>
Change toCompanion(const Record& record) {
    Change change;
    Table::forEachColumn(
        [](const char*, const char*, const auto& field, auto& slot) {
            using Field = std::decay_t<decltype(field)>;
            if constexpr (requires { field.has_value(); }) {
                if (field.has_value()) slot = Value<Field>(field);
            } else {
                slot = Value<Field>(field);
            }
        },
        record, change);
    return change;
}

// The SQL names of the columns, in column order.
template <class Table, class Record>
QStringList columnNames() {
    QStringList names;
    Record record;
    Table::forEachColumn([&](const char* column, const char*, const auto&) { names << QString::fromLatin1(column); }, record);
    return names;
}

}  // namespace iw::db::record
