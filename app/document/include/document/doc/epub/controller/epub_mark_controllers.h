/*
 * Fits the shared contents, keyword and annotation panels to the EPUB reader: each subclass
 * overrides onReady, and its static get passes its own type to getOrPut.
 */
#pragma once
// The EPUB reader's side-panel controllers; each loads through the registry's EPubLogic.

#include "document/doc/reader/side_panel_controllers.h"

namespace iw::document::epub {

class EPUBMarkTocController : public MarkTocController {
    Q_OBJECT
public:
    static std::shared_ptr<EPUBMarkTocController> get() { return getOrPut<EPUBMarkTocController>(); }
    void onReady() override;
};

class EPUBMarkKeywordController : public MarkKeywordController {
    Q_OBJECT
public:
    static std::shared_ptr<EPUBMarkKeywordController> get() { return getOrPut<EPUBMarkKeywordController>(); }
    void onReady() override;
};

class EPUBMarkAnnotationController : public MarkAnnotationController {
    Q_OBJECT
public:
    static std::shared_ptr<EPUBMarkAnnotationController> get() { return getOrPut<EPUBMarkAnnotationController>(); }
    // EPubLogic is UI thread only, so loading through it must stay there; the PDF counterpart uses
    // a worker instead.
    void onReady() override;
};

}  // namespace iw::document::epub
