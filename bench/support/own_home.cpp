// Linked into every program of bench/ (bench/CMakeLists.txt): before main, the program gets a
// home of its own, as the tests' main gives each test program. HOME and the XDG data,
// configuration, state, cache and runtime folders point into a new folder under the temporary
// folder, which goes when the program ends. So nothing that a benchmark or a reliability driver
// runs (the application's stores and logs, Qt's caches, the programs it starts) writes into the
// user's own folders. A program of bench/ started by another (a seed run's child) makes its own.
// The temporary folder itself is left as it is: some benchmarks measure it.

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string& homeFolder() {
    static std::string* folder = new std::string();
    return *folder;
}

void removeHome() {
    std::error_code ignored;
    std::filesystem::remove_all(homeFolder(), ignored);
}

// Runs before the programs' own static objects (priority 101), so the exit handler, registered
// first, runs after their destructors: a last log line written at exit still lands in the home.
[[gnu::constructor(101)]] void useOwnHome() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/iw-bench-home-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("bench home");
        std::exit(2);
    }
    homeFolder() = pattern;
    setenv("HOME", pattern.c_str(), 1);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        std::string name(variable);
        for (char& letter : name) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        const std::string path = pattern + '/' + name;
        std::error_code failed;
        std::filesystem::create_directories(path, failed);
        if (failed) {
            std::fprintf(stderr, "bench home: %s: %s\n", path.c_str(), failed.message().c_str());
            std::exit(2);
        }
        setenv(variable, path.c_str(), 1);
    }
    // The runtime folder is the owner's alone, as the XDG rules ask (Qt warns otherwise).
    chmod((pattern + "/xdg_runtime_dir").c_str(), 0700);
    std::atexit(removeHome);
}

}  // namespace
