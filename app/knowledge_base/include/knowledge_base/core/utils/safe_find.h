#pragma once
// A lookup in the dependency registry that gives none for an absent entry instead of failing.

#include "lib_base/dependency_registry.h"

#include <memory>

namespace iw::knowledge_base {

template <class T>
std::shared_ptr<T> safeFind(const QString& tag = {}, DependencyRegistry& registry = DependencyRegistry::instance()) {
    return registry.isRegistered<T>(tag) ? registry.find<T>(tag) : nullptr;
}

}  // namespace iw::knowledge_base
