#pragma once
// KnowledgeHomeLogic: the state the knowledge screens share. The base the category tab shows
// (the default base at first; a base that vanishes from the stored ones falls back to it, and
// the all-bases view does so at any change of the bases), the source type and document of the
// source tab, and the entry list's edit mode. One instance, registered permanently without a
// tag by the home page. UI thread only.

#include "knowledge_base/components/tab_controller.h"
#include "knowledge_base/sync/core/source_type_count.h"

#include "lib_base/database/database.h"
#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/observable_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw::knowledge_base {

class DatabaseRepo;

class KnowledgeHomeLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    explicit KnowledgeHomeLogic(DatabaseRepo& repo, DependencyRegistry& registry = DependencyRegistry::instance());

    void onInit() override;
    void onClose() override;

    TabController tabController;
    ui::ObservableValue<std::optional<db::KnowledgeBaseData>> selectedBase;
    ui::ObservableValue<SourceTypeCount> selectedSourceType;
    ui::ObservableValue<std::optional<QString>> selectedDocument;
    ui::ObservableBool isEditing;
    // The focus scopes of tab 0 and tab 1, set by the page.
    QPointer<QWidget> categoryScope;
    QPointer<QWidget> sourceScope;

    void onTabChange();
    void selectKnowledgeBase(const db::KnowledgeBaseData& base) { selectedBase.setValue(base); }
    void selectDocument(const std::optional<QString>& path);
    void changeSourceType(const SourceTypeCount& sourceType);
    void toggleEditing() { isEditing.setValue(!isEditing.value()); }
    void exitEditMode() { isEditing.setValue(false); }
    // Deletes a stored base with its entries; when it was the selected one, the base at
    // currentIndex of the remaining list (the one that followed it) or else the default base
    // becomes the selection. Without deleteId, the selected base; the pseudo bases never.
    QCoro::Task<> deleteKnowledgeBase(std::optional<int> currentIndex = std::nullopt, std::optional<std::int64_t> deleteId = std::nullopt);
    // After the user changed: the initial state, every registered knowledge list reloaded and
    // the watch of the bases restarted on the new database.
    void refreshUser();

private:
    void listenKnowledgeBase();
    void followBases(const std::vector<db::KnowledgeBaseData>& bases);

    DatabaseRepo& repo_;
    DependencyRegistry& registry_;
    std::unique_ptr<db::WatchedQuery> baseSubscription_;
};

}  // namespace iw::knowledge_base
