#include "assistant/ui/page/sync_overlay_test/sync_overlay_test_page.h"

#include "assistant/ui/base_page_widget.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/loading_spinner.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

using overlay::SyncFileStatus;

QVBoxLayout* addCard(QVBoxLayout* column, const QString& heading, QLabel** headingLabel = nullptr) {
    auto* card = new QWidget();
    card->setObjectName(QStringLiteral("card"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#card { background: %1; border-radius: 7px; }").arg(ui::uiTheme().surface.name()));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(12, 12, 12, 12);
    if (!heading.isEmpty()) {
        auto* label = new QLabel(heading);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        inner->addWidget(label);
        if (headingLabel) *headingLabel = label;
    }
    column->addWidget(card);
    return inner;
}

QLabel* selectable(const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

SyncOverlayTestPage::SyncOverlayTestPage(SyncOverlayTestLogic::Picker picker, QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<SyncOverlayTestLogic>(std::move(picker)));

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    QVBoxLayout* info = addCard(column, QString());
    info_ = new QLabel();
    supported_ = new QLabel();
    info->addWidget(info_);
    info->addWidget(supported_);
    auto* hint = new QLabel(QStringLiteral("在 Finder / 资源管理器中查看角标。文件夹和文件均可设置状态。"));
    hint->setWordWrap(true);
    info->addWidget(hint);

    QVBoxLayout* root = addCard(column, QStringLiteral("Sync Root"));
    root_ = selectable();
    root->addWidget(root_);
    addButton(root, QStringLiteral("选择 Sync Root 目录"), [this] { return logic_->pickSyncRoot(); });

    QVBoxLayout* target = addCard(column, QStringLiteral("测试目标"), &targetHeading_);
    target_ = selectable();
    target->addWidget(target_);
    auto* targetButtons = new QHBoxLayout();
    target->addLayout(targetButtons);
    status_ = new QLabel();
    target->addWidget(status_);
    for (const auto& [text, action] : std::initializer_list<std::pair<QString, std::function<QCoro::Task<>()>>>{
             {QStringLiteral("选择文件"), [this] { return logic_->pickFile(); }},
             {QStringLiteral("选择文件夹"), [this] { return logic_->pickFolder(); }},
             {QStringLiteral("读取状态"), [this] { return logic_->readStatus(); }}}) {
        QPushButton* button = addButton(target, text, action);
        target->removeWidget(button);
        targetButtons->addWidget(button);
    }

    QVBoxLayout* statuses = addCard(column, QStringLiteral("设置角标"));
    auto* statusRow = new QHBoxLayout();
    statuses->addLayout(statusRow);
    const std::pair<SyncFileStatus, const char*> colours[] = {{SyncFileStatus::unsynced, "#9E9E9E"},
                                                              {SyncFileStatus::syncing, "#2196F3"},
                                                              {SyncFileStatus::synced, "#4CAF50"},
                                                              {SyncFileStatus::failed, "#F44336"}};
    for (const auto& [status, colour] : colours) {
        QPushButton* button = addButton(statuses, overlay::syncFileStatusName(status), [this, status = status] { return logic_->applyStatus(status); });
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; padding: 6px 10px; }")
                                  .arg(QString::fromLatin1(colour)));
        statuses->removeWidget(button);
        statusRow->addWidget(button);
    }

    QVBoxLayout* actions = addCard(column, QStringLiteral("批量 / 刷新"));
    addButton(actions, QStringLiteral("文件夹内批量设状态"), [this] { return logic_->batchApplyToFolder(); });
    addButton(actions, QStringLiteral("刷新 Shell"), [this] { return logic_->refreshShell(); });
    addButton(actions, QStringLiteral("清除目标角标"), [this] { return logic_->clearTargetStatus(); });
    auto* batchHint = new QLabel(QStringLiteral("批量：对 sync root（或当前文件夹）本身设 syncing，对其下每一项设 synced/syncing/failed 轮换。"));
    batchHint->setWordWrap(true);
    actions->addWidget(batchHint);

    errorCard_ = new QWidget();
    errorCard_->setObjectName(QStringLiteral("errorCard"));
    errorCard_->setAttribute(Qt::WA_StyledBackground);
    errorCard_->setStyleSheet(QStringLiteral("#errorCard { background: #FDECEA; border-radius: 7px; }"));
    auto* errorLayout = new QVBoxLayout(errorCard_);
    error_ = selectable();
    error_->setStyleSheet(QStringLiteral("color: #8B0000;"));
    errorLayout->addWidget(error_);
    column->addWidget(errorCard_);

    QVBoxLayout* logs = addCard(column, QStringLiteral("日志"));
    auto* logHolder = new QWidget();
    logColumn_ = new QVBoxLayout(logHolder);
    logColumn_->setContentsMargins(0, 0, 0, 0);
    logs->addWidget(logHolder);
    column->addStretch(1);

    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* busy = new QWidget();
    auto* busyLayout = new QVBoxLayout(busy);
    busyLayout->addWidget(new ui::LoadingSpinner(), 0, Qt::AlignCenter);
    auto* holder = new QWidget();
    stack_ = new QStackedLayout(holder);
    stack_->addWidget(scroll);
    stack_->addWidget(busy);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(QStringLiteral("Sync Overlay 测试"), holder));
    connect(logic_.get(), &SyncOverlayTestLogic::changed, this, &SyncOverlayTestPage::showState);
    showState();
}

SyncOverlayTestPage::~SyncOverlayTestPage() { DependencyRegistry::instance().remove<SyncOverlayTestLogic>({}, RemoveMode::force); }

QPushButton* SyncOverlayTestPage::addButton(QVBoxLayout* card, const QString& text, std::function<QCoro::Task<>()> action) {
    auto* button = new QPushButton(text);
    connect(button, &QPushButton::clicked, this, [action] { startDetached(action()); });
    card->addWidget(button);
    buttons_.insert(text, button);
    return button;
}

QStringList SyncOverlayTestPage::shownLogLines() const {
    QStringList lines;
    for (int i = 0; i < logColumn_->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(logColumn_->itemAt(i)->widget())) lines << label->text();
    }
    return lines;
}

void SyncOverlayTestPage::showState() {
    const SyncOverlayTestLogic& logic = *logic_;
    stack_->setCurrentIndex(logic.busy() ? 1 : 0);
    info_->setText(QStringLiteral("平台: ") + logic.platformInfo());
    supported_->setText(QStringLiteral("支持: ") + (logic.supported() ? QStringLiteral("true") : QStringLiteral("false")));
    root_->setText(logic.syncRoot().isEmpty() ? QStringLiteral("未设置") : logic.syncRoot());
    QString heading = QStringLiteral("测试目标");
    if (!logic.targetPath().isEmpty()) heading += logic.targetIsFolder() ? QStringLiteral(" [文件夹]") : QStringLiteral(" [文件]");
    targetHeading_->setText(heading);
    target_->setText(logic.targetPath().isEmpty() ? QStringLiteral("未选择") : logic.targetPath());
    status_->setText(QStringLiteral("当前状态: ") + overlay::syncFileStatusName(logic.currentStatus()));
    errorCard_->setVisible(logic.errorText().has_value());
    error_->setText(logic.errorText().value_or(QString()));
    while (QLayoutItem* item = logColumn_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (logic.logs().isEmpty()) {
        auto* none = new QLabel(QStringLiteral("暂无"));
        none->setStyleSheet(QStringLiteral("color: grey;"));
        logColumn_->addWidget(none);
        return;
    }
    for (const QString& line : logic.logs().mid(0, kShownLogLines)) {
        QLabel* label = selectable(line);
        label->setStyleSheet(QStringLiteral("font-size: 11px;"));
        logColumn_->addWidget(label);
    }
}

}  // namespace iw::assistant
