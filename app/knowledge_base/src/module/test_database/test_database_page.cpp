/*
 * Lists the knowledge bases, follows their changes, and opens a popup with the entries of the one
 * clicked. The watch hands each new list to showBases, which keeps it in shown_ in the order of
 * the rows, so a row number leads back to its base. Page and popup both start on a spinner and
 * turn to their list when data arrives.
 */
#include "knowledge_base/module/test_database/test_database_page.h"

#include "knowledge_base/core/constants/constants.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/loading_spinner.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

// A spinner centred over its own page of the stack.
QWidget* centredSpinner() {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addWidget(new ui::LoadingSpinner, 0, Qt::AlignCenter);
    return holder;
}

// One base: its name, its raw values below, its state at the end.
QWidget* baseRow(const db::KnowledgeBaseData& base) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(base.name);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    const nlohmann::ordered_json values = base.toJson();
    auto* subtitle = new QLabel(TestDatabaseLogic::mapText(values));
    subtitle->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    // The state has to be present and a string: at throws on a missing key, get on another type.
    layout->addWidget(new QLabel(QString::fromStdString(values.at("state").get<std::string>())));
    return row;
}

}  // namespace

TestDatabasePage::TestDatabasePage(DatabaseRepo& repo, QWidget* parent) : QWidget(parent), logic_(std::make_shared<TestDatabaseLogic>(repo)) {
    DependencyRegistry::instance().put(logic_);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("test database"));
    QFont large = title->font();
    large.setPixelSize(20);
    large.setBold(true);
    title->setFont(large);
    layout->addWidget(title);
    body_ = new QStackedLayout;
    // The first widget added to a stacked layout is the current one, so the spinner shows until
    // showBases turns the page.
    body_->addWidget(centredSpinner());
    list_ = new QListWidget;
    body_->addWidget(list_);
    layout->addLayout(body_, 1);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A row of -1 becomes a huge unsigned number, so the one comparison rejects it too.
        const std::size_t row = std::size_t(list_->row(item));
        if (row < shown_.size()) _showDetail(shown_[row]);
    });
    // Comes last, since showBases uses list_ and body_ and must find them made.
    watching_ = logic_->watchAll().watch([this](const std::vector<db::KnowledgeBaseData>& bases) { showBases(bases); });
}

TestDatabasePage::~TestDatabasePage() {
    // The callback holds a plain this, so the watch is ended before anything else is taken down.
    watching_.reset();
    DependencyRegistry::instance().remove<TestDatabaseLogic>();
}

void TestDatabasePage::showBases(const std::vector<db::KnowledgeBaseData>& bases) {
    shown_ = bases;
    // The default base goes at the end of each list, so there is a row to show even when the
    // database has none.
    shown_.push_back(constants::defaultKnowledgeBase());
    list_->clear();
    for (const db::KnowledgeBaseData& base : shown_) {
        auto* item = new QListWidgetItem(list_);
        QWidget* row = baseRow(base);
        // An item does not take its height from the widget set on it, so the row's size is handed
        // over.
        item->setSizeHint(row->sizeHint());
        list_->setItemWidget(item, row);
    }
    body_->setCurrentWidget(list_);
}

QDialog* TestDatabasePage::_showDetail(const db::KnowledgeBaseData& base) {
    // A popup closes on a click outside it, and closing deletes it, so the returned pointer is
    // good only while the dialog is open.
    auto* dialog = new QDialog(this, Qt::Popup);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(width() * 3 / 4, height() * 3 / 4);
    auto* stack = new QStackedLayout(dialog);
    stack->addWidget(centredSpinner());
    auto* entries = new QListWidget;
    stack->addWidget(entries);
    dialog->open();
    // A snapshot read once; a failed read leaves the spinner showing.
    auto fill = [](QPointer<QDialog> shown, QListWidget* rows, QStackedLayout* pages,
                   QCoro::Task<std::vector<db::KnowledgeData>> reading) -> QCoro::Task<> {
        try {
            const std::vector<db::KnowledgeData> found = co_await std::move(reading);
            // The list and the stack belong to the dialog, so this one check covers all three.
            if (!shown) co_return;
            for (const db::KnowledgeData& entry : found) {
                auto* item = new QListWidgetItem(entry.toString(), rows);
                // Enabled alone leaves out selecting and editing.
                item->setFlags(Qt::ItemIsEnabled);
            }
            rows->setWordWrap(true);
            // Reached for an empty answer as well, which ends the spinner and shows an empty list.
            pages->setCurrentWidget(rows);
        } catch (const std::exception&) {
        }
    };
    startDetached(fill(QPointer<QDialog>(dialog), entries, stack, logic_->getKnowledgeListByBaseUniqueAttribute(base.uniqueAttribute)));
    return dialog;
}

}  // namespace iw::knowledge_base
