#pragma once
// The knowledge tab: the category tab and the source tab, switched only by the tab buttons of
// their app bars; both stay built. Creating it registers the one KnowledgeHomeLogic (kept for
// the life of the process) unless one is registered already.

#include <QWidget>

class QStackedWidget;

namespace iw::knowledge_base {

class KnowledgeHomeLogic;

class KnowledgeHomePage final : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeHomePage(QWidget* parent = nullptr);
    QStackedWidget* tabView() const { return tabs_; }

private:
    QStackedWidget* tabs_;
};

}  // namespace iw::knowledge_base
