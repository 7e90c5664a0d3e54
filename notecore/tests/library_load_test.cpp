// libnotecore.so loads by absolute path with every symbol resolved, and keeps its internals
// hidden.

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(LibraryLoad, LoadsByAbsolutePathWithInternalsHidden) {
    void* library = dlopen(NOTECORE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(dlsym(library, "_ZN8notecore7iwfopenEPKcS1_"), nullptr) << "internal function exported";
    EXPECT_EQ(dlclose(library), 0);
}

}  // namespace
