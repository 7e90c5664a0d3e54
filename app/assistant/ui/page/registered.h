#pragma once
// The object of that type in the application registry, or null when none is registered.

#include "lib_base/dependency_registry.h"

namespace iw::assistant {

template <class T>
std::shared_ptr<T> registered() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    return registry.isRegistered<T>() ? registry.find<T>() : nullptr;
}

}  // namespace iw::assistant
