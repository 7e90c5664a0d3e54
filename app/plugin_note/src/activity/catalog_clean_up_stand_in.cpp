// The catalog has no controllers yet: there is nothing to drop.

#include "plugin_note/activity/catalog_clean_up.h"

namespace iw::plugin_note {
namespace {

class NoCatalog final : public CatalogCleanUp {
public:
    void clear() override {}
};

}  // namespace

std::shared_ptr<CatalogCleanUp> makeCatalogCleanUp() { return std::make_shared<NoCatalog>(); }

}  // namespace iw::plugin_note
