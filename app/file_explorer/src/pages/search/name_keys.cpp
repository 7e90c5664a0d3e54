/*
 * Keeps the sort key made for each file name, together with the maker and the locale it was made
 * for.
 */
#include "file_explorer/search/name_keys.h"

#include "lib_base/interface_locale.h"

namespace iw::file_explorer {

// The reference may dangle after a later call that inserts or clears, so copy the key.
const NameKey& NameKeys::key(const QString& name) {
    if (const auto found = keys_.constFind(name); found != keys_.cend()) return *found;
    if (keys_.size() >= kNameKeyLimit) keys_.clear();
    if (!maker_) {
        locale_ = interfaceLocale().bcp47Name();
        maker_ = std::make_unique<FileNameComparator>(true);
        makerFailed_ = false;
    }
    return *keys_.insert(name, maker_->key(name));
}

void NameKeys::prepare(const QString& name) {
    if (makerFailed_) return;
    try {
        key(name);
    } catch (const std::exception&) {
        // Later prepare() calls are skipped; key() still throws to its own caller.
        makerFailed_ = true;
    }
}

void NameKeys::keepToLocale() {
    if (maker_ && locale_ != interfaceLocale().bcp47Name()) clear();
}

void NameKeys::clear() {
    keys_.clear();
    maker_.reset();
    makerFailed_ = false;
}

}  // namespace iw::file_explorer
