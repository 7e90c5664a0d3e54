#include "assistant/ui/page/log_report/log_report_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/reveal_file.h"
#include "core/app_paths.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

QCoro::Task<> clearLegacyTable() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (!registry.isRegistered<db::AppDatabase>()) co_return;
    const std::shared_ptr<db::AppDatabase> database = registry.find<db::AppDatabase>();
    try {
        auto clearing = database->mobileInkwardenSqliteInfoDao().deleteAll();
        co_await std::move(clearing);
    } catch (...) {
        // The page reports nothing of its own.
    }
}

}  // namespace

QString LogReportPage::logPath() {
    const QString folder = logDir();
    return QDir().mkpath(folder) ? folder : QString();
}

QString LogReportPage::databaseFile() {
    const QDir user(QDir(applicationSupportDir()).filePath(util::getUserId()));
    const QString legacy = user.filePath(QStringLiteral("inkwarden.db"));
    return QFileInfo::exists(legacy) ? legacy : user.filePath(QStringLiteral("en_inkwarden.db"));
}

LogReportPage::LogReportPage(QWidget* parent) : QWidget(parent) {
    DependencyRegistry::instance().put(std::make_shared<LogReportLogic>());
    db_ = new QPushButton(QStringLiteral("db"));
    dbClear_ = new QPushButton(QStringLiteral("dbclear"));
    for (QPushButton* button : {db_, dbClear_}) button->setFlat(true);
    connect(db_, &QPushButton::clicked, this, [] { startDetached(reveal(databaseFile())); });
    connect(dbClear_, &QPushButton::clicked, this, [] { startDetached(clearLegacyTable()); });

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    message_ = new QLabel();
    message_->setAlignment(Qt::AlignCenter);
    column->addWidget(message_, 1);
    rows_ = new QWidget();
    rowColumn_ = new QVBoxLayout(rows_);
    rowColumn_->setContentsMargins(16, 8, 16, 8);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(rows_);
    column->addWidget(scroll, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(QStringLiteral("日志报告"), body, BasePageWidget::TitleAlignment::start, {db_, dbClear_}));

    folder_ = logPath();
    if (folder_.isEmpty()) {
        message_->setText(QStringLiteral("init directory error"));
        scroll->hide();
        return;
    }
    watcher_.addPath(folder_);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LogReportPage::list);
    list();
}

LogReportPage::~LogReportPage() { DependencyRegistry::instance().remove<LogReportLogic>({}, RemoveMode::force); }

QString LogReportPage::bodyMessage() const { return message_->isHidden() ? QString() : message_->text(); }

void LogReportPage::list() {
    const QDir folder(folder_);
    if (!folder.exists()) {
        message_->setText(QStringLiteral("error"));
        message_->show();
        rows_->hide();
        return;
    }
    message_->hide();
    message_->clear();
    rows_->show();
    names_ = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    while (QLayoutItem* item = rowColumn_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rowButtons_.clear();
    for (const QString& name : names_) {
        auto* row = new QWidget();
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->addWidget(new QLabel(name), 1);
        auto* share = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString());
        share->setFlat(true);
        connect(share, &QPushButton::clicked, this, [path = folder.filePath(name)] { startDetached(reveal(path)); });
        line->addWidget(share);
        rowColumn_->addWidget(row);
        rowButtons_ << share;
    }
    rowColumn_->addStretch(1);
}

}  // namespace iw::assistant
