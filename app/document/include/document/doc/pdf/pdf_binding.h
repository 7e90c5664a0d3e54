#pragma once
// The PDF reader route's binding: puts a lazy builder of the reader controller PDFLogic into
// the dependency registry, so the first lookup by the screen makes it; it goes with the route.
// The controller gets the reader's password dialog and the stand-ins of the contents and export
// dialogs.

namespace iw::document {

struct PDFBinding {
    void dependencies() const;
};

}  // namespace iw::document
