#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.

#include <filesystem>
#include <string>

namespace iw::test {

class TempFolder {
public:
    TempFolder();
    // A folder under /dev/shm when that is a folder, else as above: for tests that sync hundreds
    // of times and judge what the next reader sees, not what reaches a disk.
    static TempFolder inMemory();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // path() / name as a UTF-8 string, for the library's char* paths.
    std::string file(const std::string& name) const;

private:
    explicit TempFolder(const std::filesystem::path& parent);

    std::filesystem::path path_;
};

}  // namespace iw::test
