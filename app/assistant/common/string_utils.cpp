/*
 * Checks and masks account names by pattern; only the phone check relies on a library's numbering
 * data. The checks differ in strictness: isEmail() and maybePhone() look at the rough shape,
 * isAccountEmail() and isPhone() at the details. The masks return unset for unset or empty text,
 * and return text they cannot mask unchanged.
 */
#include "assistant/common/string_utils.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>
#include <phonenumbers/phonenumberutil.h>

namespace iw::assistant {

bool isEmail(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+"));
    return !text.isEmpty() && pattern.match(text).hasMatch();
}

bool isAccountEmail(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"re(^(([^<>()[\]\\.,;:\s@"]+(\.[^<>()[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)re"));
    return pattern.match(text).hasMatch();
}

// The text must begin with the country code, without its "+". There are three outcomes: true,
// false for a number that parses but is not valid, and an exception, which empty text also causes.
bool isPhone(const QString& text) {
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // "ZZ" is the library's unknown region; without a default region, only the "+" lets it find
    // the country.
    const PhoneNumberUtil::ErrorType error = util.Parse((QStringLiteral("+") + text).toStdString(), "ZZ", &number);
    if (error != PhoneNumberUtil::NO_PARSING_ERROR)
        throw PhoneParseError(static_cast<int>(error), QStringLiteral("the phone number cannot be parsed (error %1)").arg(static_cast<int>(error)));
    return util.IsValidNumber(number);
}

// Only the plain space is dropped, so "12 34" passes while "12-34" and "+1234" fail.
bool maybePhone(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    return digits.match(compact).hasMatch();
}

std::optional<QString> maskPhone(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    // Below 6 characters the star count, size minus 5, would be zero or negative. From 6 on the
    // length is kept: "12345678901" becomes "123******01".
    if (text->size() < 6) return text;
    return text->left(3) + QString(text->size() - 5, QLatin1Char('*')) + text->right(2);
}

std::optional<QString> maskEmail(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    static const QRegularExpression parts(QStringLiteral("^(.+)@(.+)$"));
    const QRegularExpressionMatch match = parts.match(*text);
    if (!match.hasMatch()) return text;
    QString name = match.captured(1);
    if (name.size() > 2) name = name.left(2) + QString(name.size() - 2, QLatin1Char('*'));
    return name + QLatin1Char('@') + match.captured(2);
}

QString toSha256(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace iw::assistant
