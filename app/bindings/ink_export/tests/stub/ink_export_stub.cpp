// A recording stand-in for libink_export.so, built from the library's header: it notes each
// call's name and answers exportTxt with "jiix:<stroke count>".

#include "../stub/ink_export_stub.h"
#include "ink_export/ink_export.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

InkExportStubState state;

// Once the record is full, later names are dropped.
void note(const char* name) {
    if (std::strlen(state.calls) + std::strlen(name) + 2 > sizeof state.calls) return;
    std::strcat(state.calls, name);
    std::strcat(state.calls, " ");
}

}  // namespace

#define STUB_API extern "C" __attribute__((visibility("default")))

STUB_API InkExportStubState* ink_export_stub_state(void) { return &state; }

STUB_API int64_t myscriptInit(const char*, const char*, const char*, const char*, float, float) {
    note("myscriptInit");
    return 42;
}
STUB_API void createEditor(float, float, int64_t) { note("createEditor"); }
STUB_API void createPackage(const char*, int64_t) { note("createPackage"); }
STUB_API void setLang(const char*, int64_t) { note("setLang"); }
STUB_API char* exportTxt(GetTrailsList trails, int64_t) {
    note("exportTxt");
    char* text = static_cast<char*>(std::malloc(32));
    std::snprintf(text, 32, "jiix:%d", trails.count);
    ++state.textsOut;
    return text;
}
STUB_API void freeExportTxt(char* text) {
    if (text) --state.textsOut;
    std::free(text);
}
