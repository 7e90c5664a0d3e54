/*
 * Appends a style picture to an open note, choosing the source by the style's name. A user style
 * contributes the whole content of its file; a built-in style file starts with a length word, and
 * just that many bytes after it are taken. Each failure path goes through refuse, so callers must
 * not go on using the note's stream after false.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/style_data_writer.h"

#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_append.h"
#include "adapter/wfile.h"
#include "adapter/wfile_identity.h"
#include "log/note_log.h"

#include <filesystem>
#include <optional>
#include <regex>
#include <system_error>
#include <vector>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// One string shared by the whole program, created on first use. References handed out by
// styleFolder see a later setStyleFolder.
std::string& folderSetting() {
    static std::string folder = "/vendor/etc/notestyle/";
    return folder;
}

// Closes the note and returns false, so that a failing step can end with a single return. A failed
// close is only logged.
bool refuse(IwStream& file) {
    if (!iwfclose(file, kCloseOnly)) NOTE_LOG(ERROR) << "fclose error";
    return false;
}

// The pattern allows dots, so ".." needs its own test: "style_a.png" passes, "style_a..png" does
// not.
bool isBuiltInStyleName(const std::string& name) {
    static const std::regex pattern("^style_[A-Za-z0-9_.-]+$");
    return std::regex_match(name, pattern) && name.find("..") == std::string::npos;
}

// The style file's path when it lies inside the styles folder once links are resolved.
std::optional<std::string> builtInStylePath(const std::string& name) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(styleFolder(), error);
    if (error) return std::nullopt;
    // Resolving needs an existing file, so a missing style ends here as well.
    const std::filesystem::path file = std::filesystem::canonical(folder / name, error);
    // Both paths are resolved, so a link leading out of the folder shows a different parent. The
    // file must lie directly in the folder, not in a subfolder.
    if (error || file.parent_path() != folder) return std::nullopt;
    return file.string();
}

bool appendUserStyle(IwStream& file, const std::string& userPath) {
    if (wfileAccess(userPath.c_str(), 0) != 0 || !wfileIsRegularFile(userPath.c_str())) {
        NOTE_LOG(ERROR) << "user style file not found";
        return refuse(file);
    }
    IwStream style = iwfopen(userPath.c_str(), "rb");
    if (!style) return refuse(file);
    if (appendFileContent(file, style)) return true;
    NOTE_LOG(ERROR) << "write user style data into file failed";
    return refuse(file);
}

bool appendBuiltInStyle(IwStream& file, const std::string& name) {
    const std::optional<std::string> path = isBuiltInStyleName(name) ? builtInStylePath(name) : std::nullopt;
    if (!path) {
        NOTE_LOG(ERROR) << "style name refused:" << name;
        return refuse(file);
    }
    IwStream style = iwfopen(path->c_str(), "rb");
    if (!style) {
        NOTE_LOG(ERROR) << "ERROR para fpsss is null";
        return refuse(file);
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(*path, error);
    unsigned char word[container::kLengthWordSize];
    if (error || !readOrLog(style.get(), word, sizeof word, "content size write failed-----errno:", ErrmsgLabel::Plain)) {
        closeOrLog(style);
        return refuse(file);
    }
    const std::int32_t length = container::decodeInt32(word);
    // The sign is tested first, as a negative length would become huge when cast to unsigned. The
    // subtraction cannot wrap for a file that just yielded a whole word; with a 4-byte word, a
    // 104-byte file allows a length up to 100.
    if (length <= 0 || std::uint64_t(length) > size - sizeof word) {
        NOTE_LOG(ERROR) << "style data length error:" << length;
        closeOrLog(style);
        return refuse(file);
    }
    std::vector<unsigned char> data(std::size_t(length) + 1, 0);
    const bool read = readOrLog(style.get(), data.data(), std::size_t(length), "content write file failed------errno:",
                                ErrmsgLabel::Plain);
    // The close comes first in the condition so that it also happens after a failed read.
    if (!closeOrLog(style) || !read) return refuse(file);
    if (writeDataToFile(file, data.data(), std::size_t(length))) return true;
    NOTE_LOG(ERROR) << "writeDataToFile error";
    return refuse(file);
}

}  // namespace

const std::string& styleFolder() { return folderSetting(); }

void setStyleFolder(std::string folder) { folderSetting() = std::move(folder); }

bool writeStyleDataToFile(IwStream& file, const std::string& name, const std::string& userPath, const std::string&) {
    // A "user_" name only selects the branch and userPath is what gets opened; any other name must
    // pass the "style_" check.
    return name.starts_with("user_") ? appendUserStyle(file, userPath) : appendBuiltInStyle(file, name);
}

}  // namespace notecore
