#pragma once
// The sync test page ("/knowledge_base/testSync", developer builds only): under a title bar
// that shows the sync status, a column of titled sections of test buttons and, beside it, the
// outcome of the last operation (a hint while there is none). Its controller is registered
// while the page lives. The buttons are always enabled.

#include "knowledge_base/module/test_sync/test_sync_logic.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;

namespace iw::knowledge_base {

class TestSyncPage : public QWidget {
    Q_OBJECT
public:
    explicit TestSyncPage(TestSyncLogic::Collaborators collaborators = {}, QWidget* parent = nullptr);
    ~TestSyncPage() override;

    QPushButton* button(const QString& label) const;
    QPlainTextEdit* result() const { return result_; }
    QLabel* status() const { return status_; }

private:
    QWidget* buttonColumn();
    QWidget* resultPanel();

    std::shared_ptr<TestSyncLogic> logic_;
    QLabel* status_ = nullptr;
    QStackedLayout* resultStack_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
};

}  // namespace iw::knowledge_base
