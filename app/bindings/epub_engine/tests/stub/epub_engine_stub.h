#pragma once
// What the recording stand-in of libepub_engine.so saw, and how it answers; reached through
// the export epub_engine_stub_state of the loaded stub.

extern "C" {

struct EpubEngineStubState {
    // getOriginalWH and getPagePixmap answer 1 (outputs untouched) when set.
    int failing;
    int renderedPage;
    const char* linkDestUri;
};

typedef EpubEngineStubState* (*EpubEngineStubStateFunction)(void);
}
