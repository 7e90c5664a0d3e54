#pragma once
// The base column of the category tab: the all-bases row, the default base and the stored
// bases with their counts, the selected one marked; the default and stored rows take dropped
// entries (not the selected base's own row); a secondary click on a stored base offers rename
// in place and delete; below, the rows that create a base and import a text file.

#include "knowledge_base/data/model/knowledge_base_with_count.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace iw::knowledge_base {

class KnowledgeBaseListLogic;
class KnowledgeBaseRow;

class KnowledgeBaseListPage final : public QWidget {
    Q_OBJECT
public:
    using OnSelect = std::function<void(const db::KnowledgeBaseData& base)>;
    KnowledgeBaseListPage(OnSelect onSelect, std::optional<std::int64_t> selectedId, QWidget* parent = nullptr);
    ~KnowledgeBaseListPage() override;

    void setSelectedId(std::optional<std::int64_t> id);
    std::optional<std::int64_t> selectedId() const { return selectedId_; }
    KnowledgeBaseListLogic& logic() const { return *logic_; }

    // The all-bases row, the default row, then the stored rows.
    QList<KnowledgeBaseRow*> rows() const;
    QWidget* createRow() const { return createRow_; }
    QLineEdit* renameField() const { return renameField_; }

    // Rename in place of the stored base; Enter stores the text as typed, a focus loss trimmed.
    void startRename(const db::KnowledgeBaseData& base);
    // Checks and stores the new name; a stored rename selects the base.
    void handleRename(const db::KnowledgeBaseData& base, const QString& name);
    // Imports the exchange text file through the import dialog and selects the base it went to.
    void importFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildStoredRows();
    void followCounts();
    void openContextMenu(const KnowledgeBaseWithCount& item, int position, QPoint globalPosition);
    void showDeleteDialog(const db::KnowledgeBaseData& base, int position);
    void showCreateDialog();
    void importTxtFile();

    OnSelect onSelect_;
    std::optional<std::int64_t> selectedId_;
    std::shared_ptr<KnowledgeBaseListLogic> logic_;
    KnowledgeBaseRow* allRow_;
    KnowledgeBaseRow* defaultRow_;
    QVBoxLayout* storedLayout_;
    QList<KnowledgeBaseRow*> storedRows_;
    QWidget* createRow_;
    QLineEdit* renameField_;
    std::optional<db::KnowledgeBaseData> renamingBase_;
};

}  // namespace iw::knowledge_base
