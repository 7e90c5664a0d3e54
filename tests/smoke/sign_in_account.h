#pragma once
// The account the signed-in smoke tests give the fake cloud and type into the sign-in page.

namespace iw::test {

inline constexpr const char* kEmail = "ada@example.org";
inline constexpr const char* kPassword = "pw-Ada-2024";

}  // namespace iw::test
