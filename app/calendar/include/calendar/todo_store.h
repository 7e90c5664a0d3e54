#pragma once
// The to-do store as the merge of offline data uses it: the to-do database of a user id (read
// all groups and tasks, delete all, close) and the current user's data source (add tasks and
// groups). Records go through their JSON form and back unchanged.

#include <QString>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace iw::calendar {

struct TodoTask {
    QString uniqueId;
    QString title;
    QString groupId;
    bool done = false;

    nlohmann::ordered_json toJson() const;
    static TodoTask fromJson(const nlohmann::ordered_json& json);
    bool operator==(const TodoTask&) const = default;
};

struct TodoTaskGroup {
    QString uniqueId;
    QString name;

    nlohmann::ordered_json toJson() const;
    static TodoTaskGroup fromJson(const nlohmann::ordered_json& json);
    bool operator==(const TodoTaskGroup&) const = default;
};

class TodoDatabase {
public:
    virtual ~TodoDatabase() = default;
    virtual QCoro::Task<std::vector<TodoTaskGroup>> getAllTaskGroup() = 0;
    virtual QCoro::Task<std::vector<TodoTask>> getAllTasks() = 0;
    virtual QCoro::Task<> deleteAllTaskGroups() = 0;
    virtual QCoro::Task<> deleteAllTasks() = 0;
    virtual QCoro::Task<> close() = 0;
};

class TodoStore {
public:
    virtual ~TodoStore() = default;
    // The to-do database of the user id ("default": the signed-out user's).
    virtual std::shared_ptr<TodoDatabase> open(const QString& userId) = 0;
    // The current user's data source.
    virtual QCoro::Task<> addTasks(std::vector<TodoTask> tasks) = 0;
    virtual QCoro::Task<> addTaskGroup(std::vector<TodoTaskGroup> groups) = 0;
};

// Until the to-do data is built: every database is empty and additions are dropped.
class EmptyTodoStore final : public TodoStore {
public:
    std::shared_ptr<TodoDatabase> open(const QString& userId) override;
    QCoro::Task<> addTasks(std::vector<TodoTask>) override { co_return; }
    QCoro::Task<> addTaskGroup(std::vector<TodoTaskGroup>) override { co_return; }
};

}  // namespace iw::calendar
