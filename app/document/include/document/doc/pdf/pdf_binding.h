#pragma once
// The PDF reader route's binding: puts a lazy builder of the reader controller PDFLogic into
// the dependency registry, so the first lookup by the screen makes it; it goes with the route.
// The controller gets the reader's password and catalogue dialogs and the stand-in of the export
// dialog.

namespace iw::document {

struct PDFBinding {
    void dependencies() const;
};

}  // namespace iw::document
