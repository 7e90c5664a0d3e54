/*
 * Keeps the selection state of the knowledge home page in observables and holds it in step with
 * the database. A subscription started in onInit passes each new list of bases to followBases,
 * which refreshes or replaces the selected one. Deleting the selected base moves the selection to
 * the one that took its place, and refreshUser puts the state back to its defaults, then has the
 * registered list controllers reload. onClose ends the subscription and the tab connection.
 */
#include "knowledge_base/module/home/knowledge_home_logic.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_logic.h"
#include "knowledge_base/module/knowledge_list/knowledge_list_logic.h"
#include "knowledge_base/module/source/source_logic.h"

#include "lib_base/console.h"

#include <algorithm>

namespace iw::knowledge_base {

KnowledgeHomeLogic::KnowledgeHomeLogic(DatabaseRepo& repo, DependencyRegistry& registry)
    : selectedBase(constants::defaultKnowledgeBase()),
      selectedSourceType(SourceTypeCount::fromSourceType(1)),
      repo_(repo),
      registry_(registry) {}

void KnowledgeHomeLogic::onInit() {
    QObject::connect(&tabController, &TabController::indexChanged, this, [this] { onTabChange(); });
    listenKnowledgeBase();
}

void KnowledgeHomeLogic::onClose() {
    baseSubscription_.reset();
    tabController.disconnect(this);
}

void KnowledgeHomeLogic::onTabChange() {
    // Index 0 focuses the category side, other indexes the source side. A scope that is not there
    // leaves the focus where it is.
    QWidget* scope = tabController.index() != 0 ? sourceScope.data() : categoryScope.data();
    if (scope) scope->setFocus(Qt::OtherFocusReason);
}

void KnowledgeHomeLogic::selectDocument(const std::optional<QString>& path) {
    selectedDocument.setValue(path);
    // Editing needs an open document, so clearing the path also ends the editing state.
    if (isEditing.value() && !path) isEditing.setValue(false);
}

void KnowledgeHomeLogic::changeSourceType(const SourceTypeCount& sourceType) {
    selectedSourceType.setValue(sourceType);
    // The open document belonged to the list of the former source type, so it is closed with the
    // switch.
    selectedDocument.setValue(std::nullopt);
}

QCoro::Task<> KnowledgeHomeLogic::deleteKnowledgeBase(std::optional<int> currentIndex, std::optional<std::int64_t> deleteId) {
    const std::optional<db::KnowledgeBaseData> selected = selectedBase.value();
    // Without an id the selected base is the one to delete. An id of zero or below ends the call
    // before the database is touched.
    if (!deleteId && selected) deleteId = selected->id;
    if (!deleteId || *deleteId <= 0) co_return;
    QPointer<KnowledgeHomeLogic> self(this);
    if (!currentIndex) {
        QCoro::Task<std::vector<db::KnowledgeBaseData>> reading = repo_.getAllKnowledgeBase();
        const std::vector<db::KnowledgeBaseData> bases = co_await std::move(reading);
        const auto found = std::ranges::find(bases, *deleteId, &db::KnowledgeBaseData::id);
        // The position has to be found before the delete, since the row is gone afterwards. An
        // unknown id gives -1, which fails the range check below and leads to the default base.
        currentIndex = found == bases.end() ? -1 : static_cast<int>(found - bases.begin());
    }
    QCoro::Task<std::int64_t> deleting = repo_.deleteKnowledgeBaseWithItems(*deleteId);
    const std::int64_t changed = co_await std::move(deleting);
    if (!self || changed <= 0) co_return;
    // Read again because the selection may have changed during the delete. If another base is
    // selected by now, it is left alone.
    const std::optional<db::KnowledgeBaseData> now = selectedBase.value();
    if (now && now->id == *deleteId) {
        QCoro::Task<std::vector<db::KnowledgeBaseData>> rereading = repo_.getAllKnowledgeBase();
        const std::vector<db::KnowledgeBaseData> remaining = co_await std::move(rereading);
        if (!self) co_return;
        // With three bases, deleting index 1 leaves two, and index 1 is now the base that
        // followed. Deleting index 2 leaves no index 2, so the default base is selected.
        const bool inRange = *currentIndex >= 0 && *currentIndex < static_cast<int>(remaining.size());
        selectedBase.setValue(inRange ? remaining[static_cast<std::size_t>(*currentIndex)] : constants::defaultKnowledgeBase());
    }
    logd(QStringLiteral("删除成功"));
}

void KnowledgeHomeLogic::refreshUser() {
    printToStdout(QStringLiteral("refreshUser ========="));
    isEditing.setValue(false);
    selectedDocument.setValue(std::nullopt);
    selectedBase.setValue(constants::defaultKnowledgeBase());
    selectedSourceType.setValue(SourceTypeCount::fromSourceType(1));
    // The list controllers are optional, so each is looked up only after the registry confirms it.
    if (registry_.isRegistered<KnowledgeBaseListLogic>()) registry_.find<KnowledgeBaseListLogic>()->refreshData();
    if (registry_.isRegistered<SourceLogic>()) registry_.find<SourceLogic>()->refreshData();
    for (const QString& tag : {QStringLiteral("base"), QString(), QStringLiteral("sourceType")}) {
        if (registry_.isRegistered<KnowledgeListLogic>(tag)) registry_.find<KnowledgeListLogic>(tag)->refreshData();
    }
    listenKnowledgeBase();
}

void KnowledgeHomeLogic::listenKnowledgeBase() {
    // The old subscription is dropped first. Assignment alone would start the new watch while the
    // old one still ran.
    baseSubscription_.reset();
    baseSubscription_ = repo_.watchAllKnowledgeBase().watch([this](const std::vector<db::KnowledgeBaseData>& bases) { followBases(bases); });
}

void KnowledgeHomeLogic::followBases(const std::vector<db::KnowledgeBaseData>& bases) {
    const std::optional<db::KnowledgeBaseData> selected = selectedBase.value();
    if (!selected) return;
    const auto found = std::ranges::find(bases, selected->id, &db::KnowledgeBaseData::id);
    // The fresh row replaces the stored copy even when the id is the same, so edits to the base
    // reach observers of selectedBase.
    selectedBase.setValue(found == bases.end() ? constants::defaultKnowledgeBase() : *found);
}

}  // namespace iw::knowledge_base
