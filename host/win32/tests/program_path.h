#pragma once
// The built program (IW_HOST_PROGRAM, a Unix path) as Wine names it: on drive Z:.

#include <string>

namespace iw::host::test {

inline std::wstring programPath() {
    std::wstring path = L"Z:";
    for (const char* c = IW_HOST_PROGRAM; *c; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
    return path;
}

}  // namespace iw::host::test
