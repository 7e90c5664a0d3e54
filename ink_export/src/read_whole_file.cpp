/*
 * Reads a file into one string; an empty file also gives "", but without the log line.
 */
#include "read_whole_file.h"

#include "log_text.h"

#include <fstream>
#include <iterator>

namespace ink_export {

std::string readWholeFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        logText("loadJsonFile failed: " + path);
        return {};
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace ink_export
