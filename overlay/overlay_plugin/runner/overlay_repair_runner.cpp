// overlay_repair_runner: Linux's stand-in for the system's module runner (rundll32).
//
//     overlay_repair_runner [--elevated] "<absolute module path>",<entry>
//
// Loads the module by its absolute path (never through a library search) and calls the entry
// with "W" appended, else the entry itself; the entry takes no arguments. "--elevated" stands
// for an elevated process: the machine's registry keys become writable here, for the module's
// own copy of the registry layer too, which reads the switch from the environment.
// Exit status 0 when the entry ran, 2 for bad arguments, 3 when the module or entry is missing.

#include "registry/registry.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Invocation {
    std::string module;
    std::string entry;
};

// "\"<module>\",<entry>", the module an absolute path.
bool parse(std::string_view parameters, Invocation& invocation) {
    if (parameters.size() < 4 || parameters.front() != '"') return false;
    const std::size_t closing = parameters.find('"', 1);
    if (closing == std::string_view::npos || closing + 1 >= parameters.size() || parameters[closing + 1] != ',') return false;
    invocation.module = std::string(parameters.substr(1, closing - 1));
    invocation.entry = std::string(parameters.substr(closing + 2));
    return invocation.module.starts_with('/') && !invocation.entry.empty();
}

}  // namespace

int main(int argc, char** argv) {
    int next = 1;
    if (next < argc && std::string_view(argv[next]) == "--elevated") {
        setenv(iw::registry::kElevatedEnvironment, "1", 1);
        ++next;
    }
    Invocation invocation;
    if (next + 1 != argc || !parse(argv[next], invocation)) {
        std::fprintf(stderr, "usage: overlay_repair_runner [--elevated] \"<absolute module path>\",<entry>\n");
        return 2;
    }
    void* module = dlopen(invocation.module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "overlay_repair_runner: %s\n", dlerror());
        return 3;
    }
    void* entry = dlsym(module, (invocation.entry + "W").c_str());
    if (!entry) entry = dlsym(module, invocation.entry.c_str());
    if (!entry) {
        std::fprintf(stderr, "overlay_repair_runner: no entry %s\n", invocation.entry.c_str());
        return 3;
    }
    reinterpret_cast<int (*)()>(entry)();
    return 0;
}
