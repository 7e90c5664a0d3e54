#pragma once
// What the recording stand-in of libink_export.so saw; reached through the export
// ink_export_stub_state of the loaded stub.

extern "C" {

struct InkExportStubState {
    // The names of the calls, each followed by a space, in call order (as many as fit).
    char calls[512];
    // Texts handed out by exportTxt and not yet given back to freeExportTxt.
    int textsOut;
};

typedef InkExportStubState* (*InkExportStubStateFunction)(void);
}
