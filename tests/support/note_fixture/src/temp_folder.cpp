/*
 * Makes a uniquely named folder on construction and removes it with its contents on destruction.
 */
#include "note_fixture/temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace iw::test {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& parent) {
    std::string pattern = (parent / "iw-test-XXXXXX").string();
    // mkdtemp replaces the Xs inside pattern itself, so pattern holds the real path only
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder TempFolder::inMemory() {
    const std::filesystem::path memory = "/dev/shm";
    std::error_code unknown;
    // A failed lookup counts as no directory and falls back to the usual temporary folder.
    return TempFolder(std::filesystem::is_directory(memory, unknown) ? memory : std::filesystem::temp_directory_path());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name) const { return (path_ / name).string(); }

}  // namespace iw::test
