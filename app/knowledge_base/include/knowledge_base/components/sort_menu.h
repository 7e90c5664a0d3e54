#pragma once
// The sort button of the knowledge lists: the name of the sort key in force and a menu of the
// keys and directions, the ones in force marked with a BlackPoint that follows the values while
// the menu is open. A choice writes its settings key (every list follows the settings) and the
// value. The entries of one source document sort by page only: their menu offers the page order.

#include "lib_base/key_value_store.h"
#include "lib_base/ui/observable_value.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace iw::knowledge_base {

struct SortValues {
    ui::ObservableValue<std::int64_t> sortType{3};
    ui::ObservableValue<std::int64_t> sortOrder{2};
    ui::ObservableValue<std::int64_t> pageSortOrder{1};
};

enum class SortMenuKind { byTime, byPage };

// "digest_sort_create_time" for 2, else "digest_sort_last_time".
QString sortTypeName(std::int64_t sortType);

// Reads the three sort settings into the values and keeps them following every later write;
// the values must outlive the listeners, which the caller removes.
std::vector<KeyValueStore::RemoveListener> followSortSettings(SortValues& values);

// The button, following the values; they must outlive it.
QWidget* buildSortButton(SortValues& values, SortMenuKind kind = SortMenuKind::byTime, QWidget* parent = nullptr);

}  // namespace iw::knowledge_base
