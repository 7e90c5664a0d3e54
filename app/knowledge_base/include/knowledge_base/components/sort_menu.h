#pragma once
// The sort button of the knowledge lists: the name of the sort key in force and a menu of the
// keys and directions, the ones in force marked with a BlackPoint that follows the values while
// the menu is open. A choice writes its settings key (every list follows the settings) and the
// value.

#include "lib_base/ui/observable_value.h"

#include <QWidget>

#include <cstdint>

namespace iw::knowledge_base {

struct SortValues {
    ui::ObservableValue<std::int64_t> sortType{3};
    ui::ObservableValue<std::int64_t> sortOrder{2};
};

// "digest_sort_create_time" for 2, else "digest_sort_last_time".
QString sortTypeName(std::int64_t sortType);

// The button, following the values; they must outlive it.
QWidget* buildSortButton(SortValues& values, QWidget* parent = nullptr);

}  // namespace iw::knowledge_base
