#include "knowledge_base/knowledge_home_page.h"

#include "lib_base/translation.h"
#include "lib_base/ui/titled_stand_in.h"

namespace iw::knowledge_base {

KnowledgeHomePage::KnowledgeHomePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("knowledgeHomePage"));
    ui::buildTitledStandIn(this, iw::tr(QStringLiteral("digest_title")));
}

}  // namespace iw::knowledge_base
