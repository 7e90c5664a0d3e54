#pragma once
// TaskGroupEntity: a group of tasks (a to-do list), identified by its taskListId; the four
// virtual lists (inbox, planned, all, completed) are records without one. Shared like tasks
// (TaskGroupPtr); stored fields are plain members except title, whose setter also sets the
// observable obsTitle. Equal when taskListId, userId and title are equal.

#include "calendar/data/calendar_tables.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace iw::calendar {

class TaskGroupEntity;
using TaskGroupPtr = std::shared_ptr<TaskGroupEntity>;
using TaskGroupList = std::vector<TaskGroupPtr>;

class TaskGroupEntity : public QObject {
    Q_OBJECT
    Q_PROPERTY(int taskNum READ taskNum WRITE setTaskNum NOTIFY taskNumChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool isNew READ isNew WRITE setIsNew NOTIFY isNewChanged)
    Q_PROPERTY(QString obsTitle READ obsTitle NOTIFY obsTitleChanged)

public:
    explicit TaskGroupEntity(std::optional<QString> title);

    std::optional<std::int64_t> id;
    std::optional<QString> taskListId;
    std::optional<QString> userId = QString();
    std::optional<std::int64_t> lastModified;
    std::optional<std::int64_t> createTime;
    bool isDeleted = false;
    bool hasSync = false;

    bool isExpand = true;
    std::optional<QString> editTitle;

    const std::optional<QString>& title() const { return title_; }
    // Also sets obsTitle (to "" for none).
    void setTitle(std::optional<QString> title);

    int taskNum() const { return taskNum_; }
    void setTaskNum(int value);
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool value);
    bool isNew() const { return isNew_; }
    void setIsNew(bool value);
    const QString& obsTitle() const { return obsTitle_; }

    // Takes id, userId, title, lastModified, createTime, isDeleted, hasSync and taskNum of the
    // other group; taskListId and the other view state stay.
    void copyFromOther(const TaskGroupEntity& other);

    static TaskGroupPtr fromData(const TaskGroupData& row);
    // The row of an insert: id -1, userId and title "" for none, lastModified and createTime
    // now for none.
    TaskGroupData toInsertData(std::int64_t now) const;
    // The row of an update: id -1 for none; throws RecordError for a group without title.
    TaskGroupData toUpdateData(std::int64_t now) const;

    // Names userId, taskListId, title, isNew, taskNum and isDeleted.
    QString toString() const;

signals:
    void taskNumChanged();
    void isSelectedChanged();
    void isNewChanged();
    void obsTitleChanged();

private:
    std::optional<QString> title_;
    int taskNum_ = 0;
    bool isSelected_ = false;
    bool isNew_ = false;
    QString obsTitle_;
};

bool operator==(const TaskGroupEntity& a, const TaskGroupEntity& b);

}  // namespace iw::calendar
