#include "lib_base/database/sql_value.h"

#include "lib_base/database/sql_error.h"

namespace iw::db {

QString sqlLiteral(const SqlValue& value) {
    struct Literal {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(std::int64_t v) const { return QString::number(v); }
        QString operator()(double v) const { return QString::number(v, 'g', 17); }
        QString operator()(const QString& v) const {
            return u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
        }
        QString operator()(const QByteArray& v) const { return QStringLiteral("X'") + QString::fromLatin1(v.toHex()) + u'\''; }
    };
    return std::visit(Literal{}, value);
}

const SqlValue& SqlResult::value(std::size_t row, const QString& column) const {
    const int index = columnIndex(column);
    if (index < 0) throw SqlError(1, 1, QStringLiteral("the result has no column ") + column);
    return rows.at(row).values.at(static_cast<std::size_t>(index));
}

}  // namespace iw::db
