#pragma once
// SelectBaseLogic: the bases a choice offers: the default base, then the stored ones (newest
// modification first), without the one whose unique attribute is the current one.

#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_value.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::knowledge_base {

class DatabaseRepo;

class SelectBaseLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    SelectBaseLogic(std::optional<QString> currentUniqueAttribute, DatabaseRepo& repo);

    ui::ObservableList<db::KnowledgeBaseData> baseList;
    const std::optional<QString> currentUniqueAttribute;

    void onReady() override;
    QCoro::Task<> getData();

private:
    DatabaseRepo& repo_;
};

}  // namespace iw::knowledge_base
