/*
 * Puts a button for each entry of the API test table on the left and the latest answer on the
 * right. A click runs the entry with the button's index, and the logic's change signal brings the
 * text back into the box. The logic stays registered for as long as the page lives.
 */
#include "knowledge_base/module/test_api/test_api_page.h"

#include "module/developer_heading.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::knowledge_base {

TestApiPage::TestApiPage(QWidget* parent) : QWidget(parent), logic_(std::make_shared<TestApiLogic>()) {
    DependencyRegistry::instance().put(logic_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(developerHeading(QStringLiteral("API 测试"), 20));
    auto* columns = new QHBoxLayout;
    auto* buttons = new QWidget;
    auto* buttonColumn = new QVBoxLayout(buttons);
    for (std::size_t i = 0; i < TestApiLogic::tests().size(); ++i) {
        auto* button = new QPushButton(TestApiLogic::tests()[i].label);
        // Captures the shared pointer and the index by value: the loop variable is gone by the
        // time of a click.
        connect(button, &QPushButton::clicked, this, [logic = logic_, i] { startDetached(logic->run(i)); });
        buttonColumn->addWidget(button);
    }
    buttonColumn->addStretch();
    auto* scroll = new QScrollArea;
    // Set after the column has its layout and buttons, as QScrollArea needs; resizable lets the
    // column follow the area's width.
    scroll->setWidget(buttons);
    scroll->setWidgetResizable(true);
    columns->addWidget(scroll, 1);
    auto* results = new QVBoxLayout;
    results->addWidget(developerHeading(QStringLiteral("测试结果"), 16));
    // Read-only, wrapped anywhere: an answer is one long JSON line.
    result_ = new QPlainTextEdit;
    result_->setReadOnly(true);
    result_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    results->addWidget(result_, 1);
    columns->addLayout(results, 2);
    layout->addLayout(columns, 1);
    // With result_ as context the connection ends with the box, even if the logic is still held
    // elsewhere.
    connect(logic_.get(), &TestApiLogic::resultTextChanged, result_, [this] { result_->setPlainText(logic_->resultText()); });
}

TestApiPage::~TestApiPage() { DependencyRegistry::instance().remove<TestApiLogic>(); }

// Matches the whole text exactly and returns null when no button has it.
QPushButton* TestApiPage::button(const QString& label) const {
    for (QPushButton* each : findChildren<QPushButton*>())
        if (each->text() == label) return each;
    return nullptr;
}

}  // namespace iw::knowledge_base
