#pragma once
// The program's entry arguments on Windows: the process's command line split as the shell
// splits it, the program name left out, each argument as UTF-8 (an argument that is not valid
// UTF-16 an empty text in its place, so positions never shift).

#include <string>
#include <vector>

namespace iw::host {

// A NUL-terminated UTF-16 text (or none) as UTF-8; an invalid sequence gives an empty text.
std::string Utf8FromUtf16(const wchar_t* text);

std::vector<std::string> GetCommandLineArguments();

}  // namespace iw::host
