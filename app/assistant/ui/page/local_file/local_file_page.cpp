#include "assistant/ui/page/local_file/local_file_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/local_file/bottom_menu_bar.h"
#include "assistant/ui/page/local_file/file_read_widget.h"
#include "assistant/ui/page/local_file/local_file_logic.h"
#include "assistant/ui/page/reveal_file.h"
#include "assistant/ui/widget/asset_icon.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/translation.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

bool signedIn() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    return registry.isRegistered<AuthService>() && registry.find<AuthService>()->isLogin();
}

}  // namespace

LocalFilePage::LocalFilePage(const QVariant& arguments, QWidget* parent) : QWidget(parent) {
    const std::optional<QString> argument = arguments.isNull() ? std::nullopt : std::optional<QString>(arguments.toString());
    logic_ = DependencyRegistry::instance().put(std::make_shared<LocalFileLogic>(argument));
    const std::optional<QString> path = logic_->initFilePath();

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!path) {
        missing_ = new QLabel(iw::tr(QStringLiteral("assistant_file_file_not_exist_hint")));
        missing_->setAlignment(Qt::AlignCenter);
        column->addWidget(missing_, 1);
    } else {
        reader_ = new FileReadWidget(*path, new QLabel(logic_->fileName()));
        column->addWidget(reader_, 1);
        share_ = bottomMenuButton(assetIcon(QStringLiteral("assets/images/ic_share.webp")), iw::tr(QStringLiteral("assistant_file_share")));
        connect(share_, &QToolButton::clicked, this, [path = *path] { startDetached(reveal(path)); });
        QList<QWidget*> buttons{share_};
        if (signedIn()) {
            save_ = bottomMenuButton(assetIcon(QStringLiteral("assets/images/ic_save.svg")), iw::tr(QStringLiteral("assistant_buttons_save")));
            connect(save_, &QToolButton::clicked, this, [this] { logic_->saveFile(this); });
            buttons << save_;
        }
        direct_ = bottomMenuButton(assetIcon(QStringLiteral("assets/images/ic_lan_transfer.webp")), iw::tr(QStringLiteral("assistant_file_direct")));
        // The page's own navigator: the main one here, where the transfer page is in the table.
        connect(direct_, &QToolButton::clicked, this, [this, path = *path] {
            routing::pushFromPage(this, routing::routeWithQuery(QStringLiteral("/transfer"), {{QStringLiteral("filePath"), path}}));
        });
        buttons << direct_;
        bar_ = new BottomMenuBar(buttons);
        column->addWidget(bar_);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(titleText(), body));
}

LocalFilePage::~LocalFilePage() { DependencyRegistry::instance().remove<LocalFileLogic>({}, RemoveMode::force); }

QString LocalFilePage::titleText() const { return QFileInfo(logic_->fileName()).completeBaseName(); }

}  // namespace iw::assistant
