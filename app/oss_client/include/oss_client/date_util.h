#pragma once
// The request date of the object store, corrected by the server's clock. The offset (server
// clock minus iw::clock(), whole milliseconds) is process-wide: there is one server clock.
// UI thread only.

#include <QString>

#include <optional>

namespace iw::oss {

class DateUtil {
public:
    // From the "Date" header text of the cloud API's answer, "EEE, dd MMM yyyy HH:mm:ss GMT"
    // with English names. No text, or a text of any other form, sets the offset to 0.
    static void setCurrentServerTime(const std::optional<QString>& serverTime);
    static qint64 offsetMillis();

    // The local clock's milliseconds since the epoch plus the offset.
    static qint64 getFixedSkewedTimeMillis();

    // "Tue, 05 Mar 2024 09:07:01 GMT": the UTC time of the milliseconds, English names.
    static QString formatHttpDate(qint64 millisSinceEpoch);
    // The milliseconds of such a text, or nothing when it is not of that form.
    static std::optional<qint64> parseHttpDate(const QString& text);
};

}  // namespace iw::oss
