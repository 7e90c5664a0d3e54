// libink_export.so as the application meets it: loaded by absolute path, its ten exports
// resolved by name and nothing else exported (no engine, stand-in or C++ names).

#include "ink_export/ink_export.h"
#include "note_fixture/temp_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

// The exact set of names the library may export: the first test checks it in both directions, so
// an export added, renamed or dropped has to be changed here too.
constexpr std::array kExports = {"myscriptInit", "createEditor", "createPackage", "setLang",  "exportTxt",
                                 "exportFullTxt", "freeExportTxt", "freeMyScript", "sum", "sum_long_running"};

// Runs nm over the library and keeps what follows the last space of each line, so
// "0000000000001a20 T sum" gives "sum". If the pipe can't be opened the set is empty, and the
// comparison with kExports fails instead of passing unnoticed.
std::set<std::string> definedDynamicSymbols() {
    const std::string command = std::string("nm -D --defined-only ") + INK_EXPORT_LIBRARY_PATH;
    // With pclose as the deleter the pipe is closed and the child process waited for on both ways
    // out; a null pointer never reaches the deleter.
    std::unique_ptr<FILE, int (*)(FILE*)> symbols(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    if (!symbols) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, symbols.get()) != nullptr) {
        std::string name(line);
        name = name.substr(name.find_last_of(' ') + 1);
        // fgets keeps the newline, and with it no name would equal an entry of kExports.
        name.pop_back();
        names.insert(name);
    }
    return names;
}

TEST(InkExportLibrary, ExportsItsTenFunctionsAndNothingElse) {
    void* library = dlopen(INK_EXPORT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // EXPECT rather than ASSERT, so one run reports each name that doesn't resolve.
    for (const char* name : kExports) EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);

    EXPECT_EQ(definedDynamicSymbols(), std::set<std::string>(kExports.begin(), kExports.end()));
}

TEST(InkExportLibrary, RecognisesAStrokeThroughTheResolvedExports) {
    void* library = dlopen(INK_EXPORT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // decltype doesn't evaluate its operand, so the header supplies the signatures while the calls
    // go only through the addresses that dlsym returned.
    auto* init = reinterpret_cast<decltype(&myscriptInit)>(dlsym(library, "myscriptInit"));
    auto* editor = reinterpret_cast<decltype(&createEditor)>(dlsym(library, "createEditor"));
    auto* recognise = reinterpret_cast<decltype(&exportTxt)>(dlsym(library, "exportTxt"));
    auto* release = reinterpret_cast<decltype(&freeExportTxt)>(dlsym(library, "freeExportTxt"));
    auto* destroy = reinterpret_cast<decltype(&freeMyScript)>(dlsym(library, "freeMyScript"));
    auto* add = reinterpret_cast<decltype(&sum)>(dlsym(library, "sum"));
    ASSERT_TRUE(init && editor && recognise && release && destroy && add);

    iw::test::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "res/conf");
    std::ofstream(folder.path() / "res/conf/en_US.conf") << "stand-in";
    const std::string conf = (folder.path() / "res/conf").string();
    const int64_t instance =
        init(conf.c_str(), folder.path().c_str(), folder.file("package.iink").c_str(), "en_US", 1, 1);
    ASSERT_NE(instance, 0);
    editor(1.0f, 1.0f, instance);
    PointerEvent points[] = {{10, 10, 0, -1}, {20, 20, 2, -1}};
    TrailInfo trail{};
    trail.events = points;
    trail.eventCount = 2;
    char* text = recognise(GetTrailsList{&trail, 1}, instance);
    ASSERT_NE(text, nullptr);
    // The label is the language and the number of strokes in the word, here one stroke.
    EXPECT_NE(std::string(text).find("\"en_US:1\""), std::string::npos) << text;
    release(text);
    destroy(instance);
    // The resolved pointers are valid only while the library is loaded, so the last call through
    // them comes before dlclose.
    EXPECT_EQ(add(2, 3), 5);
    dlclose(library);
}

}  // namespace
