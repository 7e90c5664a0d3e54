/*
 * Converts tasks and groups to and from JSON, and supplies a store with nothing in it. Reading is
 * lenient with text fields: a missing or non-string value becomes an empty string.
 * EmptyTodoStore::open ignores its path and returns a new database whose reads give empty lists
 * and whose deletes do nothing.
 */
#include "calendar/todo_store.h"

namespace iw::calendar {
namespace {

QString text(const nlohmann::ordered_json& json, const char* key) {
    const auto found = json.find(key);
    return found != json.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

class EmptyTodoDatabase final : public TodoDatabase {
public:
    QCoro::Task<std::vector<TodoTaskGroup>> getAllTaskGroup() override { co_return std::vector<TodoTaskGroup>{}; }
    QCoro::Task<std::vector<TodoTask>> getAllTasks() override { co_return std::vector<TodoTask>{}; }
    QCoro::Task<> deleteAllTaskGroups() override { co_return; }
    QCoro::Task<> deleteAllTasks() override { co_return; }
    QCoro::Task<> close() override { co_return; }
};

}  // namespace

nlohmann::ordered_json TodoTask::toJson() const {
    return {{"uniqueId", uniqueId.toStdString()}, {"title", title.toStdString()}, {"groupId", groupId.toStdString()},
            {"done", done}};
}

TodoTask TodoTask::fromJson(const nlohmann::ordered_json& json) {
    // A missing done reads as false, but one that is present and no boolean makes value throw.
    return TodoTask{text(json, "uniqueId"), text(json, "title"), text(json, "groupId"), json.value("done", false)};
}

nlohmann::ordered_json TodoTaskGroup::toJson() const {
    return {{"uniqueId", uniqueId.toStdString()}, {"name", name.toStdString()}};
}

TodoTaskGroup TodoTaskGroup::fromJson(const nlohmann::ordered_json& json) {
    return TodoTaskGroup{text(json, "uniqueId"), text(json, "name")};
}

std::shared_ptr<TodoDatabase> EmptyTodoStore::open(const QString&) { return std::make_shared<EmptyTodoDatabase>(); }

}  // namespace iw::calendar
