/*
 * Loads the knowledge bases that can be picked as a target and publishes them through baseList,
 * with the default base first and the current one left out.
 */
#include "knowledge_base/module/select_base/select_base_logic.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/data/repositories/database_repo.h"

#include "lib_base/guarded_context.h"

#include <QPointer>

namespace iw::knowledge_base {

SelectBaseLogic::SelectBaseLogic(std::optional<QString> current, DatabaseRepo& repo)
    : currentUniqueAttribute(std::move(current)), repo_(repo) {}

void SelectBaseLogic::onReady() { startDetached(getData()); }

QCoro::Task<> SelectBaseLogic::getData() {
    // This object can be destroyed while the read is suspended, so members are used again only
    // after self has been checked.
    QPointer<SelectBaseLogic> self(this);
    QCoro::Task<std::vector<db::KnowledgeBaseData>> reading = repo_.getAllKnowledgeBase();
    std::vector<db::KnowledgeBaseData> bases = co_await std::move(reading);
    if (!self) co_return;
    // Inserted before the filter runs, so the default base is dropped too when it is the current
    // one.
    bases.insert(bases.begin(), constants::defaultKnowledgeBase());
    if (currentUniqueAttribute) {
        std::erase_if(bases, [this](const db::KnowledgeBaseData& base) { return base.uniqueAttribute == *currentUniqueAttribute; });
    }
    baseList.assign(std::move(bases));
}

}  // namespace iw::knowledge_base
