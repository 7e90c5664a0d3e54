#pragma once
// The order of the knowledge lists, kept in the settings store "settings" of the registered
// SettingsService (found anew at each call): "knowledge_sort_type" (2 creation time, else last
// modification; 3 when missing), "knowledge_sort_order" (1 ascending, else descending; 2) and
// "knowledge_page_sort_order" (1 ascending, else descending; 1). UI thread only.

#include "lib_base/key_value_store.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace iw::knowledge_base {

class SortPreferencesService {
public:
    static SortPreferencesService& instance();

    std::int64_t getSortType() const;
    std::int64_t getSortOrder() const;
    std::int64_t getPageSortOrder() const;
    void setSortType(std::int64_t value) const;
    void setSortOrder(std::int64_t value) const;
    void setPageSortOrder(std::int64_t value) const;

    // The callback gets the value stored under the key after each write (none for a removal);
    // it is not called at registration. The result removes the registration.
    using Listener = std::function<void(std::optional<std::int64_t> value)>;
    KeyValueStore::RemoveListener listenSortType(Listener listener) const;
    KeyValueStore::RemoveListener listenSortOrder(Listener listener) const;
    KeyValueStore::RemoveListener listenPageSortOrder(Listener listener) const;
};

}  // namespace iw::knowledge_base
