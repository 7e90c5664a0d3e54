/*
 * Converts a task between its object, its JSON map and its database row, and gives the helpers
 * that compare, hash and find tasks. Reading JSON is strict and throws RecordError on a missing
 * required key or a wrong kind, while writing a row fills most missing values with defaults. The
 * fields are listed by hand in each conversion, so a new field has to be added to every one that
 * should carry it. hasChange travels in the map and in copies but not in the row.
 */
#include "calendar/domain/task_entity.h"

#include "lib_base/database/tables/column_value.h"

#include <QHashFunctions>

namespace iw::calendar {
namespace {

using Json = nlohmann::ordered_json;

// A missing value becomes JSON null and not an absent key, so a written map has the same keys for
// every task. Text goes through UTF-8, which is what the JSON library stores.
template <class T>
Json jsonOf(const std::optional<T>& value) {
    if (!value) return nullptr;
    if constexpr (std::is_same_v<T, QString>) return value->toStdString();
    else return *value;
}

// The kind completes the sentence: "an integer" gives task map: "sort" is not an integer, and
// required passes "given" for a key that is absent.
[[noreturn]] void wrongKind(const char* key, const char* kind) {
    throw RecordError(QStringLiteral("task map: \"%1\" is not %2").arg(QString::fromLatin1(key), QString::fromLatin1(kind)));
}

std::int64_t integerAt(const Json& value, const char* key) {
    // 3 passes, but 3.0 and "3" do not; without this test the library would convert 3.0 silently.
    if (!value.is_number_integer()) wrongKind(key, "an integer");
    return value.get<std::int64_t>();
}

bool flagAt(const Json& value, const char* key) {
    if (!value.is_boolean()) wrongKind(key, "a flag");
    return value.get<bool>();
}

// An optional field: a missing key or null gives none.
template <class T>
void readOptional(const Json& map, const char* key, std::optional<T>& out) {
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) {
        // Clears whatever the field held before, so the result depends on the map alone.
        out.reset();
        return;
    }
    if constexpr (std::is_same_v<T, QString>) {
        if (!found->is_string()) wrongKind(key, "a text");
        out = QString::fromStdString(found->get<std::string>());
    } else if constexpr (std::is_same_v<T, bool>) {
        out = flagAt(*found, key);
    } else {
        out = integerAt(*found, key);
    }
}

// Tests only that the key is there: a null passes here and is then refused by integerAt or flagAt.
// The reference points into the map and is valid only as long as the map is.
const Json& required(const Json& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end()) wrongKind(key, "given");
    return *found;
}

}  // namespace

TaskEntity::TaskEntity(std::optional<std::int64_t> due, std::optional<std::int64_t> modified, std::optional<QString> text)
    : dueTime(due), lastModified(modified), title(std::move(text)) {}

// This setter and the two below return early on an equal value, so a listener that writes the same
// value back does not set off another signal.
void TaskEntity::setIsEdit(bool value) {
    if (isEdit_ == value) return;
    isEdit_ = value;
    emit isEditChanged();
}

void TaskEntity::setEditDueTime(const QDateTime& value) {
    if (editDueTime_ == value) return;
    editDueTime_ = value;
    emit editDueTimeChanged();
}

void TaskEntity::setIsSelected(bool value) {
    if (isSelected_ == value) return;
    isSelected_ = value;
    emit isSelectedChanged();
}

// ordered_json keeps the keys in the order they are added, so reordering these lines changes the
// text from toJson. The edit and selection state and isDataChange are not written.
Json TaskEntity::toMap() const {
    Json map = Json::object();
    map["id"] = jsonOf(id);
    map["completedTime"] = jsonOf(completedTime);
    map["detail"] = jsonOf(detail);
    map["dueTime"] = jsonOf(dueTime);
    map["importance"] = jsonOf(importance);
    map["isDeleted"] = jsonOf(isDeleted);
    map["isReminderOn"] = jsonOf(isReminderOn);
    map["lastModified"] = jsonOf(lastModified);
    map["links"] = jsonOf(links);
    map["recurrence"] = jsonOf(recurrence);
    map["status"] = jsonOf(status);
    map["taskId"] = jsonOf(taskId);
    map["taskListId"] = jsonOf(taskListId);
    map["title"] = jsonOf(title);
    map["sort"] = sort;
    map["sortCompleted"] = sortCompleted;
    map["sortTime"] = sortTime;
    map["plannedSort"] = plannedSort;
    map["plannedSortTime"] = plannedSortTime;
    map["hasSync"] = hasSync;
    map["hasChange"] = hasChange;
    return map;
}

QString TaskEntity::toJson() const { return QString::fromStdString(toMap().dump()); }

// The first fourteen fields may be absent or null; the order numbers, their stamps and the two
// sync flags must be present. Any error throws before the task is returned, so no half-filled task
// gets out.
TaskPtr TaskEntity::fromMap(const Json& map) {
    if (!map.is_object()) throw RecordError(QStringLiteral("task map: not an object"));
    auto task = std::make_shared<TaskEntity>(std::nullopt, std::nullopt, std::nullopt);
    readOptional(map, "id", task->id);
    readOptional(map, "completedTime", task->completedTime);
    readOptional(map, "detail", task->detail);
    readOptional(map, "dueTime", task->dueTime);
    readOptional(map, "importance", task->importance);
    readOptional(map, "isDeleted", task->isDeleted);
    readOptional(map, "isReminderOn", task->isReminderOn);
    readOptional(map, "lastModified", task->lastModified);
    readOptional(map, "links", task->links);
    readOptional(map, "recurrence", task->recurrence);
    readOptional(map, "status", task->status);
    readOptional(map, "taskId", task->taskId);
    readOptional(map, "taskListId", task->taskListId);
    readOptional(map, "title", task->title);
    task->sort = integerAt(required(map, "sort"), "sort");
    task->sortCompleted = integerAt(required(map, "sortCompleted"), "sortCompleted");
    task->sortTime = integerAt(required(map, "sortTime"), "sortTime");
    task->plannedSort = integerAt(required(map, "plannedSort"), "plannedSort");
    task->plannedSortTime = integerAt(required(map, "plannedSortTime"), "plannedSortTime");
    task->hasSync = flagAt(required(map, "hasSync"), "hasSync");
    task->hasChange = flagAt(required(map, "hasChange"), "hasChange");
    return task;
}

TaskPtr TaskEntity::fromJson(const QString& json) {
    // The last argument turns off the parser's exceptions; broken text gives a discarded value
    // instead, which is reported as a RecordError like the other faults in a map.
    const Json map = Json::parse(json.toStdString(), nullptr, false);
    if (map.is_discarded()) throw RecordError(QStringLiteral("task map: the text is no JSON"));
    return fromMap(map);
}

TaskPtr TaskEntity::clone() const {
    auto copy = std::make_shared<TaskEntity>(dueTime, lastModified, title);
    copy->copyFromOther(*this);
    return copy;
}

// clone relies on this list, and the sync builds its merged task from a clone: a field left out
// here would fall back to its initial value in the merged task. The edit and selection state and
// isDataChange are not copied.
void TaskEntity::copyFromOther(const TaskEntity& other) {
    id = other.id;
    completedTime = other.completedTime;
    detail = other.detail;
    dueTime = other.dueTime;
    importance = other.importance;
    isDeleted = other.isDeleted;
    isReminderOn = other.isReminderOn;
    lastModified = other.lastModified;
    links = other.links;
    recurrence = other.recurrence;
    status = other.status;
    taskId = other.taskId;
    taskListId = other.taskListId;
    title = other.title;
    sort = other.sort;
    sortCompleted = other.sortCompleted;
    sortTime = other.sortTime;
    plannedSort = other.plannedSort;
    plannedSortTime = other.plannedSortTime;
    hasSync = other.hasSync;
    hasChange = other.hasChange;
}

// The row has no hasChange to read, so the task keeps the value a new one starts with. The row's
// deleted becomes isDeleted.
TaskPtr TaskEntity::fromData(const TaskData& row) {
    auto task = std::make_shared<TaskEntity>(row.dueTime, row.lastModified, row.title);
    task->id = row.id;
    task->completedTime = row.completedTime;
    task->detail = row.detail;
    task->importance = row.importance;
    task->isDeleted = row.deleted;
    task->isReminderOn = row.isReminderOn;
    task->links = row.links;
    task->recurrence = row.recurrence;
    task->status = row.status;
    task->taskId = row.taskId;
    task->taskListId = row.taskListId;
    task->sort = row.sort;
    task->sortCompleted = row.sortCompleted;
    task->sortTime = row.sortTime;
    task->plannedSort = row.plannedSort;
    task->plannedSortTime = row.plannedSortTime;
    task->hasSync = row.hasSync;
    return task;
}

// Gathers all missing names before throwing, so one error can read "task without taskId, title".
// An empty text counts as present.
void TaskEntity::requireStorable() const {
    QStringList missing;
    if (!taskId) missing << QStringLiteral("taskId");
    if (!title) missing << QStringLiteral("title");
    if (!missing.isEmpty()) throw RecordError(QStringLiteral("task without ") + missing.join(QStringLiteral(", ")));
}

TaskData TaskEntity::toData(std::int64_t now) const {
    // Must come first, because taskId and title are dereferenced below without another test.
    requireStorable();
    TaskData row;
    // Missing values turn into plain ones, and reading the row back does not restore them: a task
    // without a due time is written as 0 and comes back from fromData with dueTime 0, not empty.
    // The given time is used only when lastModified is missing.
    row.id = id.value_or(-1);
    row.taskListId = taskListId;
    row.taskId = *taskId;
    row.title = *title;
    row.detail = detail;
    row.lastModified = lastModified.value_or(now);
    row.recurrence = recurrence;
    row.isReminderOn = isReminderOn.value_or(false);
    row.status = status;
    row.importance = importance;
    row.dueTime = dueTime.value_or(0);
    row.completedTime = completedTime.value_or(0);
    row.links = links;
    row.deleted = isDeleted.value_or(false);
    row.hasSync = hasSync;
    row.sort = sort;
    row.sortCompleted = sortCompleted;
    row.sortTime = sortTime;
    row.plannedSort = plannedSort;
    row.plannedSortTime = plannedSortTime;
    return row;
}

QString TaskEntity::toString() const {
    return db::RecordText("TaskEntity")
        .field("id", id)
        .field("taskListId", taskListId)
        .field("title", title)
        .field("isDataChange", isDataChange)
        .field("dueTime", dueTime)
        .field("sort", sort)
        .done();
}

bool operator==(const TaskEntity& a, const TaskEntity& b) { return a.sameTask(b); }
// Hashes the taskId alone, with a missing one taken as empty. For hashed containers to work, tasks
// that compare equal through sameTask must also have equal ids.
std::size_t qHash(const TaskEntity& task, std::size_t seed) { return ::qHash(task.taskId.value_or(QString()), seed); }

// Compares by sameTask and not by pointer, so a clone can be used to find its original. Gives the
// first match, or -1 if there is none.
qsizetype indexOfTask(const TaskList& list, const TaskEntity& task) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->sameTask(task)) return static_cast<qsizetype>(i);
    return -1;
}

// Takes out only the first match; a second equal entry stays. The task itself lives on while
// another shared pointer holds it.
bool removeTask(TaskList& list, const TaskEntity& task) {
    const qsizetype index = indexOfTask(list, task);
    if (index < 0) return false;
    list.erase(list.begin() + index);
    return true;
}

}  // namespace iw::calendar
