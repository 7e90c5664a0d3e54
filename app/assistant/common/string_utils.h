#pragma once
// Text checks and masks of the account screens (the tablet link's manual address entry finds
// isLocalAddress here too). Pure functions; any thread.

#include "core/iw_error.h"
#include "lib_base/local_address.h"

#include <QString>

#include <optional>

namespace iw::assistant {

// A text the phone-number library could not parse; errorType is the library's error code.
class PhoneParseError : public IwError {
public:
    PhoneParseError(int errorType, const QString& message) : IwError(message), errorType_(errorType) {}
    int errorType() const { return errorType_; }

private:
    int errorType_;
};

// Something other than "@", "@", something, ".", something: from the start, the end open.
bool isEmail(const QString& text);
// The sign-in pages' address check, whole text: a local part of dot-separated runs without
// <>()[]\.,;:@" and white space, or any quoted text; "@"; an IPv4 literal in brackets or
// labels of letters, digits and "-" ending in one of two or more letters.
bool isAccountEmail(const QString& text);
// "+" + text parsed without a default region: whether the number is valid for its country.
// Throws PhoneParseError when the library cannot parse it.
bool isPhone(const QString& text);
// Only digits once the blanks are gone (and at least one).
bool maybePhone(const QString& text);
// The first 3 and last 2 characters, "*" between; texts under 6 characters unchanged.
std::optional<QString> maskPhone(const std::optional<QString>& text);
// The part before the last "@" cut to 2 characters and "*" for each of the rest.
std::optional<QString> maskEmail(const std::optional<QString>& text);
// SHA-256 of the UTF-8 bytes, 64 lower-case hex digits.
QString toSha256(const QString& text);

}  // namespace iw::assistant
