#pragma once
// The digest tab's content. Until the knowledge screens are built it shows the tab's title.

#include <QWidget>

namespace iw::knowledge_base {

class KnowledgeHomePage final : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeHomePage(QWidget* parent = nullptr);
};

}  // namespace iw::knowledge_base
