#pragma once
// What the shell's named callbacks ask of the knowledge base: the entries made from document
// excerpts (create, delete, read by source) and the knowledge detail, opened by row id or by
// unique id. Start-up hands in the knowledge base's own forms once they are built.

#include "lib_base/database/tables/knowledge.h"

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace iw::knowledge_base {

class KnowledgeDocuments {
public:
    virtual ~KnowledgeDocuments() = default;
    // A new entry from the excerpt (none when it could not be made; the error is shown).
    virtual QCoro::Task<std::optional<db::KnowledgeData>> createKnowledgeFromDocument(QString content, QString sourcePath,
                                                                                       QString metadata) = 0;
    virtual QCoro::Task<bool> deleteKnowledgeFromDocument(std::int64_t id) = 0;
    virtual QCoro::Task<std::vector<db::KnowledgeData>> getKnowledgeByBook(QString sourcePath) = 0;
};

// The detail is keyed by exactly one of the two.
struct KnowledgeDetailKey {
    std::optional<std::int64_t> initId;
    std::optional<QString> uniqueId;
};

class KnowledgeDetail {
public:
    virtual ~KnowledgeDetail() = default;
    // Shows "/detailDialog" in the navigation context of the widget; completes with its value.
    virtual QCoro::Task<QVariant> openKnowledgeDetail(QWidget* context, KnowledgeDetailKey key) = 0;
};

// The knowledge store's answers (DatabaseRepo::instance()) and the detail panel.
std::shared_ptr<KnowledgeDocuments> storeKnowledgeDocuments();
std::shared_ptr<KnowledgeDetail> panelKnowledgeDetail();

}  // namespace iw::knowledge_base
