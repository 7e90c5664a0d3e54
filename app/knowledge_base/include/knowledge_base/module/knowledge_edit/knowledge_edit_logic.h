#pragma once
// KnowledgeEditLogic: a new entry of the user's own (source type 4, no source path) with an
// optional author, stored under the chosen base; its metadata holds the author, when there is
// one, and a new unique identifier.

#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_value.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::knowledge_base {

class DatabaseRepo;

// {"author":"…","unique_identifier":"…"} compact, without "author" when it is empty.
QString newEntryMetadata(const QString& author, const QString& uniqueIdentifier);

class KnowledgeEditLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    static constexpr int kMaxContentUnits = 15000;

    KnowledgeEditLogic(std::optional<db::KnowledgeBaseData> base, DatabaseRepo& repo);

    ui::ObservableValue<QString> author;
    ui::ObservableValue<std::optional<db::KnowledgeBaseData>> knowledgeBase;

    // Checks and stores the content; the base it went to, or none (a toast says why).
    QCoro::Task<std::optional<db::KnowledgeBaseData>> saveKnowledge(QString content);

private:
    DatabaseRepo& repo_;
};

}  // namespace iw::knowledge_base
