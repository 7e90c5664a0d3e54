#pragma once
// The summary API test page ("/knowledge_base/test", developer builds only): a column of the
// sixteen test buttons and, beside it, the text of the last call that ended. Its controller is
// registered while the page lives. The buttons are always enabled.

#include "knowledge_base/module/test_api/test_api_logic.h"

#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace iw::knowledge_base {

class TestApiPage : public QWidget {
    Q_OBJECT
public:
    explicit TestApiPage(QWidget* parent = nullptr);
    ~TestApiPage() override;

    QPushButton* button(const QString& label) const;
    QPlainTextEdit* result() const { return result_; }

private:
    std::shared_ptr<TestApiLogic> logic_;
    QPlainTextEdit* result_ = nullptr;
};

}  // namespace iw::knowledge_base
