#include "assistant/ui/page/small/small_pages.h"

#include "assistant/ui/base_page_widget.h"
#include "lib_base/dependency_registry.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

template <class Logic>
void registerLogic() {
    DependencyRegistry::instance().put(std::make_shared<Logic>());
}

template <class Logic>
void removeLogic() {
    DependencyRegistry::instance().remove<Logic>({}, RemoveMode::force);
}

QVBoxLayout* bareLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}  // namespace

ShareListPage::ShareListPage(QWidget* parent) : QWidget(parent) {
    registerLogic<ShareListLogic>();
    bareLayout(this)->addWidget(new BasePageWidget(QStringLiteral("文件列表"), new QWidget(), BasePageWidget::TitleAlignment::centre));
}

ShareListPage::~ShareListPage() { removeLogic<ShareListLogic>(); }

ShareTestPage::ShareTestPage(QWidget* parent) : QWidget(parent) {
    registerLogic<ShareTestLogic>();
    bareLayout(this)->addWidget(new QLabel(QStringLiteral("aaa")), 0, Qt::AlignLeft | Qt::AlignTop);
}

ShareTestPage::~ShareTestPage() { removeLogic<ShareTestLogic>(); }

NetNotePage::NetNotePage(QWidget* parent) : QWidget(parent) { registerLogic<NetNoteLogic>(); }

NetNotePage::~NetNotePage() { removeLogic<NetNoteLogic>(); }

}  // namespace iw::assistant
