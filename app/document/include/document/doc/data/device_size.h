#pragma once
// Page sizes of the tablets, in pixels: the kestrel and the osprey (device code 5).

namespace iw::document {

namespace DeviceSize {
inline constexpr int kestrelWidth = 1404;
inline constexpr int kestrelHeight = 1872;
inline constexpr int ospreyWidth = 1920;
inline constexpr int ospreyHeight = 2560;
}  // namespace DeviceSize

// The device code a mark file records for the osprey tablet; every other code is a kestrel.
inline constexpr int kOspreyDevice = 5;
inline constexpr int kKestrelDevice = 3;

}  // namespace iw::document
