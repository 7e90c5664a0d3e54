#pragma once
// One tab of the transfer list: the header text (when there is one), then the tasks with a
// divider between two. "In Progress" stands above the first task when it is unfinished,
// "Completed" above the first complete one; a direct task adds "Transferring to <fileId>". A
// complete task shows its size, an unfinished one a bar at receive/total with its status and
// "<receive>/<total>". A tap pauses a running task, restarts one that is neither running nor
// complete. Rows are kept by task id across updates, so a running upload only moves its bar.
// UI thread only.

#include "assistant/ui/page/transfer_list/transfer_list_logic.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace iw::assistant {

enum class TapAction { pause, retry, none };
TapAction tapActionFor(db::DownloadTaskStatus status);

// The status line of an unfinished task; `label` is the tab's label.
QString downloadStatus(db::DownloadTaskStatus status, const QString& label);

class TaskRow : public QWidget {
    Q_OBJECT
public:
    TaskRow();

    void display(const TaskBean& bean, const QString& tabLabel, bool editMode, const QString& sectionLabel);
    const db::DownloadTask& task() const { return task_; }
    QLabel* sectionLabel() const { return section_; }
    QLabel* sizeLabel() const { return size_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* progressText() const { return progressText_; }
    QProgressBar* progressBar() const { return bar_; }
    QCheckBox* tickBox() const { return tick_; }

signals:
    void tapped(const db::DownloadTask& task);
    void ticked(bool value);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    db::DownloadTask task_;
    QLabel* section_;
    QLabel* transferTo_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* size_;
    QProgressBar* bar_;
    QLabel* status_;
    QLabel* progressText_;
    QCheckBox* tick_;
};

class DownloadListPage : public QWidget {
    Q_OBJECT
public:
    using SelectCallback = std::function<void(std::size_t index, bool value)>;

    DownloadListPage(QString label, QString header, SelectCallback onSelect, QWidget* parent = nullptr);

    void setTasks(const std::vector<TaskBean>& tasks, bool editMode);
    // The rows in list order.
    const QList<TaskRow*>& rows() const { return rows_; }

private:
    QString label_;
    SelectCallback onSelect_;
    QVBoxLayout* column_;
    QHash<std::int64_t, TaskRow*> byId_;
    QList<TaskRow*> rows_;
};

}  // namespace iw::assistant
