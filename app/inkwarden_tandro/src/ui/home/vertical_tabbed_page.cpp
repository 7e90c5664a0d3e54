#include "ui/home/vertical_tabbed_page.h"

#include "adapter/adapter_dialog.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/event_bus.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"
#include "lib_base/home_tab_change_event.h"
#include "ui/sign_in_state.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::shell {
namespace {

QCoro::Task<> openAdapterUnawaited(QString route) {
    QCoro::Task<QVariant> opened = openAdapter(std::move(route));
    co_await std::move(opened);
}

QToolButton* railButton(QWidget* parent, const QString& icon, const QString& objectName) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(VerticalTabbedPage::kButtonSize, VerticalTabbedPage::kButtonSize);
    const int pixels = VerticalTabbedPage::kIconSize * 2;
    button->setIcon(QIcon(QPixmap::fromImage(ui::tintedSvg(icon, pixels, ui::uiTheme().onPrimary))));
    button->setIconSize(QSize(VerticalTabbedPage::kIconSize, VerticalTabbedPage::kIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

VerticalTabbedPage::VerticalTabbedPage(QStringList titles, std::vector<QWidget*> contents, int currentIndex,
                                       std::function<void(int)> onChange, QWidget* syncButton, QWidget* parent)
    : QWidget(parent),
      titles_(std::move(titles)),
      onChange_(std::move(onChange)),
      controllerIndex_(currentIndex),
      lastIndex_(currentIndex),
      syncButton_(syncButton) {
    setObjectName(QStringLiteral("verticalTabbedPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* rail = new QWidget(this);
    rail->setObjectName(QStringLiteral("tabRail"));
    rail->setFixedWidth(kRailWidth);
    rail->setAutoFillBackground(true);
    QPalette railPalette = rail->palette();
    railPalette.setColor(QPalette::Window, ui::uiTheme().primary);
    rail->setPalette(railPalette);
    auto* column = new QVBoxLayout(rail);
    column->setContentsMargins(3, 12, 3, 12);
    column->setSpacing(6);
    for (int i = 0; i < titles_.size(); ++i) {
        QToolButton* button = railButton(rail, kTabIcons.value(i), QStringLiteral("tabButton%1").arg(i));
        button->setToolTip(titles_[i]);
        connect(button, &QToolButton::clicked, this, [this, i] { tap(i); });
        column->addWidget(button, 0, Qt::AlignHCenter);
        tabButtons_.push_back(button);
    }
    column->addStretch(1);
    if (syncButton_) column->addWidget(syncButton_, 0, Qt::AlignHCenter);
    const QStringList moreRoutes{QStringLiteral("/keyboardLink"), QStringLiteral("/settings")};
    for (int i = 0; i < kMoreIcons.size(); ++i) {
        QToolButton* button = railButton(rail, kMoreIcons[i], QStringLiteral("moreButton%1").arg(i));
        connect(button, &QToolButton::clicked, this, [route = moreRoutes[i]] { startDetached(openAdapterUnawaited(route)); });
        column->addWidget(button, 0, Qt::AlignHCenter);
        moreButtons_.push_back(button);
    }
    row->addWidget(rail);

    stack_ = new QStackedWidget(this);
    for (QWidget* content : contents) {
        // Each tab's content is its own focus scope.
        content->setFocusPolicy(Qt::StrongFocus);
        stack_->addWidget(content);
    }
    stack_->setCurrentIndex(lastIndex_);
    row->addWidget(stack_, 1);
    markButtons();
}

void VerticalTabbedPage::tap(int index) {
    if (index == 0 && !isLogin()) {
        startDetached(openAdapterUnawaited(QStringLiteral("/login")));
        return;
    }
    animateTo(index);
}

void VerticalTabbedPage::setCurrentIndex(int index) { animateTo(index); }

// The tab controller: a change of its index notifies; the same index does not.
void VerticalTabbedPage::animateTo(int index) {
    if (index < 0 || index >= stack_->count() || index == controllerIndex_) return;
    controllerIndex_ = index;
    onTabChange();
}

void VerticalTabbedPage::onTabChange() {
    if (onChange_) onChange_(controllerIndex_);
    if (controllerIndex_ == lastIndex_) return;
    eventBus().fire(HomeTabChangeEvent{controllerIndex_});
    lastIndex_ = controllerIndex_;
    stack_->setCurrentIndex(lastIndex_);
    stack_->currentWidget()->setFocus();
    markButtons();
}

void VerticalTabbedPage::markButtons() {
    for (std::size_t i = 0; i < tabButtons_.size(); ++i) {
        const bool shown = static_cast<int>(i) == lastIndex_;
        tabButtons_[i]->setStyleSheet(shown ? QStringLiteral("QToolButton{background:rgba(224,224,224,0.5);border:none;border-radius:8px;}")
                                            : QStringLiteral("QToolButton{background:transparent;border:none;}"));
    }
}

}  // namespace iw::shell
