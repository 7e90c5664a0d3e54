#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"

#include "IwProcess/iwprocessglobal/footer_order.h"

#include <algorithm>

namespace notecore {

void IwFileIndexModule::sortItems() {
    std::stable_sort(items_.begin(), items_.end(), [](const IwFileIndexItem& first, const IwFileIndexItem& second) {
        return footerKeyLess(first.key, second.key);
    });
}

}  // namespace notecore
