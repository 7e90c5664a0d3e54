#pragma once
// The source tab's controller. Until the source screens are built it holds only the reload
// that the home asks of it after the user changed.

#include "lib_base/dependency_registry.h"

namespace iw::knowledge_base {

class SourceLogic : public Lifecycle {
public:
    virtual void refreshData() {}
};

}  // namespace iw::knowledge_base
