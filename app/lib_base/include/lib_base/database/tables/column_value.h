#pragma once
// Building blocks of the typed tables: a change set's per-column Value (absent, or present with
// a value, NULL included), column maps, and the text forms of field values.

#include "lib_base/database/sql_error.h"
#include "lib_base/database/sql_value.h"
#include "lib_base/database/tables/milliseconds_time.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace iw::db {

// One column of a change set. A nullable column is Value<std::optional<T>>, so "present with
// none" writes NULL.
template <class T>
class Value {
public:
    Value() = default;
    template <class U>
        requires std::is_constructible_v<T, U&&>
    Value(U&& value) : present_(true), value_(std::forward<U>(value)) {}
    static Value absent() { return {}; }

    bool present() const { return present_; }
    const T& value() const { return value_; }
    bool operator==(const Value&) const = default;

private:
    bool present_ = false;
    T value_{};
};

// SQL column name and value, in column order.
using ColumnValues = std::vector<std::pair<QString, SqlValue>>;

// A row field that cannot be read (NULL in a not-null field, a value of the wrong kind, a value
// no converter maps); names the table and the column.
class RowReadError : public IwError {
public:
    using IwError::IwError;
};

// Date-times are stored as whole seconds since the Unix epoch. They are read back in UTC: the
// same instant as any other form, without a look-up of the local time zone per value (which
// costs more than the rest of a row's decoding).
inline SqlValue dateTimeToSql(const QDateTime& at) { return static_cast<std::int64_t>(at.toSecsSinceEpoch()); }
inline QDateTime dateTimeFromSql(std::int64_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); }

// Text forms of field values as the row records print them.
inline QString fieldText(const QString& v) { return v; }
inline QString fieldText(std::int64_t v) { return QString::number(v); }
inline QString fieldText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// In local time, as the lines always read: the time-zone look-up is paid only when a line is made.
inline QString fieldText(const QDateTime& v) { return v.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }
QString fieldText(TimePoint v);

// The enumeration value at a stored position; RowReadError when the enumeration of `count`
// values has none there.
template <class E>
E enumAtPosition(std::int64_t stored, std::size_t count, const char* type) {
    if (stored < 0 || stored >= static_cast<std::int64_t>(count))
        throw RowReadError(QStringLiteral("%1 is out of the range of %2").arg(stored).arg(QString::fromLatin1(type)));
    return static_cast<E>(stored);
}

// InvalidDataError naming every required field an insert's change set leaves absent.
void requirePresent(const char* table, std::initializer_list<std::pair<const char*, bool>> fieldsPresent);
template <class T>
QString fieldText(const std::optional<T>& v) {
    return v ? fieldText(*v) : QStringLiteral("null");
}
template <class T>
QString fieldText(const Value<T>& v) {
    return v.present() ? QStringLiteral("Value(") + fieldText(v.value()) + u')' : QStringLiteral("Value.absent()");
}

// "Name(field: value, field: value)".
class RecordText {
public:
    explicit RecordText(const char* type) : text_(QString::fromLatin1(type) + u'(') {}
    template <class T>
    RecordText& field(const char* name, const T& value) {
        if (!first_) text_ += QStringLiteral(", ");
        first_ = false;
        text_ += QString::fromLatin1(name) + QStringLiteral(": ") + fieldText(value);
        return *this;
    }
    QString done() const { return text_ + u')'; }

private:
    QString text_;
    bool first_ = true;
};

}  // namespace iw::db
