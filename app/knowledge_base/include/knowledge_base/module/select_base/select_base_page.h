#pragma once
// The sheet that picks a knowledge base: cancel and the title, a row that creates a base (it is
// then listed, not chosen), and the bases SelectBaseLogic offers, or the hint that there is no
// other base. A tap on a base closes the sheet with it.

#include "lib_base/database/tables/knowledge_base.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace iw::knowledge_base {

class SelectBaseLogic;

class SelectBasePage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxHeight = 500;

    explicit SelectBasePage(std::optional<QString> currentUniqueAttribute, QWidget* parent = nullptr);
    ~SelectBasePage() override;

    SelectBaseLogic& logic() const { return *logic_; }
    QWidget* createRow() const { return createRow_; }
    QSize sizeHint() const override;

    // Shows the page as a modal bottom sheet over the parent's window; the chosen base or none.
    static QCoro::Task<std::optional<db::KnowledgeBaseData>> show(QWidget* parent, std::optional<QString> currentUniqueAttribute);

private:
    void rebuildRows();

    std::shared_ptr<SelectBaseLogic> logic_;
    QWidget* createRow_;
    QVBoxLayout* rows_;
};

}  // namespace iw::knowledge_base
