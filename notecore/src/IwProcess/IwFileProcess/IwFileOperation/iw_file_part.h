#pragma once
// What the three parts of a data-file handle share: a UTF-8 path, bound once after checking
// that it names an existing file, and a ready flag. A part never holds an open file; each of
// its operations opens the file by path and closes it before it returns.

#include <string>
#include <string_view>

namespace notecore {

class IwFilePart {
public:
    const std::string& path() const { return path_; }
    bool isReady() const { return ready_; }

protected:
    // Stores the path and sets the ready flag when the path is not empty (else logs
    // emptyMessage) and names an existing file or folder (else logs that). A refusal leaves
    // the part as it was.
    bool bind(std::string path, std::string_view emptyMessage);

private:
    std::string path_;
    bool ready_ = false;
};

}  // namespace notecore
