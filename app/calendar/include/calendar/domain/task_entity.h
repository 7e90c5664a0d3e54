#pragma once
// TaskEntity: a task as every to-do piece works with it. Records are shared (TaskPtr) between
// the screens' lists; the stored fields are plain members, written to the database only when a
// use case saves the record; the view state (never stored) is observable.
//
// Equality is by taskId alone (two records without one are equal), so list searches and
// removals match tasks by id. The map form holds the 21 stored fields, see toMap.

#include "calendar/data/calendar_tables.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace iw::calendar {

class TaskEntity;
using TaskPtr = std::shared_ptr<TaskEntity>;
using TaskList = std::vector<TaskPtr>;

inline const QString statusNeedsAction = QStringLiteral("needsAction");
inline const QString statusCompleted = QStringLiteral("completed");

// A record that cannot be read or written: a map value of the wrong kind or a missing field
// that takes no none, a task without taskId or title, a group update without title.
class RecordError : public IwError {
public:
    using IwError::IwError;
};

class TaskEntity : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEdit READ isEdit WRITE setIsEdit NOTIFY isEditChanged)
    Q_PROPERTY(QDateTime editDueTime READ editDueTime WRITE setEditDueTime NOTIFY editDueTimeChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged)

public:
    // The three fields every construction gives (each may be none).
    TaskEntity(std::optional<std::int64_t> dueTime, std::optional<std::int64_t> lastModified, std::optional<QString> title);

    // Stored fields, in the order of the map form.
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> completedTime;
    std::optional<QString> detail;
    std::optional<std::int64_t> dueTime;
    std::optional<QString> importance;
    std::optional<bool> isDeleted = false;
    std::optional<bool> isReminderOn;
    std::optional<std::int64_t> lastModified;
    std::optional<QString> links;
    std::optional<QString> recurrence;
    std::optional<QString> status;
    std::optional<QString> taskId;
    std::optional<QString> taskListId;
    std::optional<QString> title;
    std::int64_t sort = 0;
    std::int64_t sortCompleted = 0;
    std::int64_t sortTime = 0;
    std::int64_t plannedSort = 0;
    std::int64_t plannedSortTime = 0;
    bool hasSync = false;
    bool hasChange = false;

    // View state besides the observable properties.
    QPointer<QObject> editFocusNode;
    bool isPickDate = false;
    QString planGroupTitle;
    bool isDataChange = false;

    bool isEdit() const { return isEdit_; }
    void setIsEdit(bool value);
    QDateTime editDueTime() const { return editDueTime_; }
    void setEditDueTime(const QDateTime& value);
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool value);

    // Open: status exactly "needsAction".
    bool isOpen() const { return status == statusNeedsAction; }
    // The due time, 0 for none.
    std::int64_t dueTimeOrZero() const { return dueTime.value_or(0); }

    bool sameTask(const TaskEntity& other) const { return taskId == other.taskId; }

    // The 21 stored fields in order, none as null.
    nlohmann::ordered_json toMap() const;
    QString toJson() const;
    // A missing key or null gives none, except for the five order fields and the two flags
    // hasSync and hasChange, which must be there; a value of another kind throws RecordError.
    static TaskPtr fromMap(const nlohmann::ordered_json& map);
    static TaskPtr fromJson(const QString& json);
    // The stored fields copied, fresh view state.
    TaskPtr clone() const;
    // Takes the stored fields of the other record; the view state stays.
    void copyFromOther(const TaskEntity& other);

    static TaskPtr fromData(const TaskData& row);
    // Throws RecordError when taskId or title is none: the record cannot be stored.
    void requireStorable() const;
    // Throws as requireStorable. now: the time written for a missing lastModified.
    TaskData toData(std::int64_t now) const;

    // Names id, taskListId, title, isDataChange, dueTime and sort.
    QString toString() const;

signals:
    void isEditChanged();
    void editDueTimeChanged();
    void isSelectedChanged();

private:
    bool isEdit_ = false;
    QDateTime editDueTime_;
    bool isSelected_ = false;
};

// Tasks match by task id.
bool operator==(const TaskEntity& a, const TaskEntity& b);
std::size_t qHash(const TaskEntity& task, std::size_t seed = 0);

// List work by task id: the index of the first task with the task's id (-1 when none), and
// removal of that first task (true when one was removed).
qsizetype indexOfTask(const TaskList& list, const TaskEntity& task);
bool removeTask(TaskList& list, const TaskEntity& task);

}  // namespace iw::calendar
