/*
 * Hands out one shared SelectLangState from the dependency registry, created on first request and
 * registered with the registry's default options.
 */
#include <plugin_note/activity/states/select_lang_state.h>

#include <lib_base/dependency_registry.h>

namespace iw::plugin_note {

std::shared_ptr<SelectLangState> SelectLangState::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<SelectLangState>()) return registry.find<SelectLangState>();
    return registry.put(std::make_shared<SelectLangState>());
}

}  // namespace iw::plugin_note
