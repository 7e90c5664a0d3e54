/*
 * Draws one list of tasks and turns clicks on it into work. setTasks receives the whole list on
 * each update, reuses the TaskRow of every task id it already knows and lets display() refresh it.
 * A tap on a row goes straight to WorkManager, while a tick is reported as an index through the
 * callback given to the constructor. The widget keeps no selection of its own: the tick boxes are
 * set from the beans each time.
 */
#include "assistant/ui/page/transfer_list/download_list_page.h"

#include "assistant/common/format_util.h"
#include "assistant/model/bean/file_list_beans.h"
#include "assistant/service/work_manager.h"
#include "assistant/ui/widget/asset_icon.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::assistant {

using db::DownloadTaskStatus;

// Everything but running and complete can be retried, so an enqueued or undefined task counts as
// retryable along with failed, canceled and paused ones.
TapAction tapActionFor(DownloadTaskStatus status) {
    if (status == DownloadTaskStatus::running) return TapAction::pause;
    if (status == DownloadTaskStatus::complete) return TapAction::none;
    return TapAction::retry;
}

QString downloadStatus(DownloadTaskStatus status, const QString& label) {
    switch (status) {
    case DownloadTaskStatus::enqueued: return iw::tr(QStringLiteral("assistant_transfer_list_status_enqueued"));
    case DownloadTaskStatus::running: return iw::trArgs(QStringLiteral("assistant_transfer_list_status_in_progress"), {label});
    case DownloadTaskStatus::failed: return iw::tr(QStringLiteral("assistant_transfer_list_status_failed"));
    case DownloadTaskStatus::canceled: return iw::tr(QStringLiteral("assistant_transfer_list_status_canceled"));
    case DownloadTaskStatus::paused: return iw::tr(QStringLiteral("assistant_transfer_list_status_paused"));
    // display() asks for a status text only for unfinished tasks, so complete does not get here
    // from a row. There is no default case, which lets the compiler warn when a new status is left
    // out.
    case DownloadTaskStatus::undefined:
    case DownloadTaskStatus::complete: break;
    }
    return QStringLiteral("undefined");
}

TaskRow::TaskRow() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 6, 16, 6);
    column->setSpacing(4);
    section_ = new QLabel();
    section_->setStyleSheet(QStringLiteral("color: #666666; font-weight: bold;"));
    column->addWidget(section_);
    transferTo_ = new QLabel();
    column->addWidget(transferTo_);
    auto* line = new QHBoxLayout();
    icon_ = new QLabel();
    line->addWidget(icon_);
    auto* texts = new QVBoxLayout();
    title_ = new QLabel();
    texts->addWidget(title_);
    size_ = new QLabel();
    texts->addWidget(size_);
    bar_ = new QProgressBar();
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    // The bar counts in thousandths, matching the factor 1000 in display().
    bar_->setRange(0, 1000);
    texts->addWidget(bar_);
    auto* statusLine = new QHBoxLayout();
    status_ = new QLabel();
    progressText_ = new QLabel();
    for (QLabel* small : {status_, progressText_, size_}) small->setStyleSheet(QStringLiteral("color: #888888; font-size: 12px;"));
    statusLine->addWidget(status_, 1);
    statusLine->addWidget(progressText_);
    texts->addLayout(statusLine);
    line->addLayout(texts, 1);
    tick_ = new QCheckBox();
    line->addWidget(tick_);
    column->addLayout(line);
    // clicked is emitted for user input only, not for setChecked(). With a signal that also
    // follows setChecked(), display() would report its own refresh as a new selection.
    connect(tick_, &QCheckBox::clicked, this, [this](bool checked) { emit ticked(checked); });
}

void TaskRow::display(const TaskBean& bean, const QString& tabLabel, bool editMode, const QString& sectionLabel) {
    const db::DownloadTask& task = bean.data;
    // Must be worked out before task_ is overwritten. The null pixmap covers the first call; after
    // that, progress updates with the same file name skip loading the icon again.
    const bool iconChanged = task_.fileName != task.fileName || icon_->pixmap().isNull();
    task_ = task;
    section_->setText(sectionLabel);
    section_->setVisible(!sectionLabel.isEmpty());
    const bool direct = task.type == db::TaskType::direct;
    transferTo_->setVisible(direct);
    if (direct) transferTo_->setText(iw::trArgs(QStringLiteral("assistant_transfer_list_label_transfer_to"), {task.fileId}));
    if (iconChanged) icon_->setPixmap(assetIcon(getFileIcon(fileSuffix(task.fileName).toUpper())).pixmap(40, 40));
    title_->setText(task.fileName);
    const bool complete = task.status == DownloadTaskStatus::complete;
    size_->setVisible(complete);
    bar_->setVisible(!complete);
    status_->setVisible(!complete);
    progressText_->setVisible(!complete);
    if (complete) {
        size_->setText(nFormatter(task.total));
    } else {
        // A total of 0, for a size not known or an empty file, shows an empty bar instead of
        // dividing by zero. With receive 100 and total 400 the value is 250 of 1000.
        bar_->setValue(task.total == 0 ? 0 : static_cast<int>(1000.0 * static_cast<double>(task.receive) / static_cast<double>(task.total)));
        status_->setText(downloadStatus(task.status, tabLabel));
        progressText_->setText(nFormatter(task.receive) + QLatin1Char('/') + nFormatter(task.total));
    }
    tick_->setVisible(editMode);
    tick_->setChecked(bean.selected);
}

void TaskRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit tapped(task_);
}

DownloadListPage::DownloadListPage(QString label, QString header, SelectCallback onSelect, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), onSelect_(std::move(onSelect)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!header.isEmpty()) {
        auto* text = new QLabel(header);
        text->setWordWrap(true);
        text->setContentsMargins(16, 8, 16, 8);
        text->setStyleSheet(QStringLiteral("color: #888888; font-size: 12px;"));
        outer->addWidget(text);
    }
    auto* content = new QWidget();
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addStretch(1);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
}

// May run from within a row's own ticked signal, since selecting an item leads back here. The
// sending row survives because its id is still in the list. Ids must be distinct: a second task
// with the same id would get a new row and push the first one out of the map.
void DownloadListPage::setTasks(const std::vector<TaskBean>& tasks, bool editMode) {
    // Take every item out (the rows stay alive), then put the rows back in the new order.
    while (QLayoutItem* item = column_->takeAt(0)) {
        // Only dividers are deleted as widgets, as they are made anew below. For a row just the
        // layout item goes, and the stretch has no widget at all.
        if (item->widget() && !qobject_cast<TaskRow*>(item->widget())) delete item->widget();
        delete item;
    }
    QHash<std::int64_t, TaskRow*> kept;
    rows_.clear();
    const auto firstComplete = std::find_if(tasks.begin(), tasks.end(), [](const TaskBean& bean) {
        return bean.data.status == DownloadTaskStatus::complete;
    });
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const TaskBean& bean = tasks[i];
        // take() empties byId_ of the rows still in use. With rows 1, 2, 3 and new tasks 3, 2, 5,
        // rows 3 and 2 are reused, 5 is created, and only 1 is left in byId_ for deletion after
        // the loop.
        TaskRow* row = byId_.take(bean.data.id);
        if (!row) {
            row = new TaskRow();
            // Connected only when the row is created; doing so for a reused row would make one tap
            // act several times.
            connect(row, &TaskRow::tapped, this, [](const db::DownloadTask& task) {
                switch (tapActionFor(task.status)) {
                case TapAction::pause: startDetached(WorkManager::pause(task.id)); break;
                case TapAction::retry:
                    // The task is copied into the coroutine frame, because the signal's reference
                    // is to the row's own task, which an update may overwrite or destroy during
                    // the retry.
                    startDetached([](db::DownloadTask again) -> QCoro::Task<> {
                        auto retrying = WorkManager::retry(again);
                        co_await std::move(retrying);
                    }(task));
                    break;
                case TapAction::none: break;
                }
            });
            connect(row, &TaskRow::ticked, this, [this, row](bool value) {
                // The position is looked up at click time, as a kept row can move between updates.
                // rows_ has the order of the tasks, so this is also the task's index.
                const qsizetype at = rows_.indexOf(row);
                if (at >= 0 && onSelect_) onSelect_(static_cast<std::size_t>(at), value);
            });
        }
        QString section;
        if (i == 0 && bean.data.status != DownloadTaskStatus::complete) section = iw::tr(QStringLiteral("assistant_transfer_list_label_in_progress"));
        // Relies on unfinished tasks coming first. For running, paused, complete, complete the
        // headings land on rows 0 and 2; if all are complete, only row 0 gets one.
        if (firstComplete != tasks.end() && bean.data.id == firstComplete->data.id)
            section = iw::tr(QStringLiteral("assistant_transfer_list_label_completed"));
        row->display(bean, label_, editMode, section);
        if (i > 0) {
            auto* line = new QFrame();
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #DDDDDD;"));
            column_->addWidget(line);
        }
        column_->addWidget(row);
        kept.insert(bean.data.id, row);
        rows_ << row;
    }
    // What is left belongs to tasks that are no longer listed.
    qDeleteAll(byId_);
    byId_ = kept;
    // The stretch goes last so that a short list stays packed at the top.
    column_->addStretch(1);
}

}  // namespace iw::assistant
