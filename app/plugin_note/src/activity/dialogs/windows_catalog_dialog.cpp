/*
 * Fills the catalog panel with three tabs, for titles, keywords and five-star marks, each a
 * fragment fed by its own shared controller. The icon names and the addTab() calls follow the same
 * order, title, keyword, five star, and must be changed together.
 */
#include "plugin_note/activity/dialogs/windows_catalog_dialog.h"

#include "plugin_note/activity/controllers/catalog_controllers.h"
#include "plugin_note/activity/fragments/five_star_fragment.h"
#include "plugin_note/activity/fragments/keyword_fragment.h"
#include "plugin_note/activity/fragments/title_fragment.h"

namespace iw::plugin_note {
namespace {

QStringList tabIcons() {
    QStringList icons;
    for (const char* name : {"ic_title", "ic_keyword", "ic_five_star"})
        icons << QStringLiteral(":/plugin_note/assets/icons/%1.svg").arg(QLatin1String(name));
    return icons;
}

}  // namespace

WindowsCatalogDialog::WindowsCatalogDialog(QWidget* parent) : ui::CatalogPanel(tabIcons(), parent) {
    setObjectName(QStringLiteral("WindowsCatalogDialog"));
    const std::shared_ptr<TitleController> titleController = TitleController::get();
    const std::shared_ptr<KeywordController> keywordController = KeywordController::get();
    const std::shared_ptr<FiveStarController> fiveStarController = FiveStarController::get();
    // Asked for before the fragments exist, because each fragment draws the controller's current
    // state in its constructor; a state already changed by this call shows in that first build.
    titleController->reloadIfFailed();
    keywordController->reloadIfFailed();
    fiveStarController->reloadIfFailed();

    titles_ = new TitleFragment(titleController, this);
    keywords_ = new KeywordFragment(keywordController, this);
    fiveStars_ = new FiveStarFragment(fiveStarController, this);
    addTab(titles_);
    addTab(keywords_);
    addTab(fiveStars_);
}

}  // namespace iw::plugin_note
