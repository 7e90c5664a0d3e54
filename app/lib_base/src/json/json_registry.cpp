#include "lib_base/json/json_registry.h"

#include <cmath>
#include <limits>

namespace iw::json {

const JsonConvertClassCollection::Decoder* JsonConvertClassCollection::find(const QString& name) const {
    const auto found = index_.constFind(name);
    return found == index_.constEnd() ? nullptr : &entries_[static_cast<std::size_t>(*found)].decode;
}

void JsonRegistry::printLine(const QString& line) const {
    if (print_) print_(line);
    else defaultPrint_(line);
}

namespace json_detail {

QString textForm(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<qint64> asInt(const QString& text) {
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok) return whole;
    const double number = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    // Cutting a number that is not finite, or beyond 64 bits, to an integer is an error.
    const double cut = std::trunc(number);
    if (!std::isfinite(cut) || cut < -9223372036854775808.0 || cut >= 9223372036854775808.0)
        throw JsonTypeError(QStringLiteral("%1 cannot be cut to a 64-bit integer").arg(text));
    return static_cast<qint64>(cut);
}

double asDouble(const QString& text) {
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok) throw JsonTypeError(QStringLiteral("Invalid double: %1").arg(text));
    return number;
}

QDateTime asDateTime(const QString& text) {
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) throw JsonTypeError(QStringLiteral("Invalid date format: %1").arg(text));
    return moment;
}

bool asBool(const QString& text) {
    if (text == QLatin1String("0")) return false;
    if (text == QLatin1String("1")) return true;
    return text == QLatin1String("true");
}

std::optional<qint64> sameInt(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
        return static_cast<qint64>(number);
    }
    if (value.is_number_integer()) return value.get<qint64>();
    return std::nullopt;
}

// Null values stay null; any other value keeps its text form (what convert to text gives).
TextMap textMapFrom(const Json& object) {
    TextMap map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        std::optional<QString> text = it->is_null() ? std::nullopt : std::optional<QString>(textForm(*it));
        map.emplace_back(QString::fromStdString(it.key()), std::move(text));
    }
    return map;
}

void unimplemented(const QString& name) {
    throw JsonTypeError(name + QStringLiteral(" unimplemented,you can try running the app again"));
}

}  // namespace json_detail
}  // namespace iw::json
