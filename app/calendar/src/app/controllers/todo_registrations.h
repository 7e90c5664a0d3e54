#pragma once
// The to-do registrations the controllers build their use cases over. A controller may be made
// before the to-do tab was ever built (the to-do service's sync, the shell's merge), so the
// registrations are made first when they are missing.

#include "calendar/injection.h"
#include "plugin_note/injection.h"

#include <memory>

namespace iw::calendar {

template <class T>
std::shared_ptr<T> registered() {
    DependencyRegistry& locator = note::injection::locator();
    if (!locator.isRegistered<T>()) injection::init();
    return locator.find<T>();
}

}  // namespace iw::calendar
