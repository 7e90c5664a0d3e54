#pragma once
// Byte counts and times as the assistant pages show them. Pure functions; any thread.

#include <QString>

#include <cstdint>

namespace iw::assistant {

// The count in the largest unit of 1024 not above it, two decimals, no space: "1.50KB".
QString nFormatter(std::int64_t bytes);
// Milliseconds since the epoch in local time: "yyyy-MM-dd HH:mm:ss", and its date part.
QString formatToYMDHms(std::int64_t milliseconds);
QString formatToYMD(std::int64_t milliseconds);

}  // namespace iw::assistant
