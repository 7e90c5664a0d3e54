/*
 * Opens the entry editor over a widget, filled with the given text and set to the base selected on
 * the home page.
 */
#include "knowledge_base/module/image_scan/new_entry_from_text.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/safe_find.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"
#include "knowledge_base/module/knowledge_edit/knowledge_edit_page.h"

namespace iw::knowledge_base {

db::KnowledgeBaseData newEntryBase() {
    const std::shared_ptr<KnowledgeHomeLogic> home = safeFind<KnowledgeHomeLogic>();
    // The default base serves in two cases: no home controller is found, or the home page has no
    // base selected.
    if (!home) return constants::defaultKnowledgeBase();
    return home->selectedBase.value().value_or(constants::defaultKnowledgeBase());
}

QCoro::Task<> openNewEntryFromText(QWidget* over, QString text) {
    auto shown = KnowledgeEditPage::show(over, newEntryBase(), std::move(text), ui::Dismissible::Yes);
    co_await std::move(shown);
}

}  // namespace iw::knowledge_base
