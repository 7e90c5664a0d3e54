/*
 * Gives the knowledge base one access point to its three sort settings and keeps no value here:
 * they live in the settings service's key-value box. Reads go through the service's own getters,
 * while writes and listeners go straight to the box under a settings_keys name, so the setter and
 * the listener of one setting must use the same key. SettingsService has to be registered in the
 * DependencyRegistry before the first read, write or listen.
 */
#include "knowledge_base/core/services/sort_preferences_service.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "lib_base/store_values.h"

namespace iw::knowledge_base {
namespace {

// Looked up anew at each call, so no reference to the box is held between calls.
KeyValueStore& settingsBox() { return DependencyRegistry::instance().find<SettingsService>()->settingsBox(); }

void write(const QString& key, std::int64_t value) { settingsBox().write(key, value); }

KeyValueStore::RemoveListener listen(const QString& key, SortPreferencesService::Listener listener) {
    // The caller's listener moves into the closure, which turns the stored JSON value into an
    // integer before passing it on. The RemoveListener goes back to the caller and is not kept
    // here.
    return settingsBox().listenKey(key, [listener = std::move(listener)](const StoreJson& value) {
        listener(store_values::integer(value));
    });
}

}  // namespace

SortPreferencesService& SortPreferencesService::instance() {
    static SortPreferencesService service;
    return service;
}

std::int64_t SortPreferencesService::getSortType() const {
    return DependencyRegistry::instance().find<SettingsService>()->knowledgeSortType();
}
std::int64_t SortPreferencesService::getSortOrder() const {
    return DependencyRegistry::instance().find<SettingsService>()->knowledgeSortOrder();
}
std::int64_t SortPreferencesService::getPageSortOrder() const {
    return DependencyRegistry::instance().find<SettingsService>()->knowledgePageSortOrder();
}

void SortPreferencesService::setSortType(std::int64_t value) const { write(settings_keys::knowledgeSortType, value); }
void SortPreferencesService::setSortOrder(std::int64_t value) const { write(settings_keys::knowledgeSortOrder, value); }
void SortPreferencesService::setPageSortOrder(std::int64_t value) const { write(settings_keys::knowledgePageSortOrder, value); }

KeyValueStore::RemoveListener SortPreferencesService::listenSortType(Listener listener) const {
    return listen(settings_keys::knowledgeSortType, std::move(listener));
}
KeyValueStore::RemoveListener SortPreferencesService::listenSortOrder(Listener listener) const {
    return listen(settings_keys::knowledgeSortOrder, std::move(listener));
}
KeyValueStore::RemoveListener SortPreferencesService::listenPageSortOrder(Listener listener) const {
    return listen(settings_keys::knowledgePageSortOrder, std::move(listener));
}

}  // namespace iw::knowledge_base
