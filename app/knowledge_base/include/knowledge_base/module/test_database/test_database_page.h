#pragma once
// The database test page ("/knowledge_base/testDatabase", developer builds only): the live
// knowledge bases with their raw values, the default base last, following every change of
// their table; a click on one opens a dialog of the raw rows of its entries, deleted ones
// included, read once. Its controller is registered while the page lives. It writes nothing.

#include "knowledge_base/module/test_database/test_database_logic.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QDialog;
class QListWidget;
class QStackedLayout;

namespace iw::db {
class WatchedQuery;
}

namespace iw::knowledge_base {

class TestDatabasePage : public QWidget {
    Q_OBJECT
public:
    explicit TestDatabasePage(DatabaseRepo& repo = DatabaseRepo::instance(), QWidget* parent = nullptr);
    ~TestDatabasePage() override;

    // Opens the detail dialog of the base (the one a row click opens); the dialog is the page's
    // child and closes on a click outside it.
    QDialog* _showDetail(const db::KnowledgeBaseData& base);

    QListWidget* list() const { return list_; }

private:
    void showBases(const std::vector<db::KnowledgeBaseData>& bases);

    std::shared_ptr<TestDatabaseLogic> logic_;
    QStackedLayout* body_ = nullptr;
    QListWidget* list_ = nullptr;
    std::vector<db::KnowledgeBaseData> shown_;
    std::unique_ptr<db::WatchedQuery> watching_;
};

}  // namespace iw::knowledge_base
