/*
 * Empties the catalog by taking its tab controllers out of the registry, behind the interface that
 * NoteController calls when a note opens or closes.
 */
#include "plugin_note/activity/catalog_clean_up.h"

#include "plugin_note/activity/controllers/catalog_controllers.h"

namespace iw::plugin_note {
namespace {

class CatalogControllers final : public CatalogCleanUp {
public:
    void clear() override { dropCatalogControllers(); }
};

}  // namespace

std::shared_ptr<CatalogCleanUp> makeCatalogCleanUp() { return std::make_shared<CatalogControllers>(); }

}  // namespace iw::plugin_note
