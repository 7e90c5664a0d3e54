#include "registry_hive_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iw::registry {
namespace {

std::string dataHome() {
    const char* configured = std::getenv("XDG_DATA_HOME");
    if (configured != nullptr && configured[0] == '/') return configured;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : "/";
    }
    return std::string(home) + "/.local/share";
}

std::string hiveFolder() { return dataHome() + "/inkwarden/inkwarden_tandro/registry"; }

// Makes the folder and its missing parents (new ones 0700).
bool makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

bool writeAll(int descriptor, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) return false;
        written += static_cast<std::size_t>(step);
    }
    return true;
}

// Writes the bytes to "<path>.update" and renames it over the path, both fsynced. Runs under
// the hive's lock, so a sibling already there was left by a process that died mid-write.
bool replaceHiveFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string sibling = path + ".update";
    ::unlink(sibling.c_str());
    bool written = false;
    {
        FileDescriptor file(::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        written = file.get() >= 0 && writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    }
    if (!written || ::rename(sibling.c_str(), path.c_str()) != 0) {
        ::unlink(sibling.c_str());
        return false;
    }
    FileDescriptor folder(::open(hiveFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.get() >= 0 && ::fsync(folder.get()) == 0;
}

}  // namespace

std::string hiveFilePath(Hive hive) {
    return hiveFolder() + (hive == Hive::kLocalMachine ? "/machine.hive" : "/user.hive");
}

long readHive(Hive hive, HiveKey& root) {
    root = HiveKey();
    FileDescriptor file(::open(hiveFilePath(hive).c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return errno == ENOENT ? kSuccess : kBadDatabase;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t step = ::read(file.get(), chunk, sizeof chunk);
        if (step < 0 && errno == EINTR) continue;
        if (step < 0) return kBadDatabase;
        if (step == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + step);
    }
    return parseHive(bytes, root) ? kSuccess : kBadDatabase;
}

long changeHive(Hive hive, const std::function<long(HiveKey& root, bool& changed)>& change) {
    const std::string path = hiveFilePath(hive);
    if (!makeFolders(hiveFolder())) return kWriteFault;
    FileDescriptor lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0) return kWriteFault;
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return kWriteFault;
    }
    HiveKey root;
    if (const long status = readHive(hive, root); status != kSuccess) return status;
    bool changed = false;
    const long status = change(root, changed);
    if (status != kSuccess || !changed) return status;
    return replaceHiveFile(path, serializeHive(root)) ? kSuccess : kWriteFault;
}

}  // namespace iw::registry
