#pragma once
// The start of loadDocument and newDocument: a new context in the instance, with MuPDF's
// document handlers registered.

#include "pdf_engine/pdf_engine.h"

namespace pdf_engine {

// Sets a new context into the instance (document, text buffer and outline cleared) and
// registers the document handlers: false after the error line, the instance Empty.
bool startInstanceContext(MuPdfInst* inst);

}  // namespace pdf_engine
