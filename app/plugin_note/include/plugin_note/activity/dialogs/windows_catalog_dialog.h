#pragma once
// The note window's catalog panel on the catalogues' frame: at most 340 wide, three tabs
// (titles, keywords, five-star pages), titles first. Building it looks up or makes the three
// tab controllers.

#include "lib_base/ui/catalog_panel.h"

namespace iw::plugin_note {

class TitleFragment;
class KeywordFragment;
class FiveStarFragment;

using CatalogTabBar = ui::CatalogTabBar;

class WindowsCatalogDialog final : public ui::CatalogPanel {
    Q_OBJECT
public:
    static constexpr int maxWidth = 340;

    explicit WindowsCatalogDialog(QWidget* parent);

    // selectTab: 0 titles, 1 keywords, 2 five-star pages.
    TitleFragment* titles() const { return titles_; }
    KeywordFragment* keywords() const { return keywords_; }
    FiveStarFragment* fiveStars() const { return fiveStars_; }

private:
    TitleFragment* titles_;
    KeywordFragment* keywords_;
    FiveStarFragment* fiveStars_;
};

}  // namespace iw::plugin_note
