#include "knowledge_base/knowledge_home_page.h"

#include "lib_base/translation.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw::knowledge_base {

KnowledgeHomePage::KnowledgeHomePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("knowledgeHomePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(iw::tr(QStringLiteral("digest_title")), this);
    QFont font = title->font();
    font.setPixelSize(20);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addStretch(1);
}

}  // namespace iw::knowledge_base
