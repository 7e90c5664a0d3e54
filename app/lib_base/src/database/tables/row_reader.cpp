#include "lib_base/database/tables/row_reader.h"

#include <QAnyStringView>

#include <cstring>
#include <string_view>

namespace iw::db {

int RowReader::positionOf(const char* column) const {
    const std::size_t read = nextRead_++;
    if (read < positions_.size()) {
        Position& known = positions_[read];
        if (known.literal == column) return known.index;
        if (std::strcmp(known.name.c_str(), column) == 0) {
            known.literal = column;
            return known.index;
        }
    }
    const QString name = prefix_.isEmpty() ? QString::fromLatin1(column) : prefix_ + u'.' + QString::fromLatin1(column);
    const int index = result_ ? result_->columnIndex(name) : rows_->columnIndex(name);
    if (index < 0) fail(column, QStringLiteral("missing from the result"));
    // Only the reads in the same order as before are remembered; any other order still works.
    if (read == positions_.size()) positions_.push_back(Position{column, column, index});
    return index;
}

SqlValue RowReader::raw(int position) const {
    if (!result_) return rows_->value(position);
    return result_->rows.at(row_).values.at(static_cast<std::size_t>(position));
}

std::optional<std::int64_t> RowReader::optionalInteger(const char* column) const {
    const int position = positionOf(column);
    // A statement's column of the expected type is read without a SqlValue: a read of every
    // record makes one per column otherwise.
    std::optional<std::int64_t> read;
    if (rows_ && rows_->readInteger(position, read)) return read;
    const SqlValue value = raw(position);
    if (isNull(value)) return std::nullopt;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    fail(column, QStringLiteral("holds %1, not an integer").arg(sqlLiteral(value)));
}

std::int64_t RowReader::integer(const char* column) const {
    const auto value = optionalInteger(column);
    if (!value) fail(column, QStringLiteral("is NULL"));
    return *value;
}

std::optional<QString> RowReader::optionalText(const char* column, const std::optional<QString>& likely) const {
    const int position = positionOf(column);
    std::optional<QUtf8StringView> utf8;
    if (rows_ && rows_->readUtf8(position, utf8)) {
        if (!utf8) return std::nullopt;
        if (likely && QAnyStringView::equal(*likely, *utf8)) return likely;
        return QString::fromUtf8(utf8->data(), utf8->size());
    }
    SqlValue value = raw(position);
    if (isNull(value)) return std::nullopt;
    if (auto* text = std::get_if<QString>(&value)) {
        if (likely && *likely == *text) return likely;
        return std::move(*text);
    }
    fail(column, QStringLiteral("holds %1, not text").arg(sqlLiteral(value)));
}

namespace {

// The position of the text among the names, -1 for another text.
int nameAt(std::string_view text, std::span<const char* const> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (text == names[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::optional<int> RowReader::optionalNameAt(const char* column, std::span<const char* const> names) const {
    std::optional<QUtf8StringView> utf8;
    if (rows_ && rows_->readUtf8(positionOf(column), utf8)) {
        if (!utf8) return std::nullopt;
        return nameAt(std::string_view(utf8->data(), static_cast<std::size_t>(utf8->size())), names);
    }
    // A collected result, or a column of another type, which fails as a text does.
    const std::optional<QString> text = optionalText(column);
    if (!text) return std::nullopt;
    const QByteArray bytes = text->toUtf8();
    return nameAt(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), names);
}

QString RowReader::text(const char* column) const {
    auto value = optionalText(column);
    if (!value) fail(column, QStringLiteral("is NULL"));
    return *value;
}

std::optional<QDateTime> RowReader::optionalDateTime(const char* column) const {
    const auto seconds = optionalInteger(column);
    if (!seconds) return std::nullopt;
    return dateTimeFromSql(*seconds);
}

void RowReader::fail(const char* column, const QString& problem) const {
    throw RowReadError(QStringLiteral("cannot read %1.%2: %3").arg(table_, QString::fromLatin1(column), problem));
}

}  // namespace iw::db
