/*
 * Passes each task and group operation on to the current CalendarDatabase and hands back its
 * result. The database and the user id are shared state that replaceDatabase can swap while
 * operations are running. Each operation therefore copies the shared pointer first, starts the
 * database call on that copy and awaits it, and reads no member after that point.
 */
#include "calendar/data/db_datasource.h"

#include "lib_base/local_paths.h"

namespace iw::calendar {

// Opens the connection and reads the user id once, at construction. A later change of user has no
// effect here until replaceDatabase is called.
DBDatasource::DBDatasource()
    : DBDatasource(std::make_shared<CalendarDatabase>(_openConnection()), util::getUserId()) {}

DBDatasource::DBDatasource(std::shared_ptr<CalendarDatabase> database, QString userId)
    : currentUserId_(std::move(userId)), calendarDatabase_(std::move(database)) {}

// Database and user id change together, so that the id keeps matching the data. Operations already
// started finish on the old database, which their own pointers hold. The members are changed
// without a lock, so calls belong on the thread that runs the operations.
void DBDatasource::replaceDatabase(std::shared_ptr<CalendarDatabase> database, QString userId) {
    calendarDatabase_ = std::move(database);
    currentUserId_ = std::move(userId);
}

// Each operation keeps the database it started on alive until it completes, also when the
// database is replaced meanwhile. (Named tasks: GCC 12 may destroy temporaries of a co_await
// expression twice.)
QCoro::Task<std::int64_t> DBDatasource::updateTask(TaskData row) {
    // QCoro tasks start running at the call, so this copy is taken before the caller can replace
    // the database. The row is a by-value parameter and lives in the coroutine, which makes moving
    // it onward possible.
    const auto database = calendarDatabase_;
    QCoro::Task<std::int64_t> pending = database->updateTask(std::move(row));
    co_return co_await std::move(pending);
}

QCoro::Task<> DBDatasource::addTasks(std::vector<TaskData> rows) {
    const auto database = calendarDatabase_;
    QCoro::Task<> pending = database->insertTasks(std::move(rows));
    co_await std::move(pending);
}

// Takes a row source in place of a finished vector and moves it into the matching insertTasks
// overload.
QCoro::Task<> DBDatasource::addTasks(TaskRowSource rows) {
    const auto database = calendarDatabase_;
    QCoro::Task<> pending = database->insertTasks(std::move(rows));
    co_await std::move(pending);
}

QCoro::Task<bool> DBDatasource::updateTaskGroup(TaskGroupData row) {
    const auto database = calendarDatabase_;
    QCoro::Task<bool> pending = database->updateTaskGroup(std::move(row));
    co_return co_await std::move(pending);
}

QCoro::Task<std::vector<TaskData>> DBDatasource::getTasksByGroupId(std::optional<QString> groupId) {
    const auto database = calendarDatabase_;
    QCoro::Task<std::vector<TaskData>> pending = database->getTasksByGroupId(std::move(groupId));
    co_return co_await std::move(pending);
}

QCoro::Task<> DBDatasource::addTaskGroup(std::vector<TaskGroupData> rows) {
    const auto database = calendarDatabase_;
    QCoro::Task<> pending = database->insertTaskGroup(std::move(rows));
    co_await std::move(pending);
}

QCoro::Task<std::vector<TaskGroupData>> DBDatasource::getTaskGroupList() {
    const auto database = calendarDatabase_;
    QCoro::Task<std::vector<TaskGroupData>> pending = database->getAllTaskGroup();
    co_return co_await std::move(pending);
}

QCoro::Task<std::int64_t> DBDatasource::deleteTasks(QStringList taskIds) {
    const auto database = calendarDatabase_;
    QCoro::Task<std::int64_t> pending = database->deleteTasks(std::move(taskIds));
    co_return co_await std::move(pending);
}

QCoro::Task<std::optional<TaskGroupData>> DBDatasource::getTaskGroup(QString groupId) {
    const auto database = calendarDatabase_;
    QCoro::Task<std::optional<TaskGroupData>> pending = database->getTaskGroupByID(std::move(groupId));
    co_return co_await std::move(pending);
}

QCoro::Task<std::vector<TaskData>> DBDatasource::getTasks() {
    const auto database = calendarDatabase_;
    QCoro::Task<std::vector<TaskData>> pending = database->getAllTasks();
    co_return co_await std::move(pending);
}

QCoro::Task<std::vector<TaskData>> DBDatasource::getAllNotDeleteTask() {
    const auto database = calendarDatabase_;
    QCoro::Task<std::vector<TaskData>> pending = database->getAllNotDeletedTask();
    co_return co_await std::move(pending);
}

QCoro::Task<std::vector<TaskGroupData>> DBDatasource::getAllNotDeletedTaskGroup() {
    const auto database = calendarDatabase_;
    QCoro::Task<std::vector<TaskGroupData>> pending = database->getAllNotDeletedTaskGroup();
    co_return co_await std::move(pending);
}

// Closes the database but keeps the pointer to it, so later operations still go to the closed
// database until replaceDatabase supplies another.
QCoro::Task<> DBDatasource::dispose() {
    const auto database = calendarDatabase_;
    QCoro::Task<> pending = database->close();
    co_await std::move(pending);
}

}  // namespace iw::calendar
