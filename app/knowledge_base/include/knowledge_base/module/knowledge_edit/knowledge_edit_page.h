#pragma once
// The new-entry dialog (500 wide, at most 80 % of the window high): the base row (the select-
// base sheet), the author row (the author dialog), the content field (typing is kept within
// 15000 UTF-16 units) and cancel and confirm, which is enabled while the trimmed content is not
// empty. A stored entry closes it with its base; a failed store keeps it open with its text.

#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace iw::knowledge_base {

class KnowledgeEditLogic;

class KnowledgeEditPage final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;

    // text: the initial content (a text passed in is shown whole).
    KnowledgeEditPage(const db::KnowledgeBaseData& knowledgeBase, const QString& text = {}, QWidget* parent = nullptr);
    ~KnowledgeEditPage() override;

    KnowledgeEditLogic& logic() const { return *logic_; }
    QPlainTextEdit* contentField() const { return content_; }
    QPushButton* confirmButton() const { return confirm_; }
    QLabel* baseLabel() const { return baseName_; }
    QLabel* authorLabel() const { return authorName_; }
    const std::optional<db::KnowledgeBaseData>& result() const { return result_; }

    // Shows the dialog (Esc closes it only when dismissible) and waits; the base the entry went to.
    static QCoro::Task<std::optional<db::KnowledgeBaseData>> show(QWidget* parent, db::KnowledgeBaseData knowledgeBase, QString text = {},
                                                                  ui::Dismissible dismissible = ui::Dismissible::No);

    QCoro::Task<> chooseBase();
    QCoro::Task<> editAuthor();
    QCoro::Task<> save();

private:
    void limitTyping();

    std::shared_ptr<KnowledgeEditLogic> logic_;
    QLabel* baseName_;
    QLabel* authorName_;
    QPlainTextEdit* content_;
    QPushButton* confirm_;
    std::optional<db::KnowledgeBaseData> result_;
    QString lastText_;
};

}  // namespace iw::knowledge_base
