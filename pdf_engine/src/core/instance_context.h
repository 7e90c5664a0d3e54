#pragma once
// The start of loadDocument and newDocument: a new context in the instance, with MuPDF's
// document handlers registered.

#include "pdf_engine/mupdf_inst.h"

namespace pdf_engine {

// Sets a new context into the instance (document, text buffer, kept render and outline cleared)
// and registers the document handlers: false after the failure line through report, the
// instance Empty.
bool startInstanceContext(MuPdfInst* inst, void (*report)(const char* format, ...));

}  // namespace pdf_engine
