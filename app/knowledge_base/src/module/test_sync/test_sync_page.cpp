/*
 * Builds the widgets of the sync test page: the status in the title bar, a scrolling column of
 * buttons on the left and the result on the right. A click starts the matching TestSyncLogic
 * operation detached, and its outcome comes back through change signals, on which the page reads
 * the text from the logic again. The logic is registered in the dependency registry for as long as
 * the page exists.
 */
#include "knowledge_base/module/test_sync/test_sync_page.h"

#include "module/developer_heading.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace iw::knowledge_base {

TestSyncPage::TestSyncPage(TestSyncLogic::Collaborators collaborators, QWidget* parent)
    : QWidget(parent), logic_(std::make_shared<TestSyncLogic>(std::move(collaborators))) {
    DependencyRegistry::instance().put(logic_);
    auto* layout = new QVBoxLayout(this);
    auto* titleBar = new QHBoxLayout;
    titleBar->addWidget(developerHeading(QStringLiteral("摘要同步测试"), 20), 1);
    status_ = developerHeading(logic_->syncStatusText(), 14);
    status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleBar->addWidget(status_);
    layout->addLayout(titleBar);
    auto* columns = new QHBoxLayout;
    columns->addWidget(buttonColumn(), 2);
    columns->addWidget(resultPanel(), 3);
    layout->addLayout(columns, 1);
    // The label is the context object, so the connection ends with it. That is needed because a
    // running operation can keep the logic alive, and sending signals, after the page is gone. The
    // same holds for result_ below, which resultPanel() must have created before this point.
    connect(logic_.get(), &TestSyncLogic::syncStatusTextChanged, status_, [this] { status_->setText(logic_->syncStatusText()); });
    connect(logic_.get(), &TestSyncLogic::resultTextChanged, result_, [this] {
        result_->setPlainText(logic_->resultText());
        // Index 0 is the hint and 1 the text, following the order in which resultPanel() adds
        // them.
        resultStack_->setCurrentIndex(logic_->resultText().isEmpty() ? 0 : 1);
    });
}

// This gives up the registry's entry; an operation still running holds its own shared pointer.
TestSyncPage::~TestSyncPage() { DependencyRegistry::instance().remove<TestSyncLogic>(); }

QWidget* TestSyncPage::buttonColumn() {
    auto* buttons = new QWidget;
    auto* column = new QVBoxLayout(buttons);
    for (std::size_t i = 0; i < TestSyncLogic::buttons().size(); ++i) {
        const SyncTestButton& entry = TestSyncLogic::buttons()[i];
        if (!entry.section.isEmpty()) column->addWidget(developerHeading(entry.section, 15));
        auto* button = new QPushButton(entry.label);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The lambda copies the shared pointer and the index, so it depends on neither the loop
        // variable nor the page's member.
        connect(button, &QPushButton::clicked, this, [logic = logic_, i] { startDetached(TestSyncLogic::run(logic, i)); });
        column->addWidget(button);
    }
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(buttons);
    scroll->setWidgetResizable(true);
    return scroll;
}

QWidget* TestSyncPage::resultPanel() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(developerHeading(QStringLiteral("测试结果"), 16));
    // Created without a parent; addLayout() below takes it over.
    resultStack_ = new QStackedLayout;
    auto* hint = new QWidget;
    auto* hintLayout = new QVBoxLayout(hint);
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    hintLayout->addStretch();
    hintLayout->addWidget(icon, 0, Qt::AlignHCenter);
    hintLayout->addWidget(new QLabel(QStringLiteral("点击左侧按钮开始测试")), 0, Qt::AlignHCenter);
    hintLayout->addStretch();
    resultStack_->addWidget(hint);
    // Selectable, in a fixed-width font, scrolling when long.
    result_ = new QPlainTextEdit;
    result_->setReadOnly(true);
    result_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    resultStack_->addWidget(result_);
    layout->addLayout(resultStack_, 1);
    return panel;
}

// Matches the full visible label, emoji included, and gives nullptr when no button has it.
QPushButton* TestSyncPage::button(const QString& label) const {
    for (QPushButton* each : findChildren<QPushButton*>())
        if (each->text() == label) return each;
    return nullptr;
}

}  // namespace iw::knowledge_base
