#pragma once
// Drops the catalog's controllers of the note shown (titles, keywords, five stars), so that
// the catalog of the next note, or of the next window route, is built afresh.

#include <memory>

namespace iw::plugin_note {

class CatalogCleanUp {
public:
    virtual ~CatalogCleanUp() = default;
    virtual void clear() = 0;
};

// The window's own.
std::shared_ptr<CatalogCleanUp> makeCatalogCleanUp();

}  // namespace iw::plugin_note
