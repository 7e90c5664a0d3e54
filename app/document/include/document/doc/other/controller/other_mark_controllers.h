/*
 * Gives the shared side panels their CBZ and XPS variants, which add to the base controllers an
 * onReady and a get that asks for the concrete type.
 */
#pragma once
// The CBZ and XPS reader's side-panel controllers; each loads through the registry's OtherLogic.

#include "document/doc/reader/side_panel_controllers.h"

namespace iw::document::other {

class OtherMarkTocController : public MarkTocController {
    Q_OBJECT
public:
    static std::shared_ptr<OtherMarkTocController> get() { return getOrPut<OtherMarkTocController>(); }
    void onReady() override;
};

class OtherMarkKeywordController : public MarkKeywordController {
    Q_OBJECT
public:
    // The returned shared_ptr makes the caller a co-owner, so a kept copy holds the controller
    // object alive.
    static std::shared_ptr<OtherMarkKeywordController> get() { return getOrPut<OtherMarkKeywordController>(); }
    void onReady() override;
};

class OtherMarkAnnotationController : public MarkAnnotationController {
    Q_OBJECT
public:
    static std::shared_ptr<OtherMarkAnnotationController> get() { return getOrPut<OtherMarkAnnotationController>(); }
    void onReady() override;
};

}  // namespace iw::document::other
