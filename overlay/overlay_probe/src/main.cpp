// overlay_probe <module> <path>...: loads the sync-icon extension by absolute path, as the file
// manager does, and prints one line per path: the path, the status of the handler that claims
// it ("unsynced" when none does) and, for a claimed path, that handler's icon index and file.
// Exit code 0, 2 for a wrong call, 3 when the module does not load, 4 when its handlers cannot
// be made.
#include "overlay_probe/overlay_probe.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using iw::overlay::OverlayProbe;

std::string utf8(const std::u16string& text) {
    const std::u8string units = std::filesystem::path(text).u8string();
    return std::string(units.begin(), units.end());
}

int probe(const std::vector<std::filesystem::path>& arguments) {
    if (arguments.size() < 2) {
        std::cerr << "usage: overlay_probe <module> <path>...\n";
        return 2;
    }
    const iw::overlay::OverlayModule module(std::filesystem::absolute(arguments[0]));
    if (!module.isLoaded()) {
        std::cerr << "overlay_probe: cannot load " << utf8(arguments[0].u16string()) << "\n";
        return 3;
    }
    const OverlayProbe handlers(module);
    if (!handlers.ready()) {
        std::cerr << "overlay_probe: the module's handlers cannot be made\n";
        return 4;
    }
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::u16string path = arguments[index].u16string();
        const std::string status = handlers.status(path);
        std::cout << utf8(path) << '\t' << status;
        for (std::size_t handler = 0; handler < OverlayProbe::kStatusNames.size(); ++handler) {
            if (status != OverlayProbe::kStatusNames[handler]) continue;
            const iw::overlay::OverlayInfo info = handlers.info(handler);
            std::cout << '\t' << info.iconIndex << '\t' << utf8(info.iconFile);
        }
        std::cout << '\n';
    }
    std::cout.flush();
    return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::filesystem::path> arguments;
    for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);
    return probe(arguments);
}
#else
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> arguments;
    for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);
    return probe(arguments);
}
#endif
