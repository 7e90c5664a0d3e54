/*
 * Builds the records both sides of a sync test start from and reads both sides back as maps by id.
 * Local rows are entities put through a device's database, while the cloud's are JSON placed in
 * the fake cloud's model. The readers return deleted records too, so a test can check a tombstone.
 * Records sharing an id collapse into one entry, the last one read.
 */
#pragma once
// Records of the to-do sync tests, written by our own code: local groups and tasks, the cloud's
// copies in its wire form, and reading both sides back by id.

#include "todo_cloud_fixture.h"

#include <map>

namespace iw::calendar::test {

inline TaskGroupPtr localGroup(const QString& id, std::int64_t lastModified, bool hasSync = false, bool deleted = false,
                               const QString& title = QStringLiteral("List")) {
    auto group = std::make_shared<TaskGroupEntity>(title);
    group->taskListId = id;
    group->userId = QStringLiteral("1");
    group->lastModified = lastModified;
    group->createTime = 1;
    group->hasSync = hasSync;
    group->isDeleted = deleted;
    return group;
}

// A task without a group belongs to no list. hasSync is false by default, which is a task the
// server has not confirmed; sort and sortTime are left for the test to set.
inline TaskPtr localTask(const QString& id, std::optional<QString> group, std::int64_t lastModified, bool hasSync = false) {
    auto task = std::make_shared<TaskEntity>(std::nullopt, lastModified, QStringLiteral("Task ") + id);
    task->taskId = id;
    task->taskListId = std::move(group);
    task->status = statusNeedsAction;
    task->hasSync = hasSync;
    task->isDeleted = false;
    return task;
}

// Without a lastModified the key is left out altogether, not written as null. Deletion is "Y" or
// "N" here, where the local entity has a bool.
inline WireJson serverGroup(const std::string& id, std::optional<std::int64_t> lastModified, bool deleted = false,
                            const std::string& title = "List") {
    WireJson group{{"taskListId", id}, {"userId", 1}, {"title", title}};
    if (lastModified) group["lastModified"] = *lastModified;
    group["createTime"] = 1;
    group["isDeleted"] = deleted ? "Y" : "N";
    return group;
}

// Goes through the app's own model, so the JSON has the names and forms the app writes. It is a
// snapshot: changing the task afterwards does not reach it.
inline WireJson serverTask(const TaskPtr& task) { return TaskModel::fromEntity(*task).toJson(); }

// The two overloads differ only in the list type, so callers name it, as in TaskList{...}.
inline void store(TodoDevice& device, TaskGroupList groups) { runTask(device.db->addTaskGroupList(std::move(groups))); }
inline void store(TodoDevice& device, TaskList tasks) { runTask(device.db->addTasks(std::move(tasks))); }

inline std::map<QString, TaskGroupPtr> groupsOf(TodoDevice& device) {
    std::map<QString, TaskGroupPtr> byId;
    // A row without an id lands under the empty string.
    for (const TaskGroupPtr& g : runTask(device.db->getTaskGroupList())) byId[g->taskListId.value_or(QString())] = g;
    return byId;
}

inline std::map<QString, TaskPtr> tasksOf(TodoDevice& device) {
    std::map<QString, TaskPtr> byId;
    for (const TaskPtr& t : runTask(device.db->getTasks())) byId[t->taskId.value_or(QString())] = t;
    return byId;
}

inline std::map<std::string, WireJson> cloudGroups(FakeCloud& cloud) {
    // The map is built inside the callback and returned by value, so the test holds copies and no
    // reference into the model.
    return cloud.withModel([](CloudModel& model) {
        std::map<std::string, WireJson> byId;
        for (const WireJson& g : model.todo.groups) byId[g["taskListId"].get<std::string>()] = g;
        return byId;
    });
}

inline std::map<std::string, WireJson> cloudTasks(FakeCloud& cloud) {
    return cloud.withModel([](CloudModel& model) {
        std::map<std::string, WireJson> byId;
        for (const WireJson& t : model.todo.tasks) byId[t["taskId"].get<std::string>()] = t;
        return byId;
    });
}

}  // namespace iw::calendar::test
