/*
 * Converts values on their way to and from SQLite: to literals in SQL text, into the flat storage
 * of a batch, and out of a result by column name. A batch keeps the values of all its rows in one
 * vector, with row ends marking where each row stops.
 */
#include "lib_base/database/sql_value.h"

#include "lib_base/database/sql_error.h"

namespace iw::db {

QString sqlLiteral(const SqlValue& value) {
    struct Literal {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(std::int64_t v) const { return QString::number(v); }
        // Seventeen significant digits are enough to tell any two doubles apart.
        QString operator()(double v) const { return QString::number(v, 'g', 17); }
        QString operator()(const QString& v) const {
            return u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
        }
        QString operator()(const QByteArray& v) const { return QStringLiteral("X'") + QString::fromLatin1(v.toHex()) + u'\''; }
    };
    return std::visit(Literal{}, value);
}

BatchParams::BatchParams(const std::vector<SqlParams>& rows) {
    for (const SqlParams& row : rows) {
        for (const SqlValue& value : row) add(value);
        endRow();
    }
}

void BatchParams::add(SqlValue value) {
    if (auto* text = std::get_if<QString>(&value)) values_.emplace_back(Utf8Text{text->toUtf8()});
    else if (auto* blob = std::get_if<QByteArray>(&value)) values_.emplace_back(std::move(*blob));
    else if (auto* real = std::get_if<double>(&value)) values_.emplace_back(*real);
    else if (auto* integer = std::get_if<std::int64_t>(&value)) values_.emplace_back(*integer);
    else values_.emplace_back(std::monostate{});
}

std::span<const BatchParams::Bound> BatchParams::row(std::size_t index) const {
    // A row begins where the one before it ended. With rows of 2 and 3 values the ends are 2 and
    // 5, so row 1 starts at 2 and spans 3 values.
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::span<const Bound>(values_).subspan(begin, ends_[index] - begin);
}

const SqlValue& SqlResult::value(std::size_t row, const QString& column) const {
    const int index = columnIndex(column);
    if (index < 0) throw SqlError(1, 1, QStringLiteral("the result has no column ") + column);
    return rows.at(row).values.at(static_cast<std::size_t>(index));
}

}  // namespace iw::db
