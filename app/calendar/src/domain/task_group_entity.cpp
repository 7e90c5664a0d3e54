/*
 * Holds one task group for the user interface and converts it to and from its database row. The
 * setters compare before they emit, so a repeated value raises no change signal. fromData builds
 * an entity from a row, toInsertData and toUpdateData go back, and the update form is the insert
 * form with the row id put in.
 */
#include "calendar/domain/task_group_entity.h"

#include "calendar/domain/task_entity.h"

namespace iw::calendar {

TaskGroupEntity::TaskGroupEntity(std::optional<QString> title) { setTitle(std::move(title)); }

void TaskGroupEntity::setTitle(std::optional<QString> title) {
    // title_ keeps the difference between no title and an empty one, while obsTitle_ holds the
    // text to show. Going from no title to an empty title changes the first but emits nothing.
    title_ = std::move(title);
    const QString shown = title_.value_or(QString());
    if (obsTitle_ == shown) return;
    obsTitle_ = shown;
    emit obsTitleChanged();
}

void TaskGroupEntity::setTaskNum(int value) {
    if (taskNum_ == value) return;
    taskNum_ = value;
    emit taskNumChanged();
}

void TaskGroupEntity::setIsSelected(bool value) {
    if (isSelected_ == value) return;
    isSelected_ = value;
    emit isSelectedChanged();
}

void TaskGroupEntity::setIsNew(bool value) {
    if (isNew_ == value) return;
    isNew_ = value;
    emit isNewChanged();
}

void TaskGroupEntity::copyFromOther(const TaskGroupEntity& other) {
    id = other.id;
    userId = other.userId;
    setTitle(other.title());
    lastModified = other.lastModified;
    createTime = other.createTime;
    isDeleted = other.isDeleted;
    hasSync = other.hasSync;
    setTaskNum(other.taskNum());
}

TaskGroupPtr TaskGroupEntity::fromData(const TaskGroupData& row) {
    auto group = std::make_shared<TaskGroupEntity>(row.title);
    group->id = row.id;
    group->taskListId = row.taskListId;
    group->userId = row.userId;
    group->lastModified = row.lastModified;
    group->createTime = row.createTime;
    group->isDeleted = row.deleted;
    group->hasSync = row.hasSync;
    return group;
}

TaskGroupData TaskGroupEntity::toInsertData(std::int64_t now) const {
    TaskGroupData row;
    row.id = -1;
    row.taskListId = taskListId;
    row.userId = userId.value_or(QString());
    row.title = title_.value_or(QString());
    // now fills in only for a missing time; a time that is already set is kept.
    row.lastModified = lastModified.value_or(now);
    row.createTime = createTime.value_or(now);
    row.deleted = isDeleted;
    row.hasSync = hasSync;
    return row;
}

TaskGroupData TaskGroupEntity::toUpdateData(std::int64_t now) const {
    // toInsertData would turn a missing title into an empty string, so the check has to come
    // before it.
    if (!title_) throw RecordError(QStringLiteral("task group without title"));
    TaskGroupData row = toInsertData(now);
    row.id = id.value_or(-1);
    return row;
}

QString TaskGroupEntity::toString() const {
    return db::RecordText("TaskGroupEntity")
        .field("userId", userId)
        .field("taskListId", taskListId)
        .field("title", title_)
        .field("isNew", isNew_)
        .field("taskNum", static_cast<std::int64_t>(taskNum_))
        .field("isDeleted", isDeleted)
        .done();
}

// Row ids, times and flags do not count, so two copies of a group with different row ids still
// compare equal.
bool operator==(const TaskGroupEntity& a, const TaskGroupEntity& b) {
    return a.taskListId == b.taskListId && a.userId == b.userId && a.title() == b.title();
}

}  // namespace iw::calendar
