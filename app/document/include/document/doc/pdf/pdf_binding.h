#pragma once
// The PDF reader route's binding: puts a lazy builder of the reader controller PDFLogic into
// the dependency registry, so the first lookup by the screen makes it; it goes with the route.

#include "document/doc/pdf/reader_seams.h"

namespace iw::document {

// The reader's own features: the password dialog, the contents dialog, the digest marks and
// selection (digest_marks.h), and the export dialog followed by the folder picker.
ReaderSeams readerSeams();

struct PDFBinding {
    void dependencies() const;
};

}  // namespace iw::document
