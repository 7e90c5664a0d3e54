#include "IwProcess/iwgenericsfunction/path_text.h"

namespace notecore {

std::string imageExtensionOfPath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t separator = path.find_last_of("/\\");
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) return ".png";
    return std::string(path.substr(dot));
}

}  // namespace notecore
