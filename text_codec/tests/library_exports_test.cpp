// libtext_codec.so as the application meets it: loaded by absolute path, its eight exports
// resolved by name, nothing else exported.

#include "text_codec/text_codec.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr std::array kExports = {"tc_dispatch_sync",  "tc_dispatch_async",      "tc_free_response",
                                 "tc_buffer_new",     "tc_buffer_resize",       "tc_content_hash",
                                 "tc_store_post_function", "tc_init_port_api"};

TEST(TextCodecLibrary, ExportsTheBridgeAndNothingElse) {
    // RTLD_NOW resolves the library's function references at load, so an unresolved one fails
    // here. RTLD_LOCAL keeps its symbols out of the global scope.
    void* library = dlopen(TEXT_CODEC_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : kExports) EXPECT_NE(dlsym(library, name), nullptr) << name;
    const auto hash = reinterpret_cast<int32_t (*)()>(dlsym(library, "tc_content_hash"));
    ASSERT_NE(hash, nullptr);
    // The hash from the loaded file must match the one from the copy this test is linked with.
    EXPECT_EQ(hash(), tc_content_hash());
    dlclose(library);

    const std::string command = std::string("nm -D --defined-only ") + TEXT_CODEC_LIBRARY_PATH;
    std::unique_ptr<FILE, int (*)(FILE*)> symbols(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(symbols, nullptr);
    char line[512];
    int exported = 0;
    while (std::fgets(line, sizeof line, symbols.get()) != nullptr) {
        std::string name(line);
        // nm ends each line with the symbol name and a newline, so the name starts after the last
        // space and pop_back drops the newline.
        name = name.substr(name.find_last_of(' ') + 1);
        name.pop_back();
        EXPECT_EQ(name.rfind("tc_", 0), 0u) << "exported: " << name;
        ++exported;
    }
    // With all the listed names found above, an equal count leaves no room for another export.
    EXPECT_EQ(exported, int(kExports.size()));
}

}  // namespace
