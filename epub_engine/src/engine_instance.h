#pragma once
// The EPUB engine's instance is the shared core's record under its own name: the same fields in
// the same places, checked here, so each export hands its EpubInst to the core as MuPdfInst.

#include "epub_engine/epub_engine.h"
#include "pdf_engine/mupdf_inst.h"

#include <cstddef>

namespace epub_engine {

static_assert(sizeof(EpubInst) == sizeof(MuPdfInst));
static_assert(offsetof(EpubInst, document) == offsetof(MuPdfInst, document));
static_assert(offsetof(EpubInst, context) == offsetof(MuPdfInst, context));
static_assert(offsetof(EpubInst, textBuffer) == offsetof(MuPdfInst, textBuffer));
static_assert(offsetof(EpubInst, pixmap) == offsetof(MuPdfInst, pixmap));
static_assert(offsetof(EpubInst, outline) == offsetof(MuPdfInst, outline));
static_assert(offsetof(EpubInst, scale) == offsetof(MuPdfInst, scale));

// The library reaches the record's fields only through the core's type.
inline MuPdfInst* core(EpubInst* inst) { return reinterpret_cast<MuPdfInst*>(inst); }

// The version text of the library's loadDocument line; the engine underneath is the one of the
// MuPDF headers (FZ_VERSION), with which every context is made.
inline constexpr const char* kReportedVersion = "1.17.0";

}  // namespace epub_engine
