/*
 * Plays one seed: a Seed object draws edits and syncs for two devices, lets them settle, and
 * compares the result with what the edits should have led to. Each edit goes to one device's
 * database and is noted in the expectations at the same moment, so the checks do not depend on
 * what the sync did. Snapshots turn the devices and the cloud into comparable text, which serves
 * both to detect rest and to find differences. Failures are collected rather than thrown, so one
 * report can show several.
 */
#include "todo_reliability/todo_seed.h"

#include "calendar/common/time_utils.h"
#include "calendar/data/net/todo_models.h"
#include "calendar/domain/db_usecase/task_group_use_cases.h"
#include "lib_base/guarded_context.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"
#include "todo_reliability/todo_world.h"

#include <map>
#include <random>
#include <set>

namespace iw::calendar::test {
namespace {

using iw::test::runTask;
using iw::test::waitUntil;
using namespace iw::test::fake_cloud;
using namespace std::chrono_literals;

constexpr int editSteps = 40;
constexpr int settleRounds = 8;

// The content of a task that its lastModified stamps.
struct Content {
    // These fields win or lose together, under one stamp. Sort order is left out because a reorder
    // does not touch lastModified.
    std::optional<QString> title, status, taskListId;
    std::optional<std::int64_t> dueTime;
    bool operator==(const Content&) const = default;
};
// The store keeps no due time as 0.
Content contentOf(const TaskEntity& task) { return {task.title, task.status, task.taskListId, task.dueTime.value_or(0)}; }

// What the edits did, for the checks.
struct Expectations {
    // Ids only ever get added here: a deletion is final, whatever the other device does to the
    // same record later.
    std::set<QString> created, deleted, deletedGroups;
    std::map<QString, std::set<QString>> groupsEver;  // task id: every list it was put in
    // Task id: the stamp of the newest edit and the whole content the editing device then held.
    std::map<QString, std::pair<std::int64_t, Content>> newestContent;
    std::map<QString, std::pair<std::int64_t, QString>> newestTitle;  // list id: stamp, title
};

// Every live record of a side as comparable text by id.
using Side = std::map<QString, std::string>;
// Keyed by id, so two records with one id collapse into one entry; check() looks for doubles in
// the raw lists instead.
struct Snapshot {
    Side tasks, groups;
    bool operator==(const Snapshot&) const = default;
};

class Seed {
public:
    explicit Seed(std::uint64_t seed) : rng_(seed), seed_(seed) {}

    // The order matters: leftover faults are cleared before settling, which must be fault-free,
    // and the world stops only after check(), which still reads the databases and syncs once more.
    TodoSeedOutcome run() {
        world_.start();
        devices_ = {&world_.device(QStringLiteral("a")), &world_.device(QStringLiteral("b"))};
        for (int step = 0; step < editSteps; ++step) {
            // Moves time on before each step, so that edits of different steps can be ordered by
            // their stamps.
            world_.clock.advance(1s);
            const int d = static_cast<int>(draw(2));
            // Draws 0 to 64 edit and 65 to 99 sync, so about 26 of the 40 steps are edits.
            if (draw(100) < 65) edit(d);
            else syncWithFault(d);
        }
        world_.cloud.clearNumbered();
        settle();
        check();
        world_.stop();
        TodoSeedOutcome outcome;
        outcome.passed = failures_.isEmpty();
        if (!outcome.passed)
            outcome.report = QStringLiteral("seed %1 failed\nedits:\n  %2\nfailures:\n  %3")
                                 .arg(seed_)
                                 .arg(log_.join(QStringLiteral("\n  ")), failures_.join(QStringLiteral("\n  ")));
        return outcome;
    }

private:
    // Gives 0 to n - 1; n must not be zero. All choices come from this one generator, so adding,
    // dropping or reordering a draw changes everything a seed does after it.
    std::uint64_t draw(std::uint64_t n) { return rng_() % n; }
    std::int64_t now() const { return nowMillis(); }
    QString name(int d) const { return d == 0 ? QStringLiteral("A") : QStringLiteral("B"); }

    template <class T>
    std::shared_ptr<T> pick(const std::vector<std::shared_ptr<T>>& list) {
        // An empty list gives null without using up a draw.
        return list.empty() ? nullptr : list[draw(list.size())];
    }

    TaskList liveTasks(TodoDevice& d) {
        TaskList live;
        // The database also returns tombstones, which must not be edited. A task without a
        // deletion flag counts as live.
        for (const TaskPtr& t : runTask(d.db->getTasks()))
            if (!t->isDeleted.value_or(false)) live.push_back(t);
        return live;
    }
    TaskGroupList liveGroups(TodoDevice& d) {
        TaskGroupList live;
        for (const TaskGroupPtr& g : runTask(d.db->getTaskGroupList()))
            if (!g->isDeleted) live.push_back(g);
        return live;
    }

    // Call after each edit that changes a task's content or list. The whole content is kept, not
    // just the changed field: if A completes a task and B, not yet synced, renames it later, the
    // expected result is B's record, with the new title and B's old status.
    void noteContent(const TaskEntity& task) {
        const QString id = task.taskId.value_or(QString());
        auto& newest = expected_.newestContent[id];
        // A first note always passes, since a new entry starts at stamp 0; on equal stamps the
        // later call wins.
        if (task.lastModified.value_or(0) >= newest.first) newest = {task.lastModified.value_or(0), contentOf(task)};
        if (task.taskListId) expected_.groupsEver[id].insert(*task.taskListId);
    }

    // Makes one drawn edit on device d and notes its expected effect. Kind 0 creates a task, 1 to
    // 5 change its content, 6 reorders, 7 deletes, and 8 to 10 create, rename and delete a list.
    // Without a live task any kind creates one; without a live list, 9 and 10 create a list.
    void edit(int d) {
        TodoDevice& device = *devices_[static_cast<std::size_t>(d)];
        const TaskList tasks = liveTasks(device);
        const TaskGroupList groups = liveGroups(device);
        const TaskPtr task = pick(tasks);
        const TaskGroupPtr group = pick(groups);
        const std::uint64_t kind = draw(11);
        QString line;
        if (kind == 0 || !task) {
            // The counter is shared by both devices and by renames, so ids and titles do not
            // repeat: from 4, this makes "task 5" with id t5, and a rename after it gives "renamed
            // 6".
            auto made = std::make_shared<TaskEntity>(std::nullopt, now(), QStringLiteral("task %1").arg(++counter_));
            made->taskId = QStringLiteral("t%1").arg(counter_);
            // The second draw happens only if there is a list to choose; then half of the new
            // tasks go into it.
            made->taskListId = group && draw(2) ? group->taskListId : std::nullopt;
            made->status = statusNeedsAction;
            made->sort = static_cast<std::int64_t>(draw(6));
            runTask(device.db->addTasks({made}));
            expected_.created.insert(*made->taskId);
            noteContent(*made);
            line = QStringLiteral("create task %1 in %2").arg(*made->taskId, made->taskListId.value_or(QStringLiteral("none")));
        } else if (kind <= 5) {
            const QString id = *task->taskId;
            // The stamp that decides which content wins, set for all of kinds 1 to 5.
            task->lastModified = now();
            if (kind == 1) task->title = QStringLiteral("renamed %1").arg(++counter_), line = QStringLiteral("rename ") + id;
            if (kind == 2) task->status = statusCompleted, task->completedTime = now(), line = QStringLiteral("complete ") + id;
            if (kind == 3) task->status = statusNeedsAction, task->completedTime = std::nullopt, line = QStringLiteral("reopen ") + id;
            // Due 0 to 4 days from now, in milliseconds: a draw of 3 adds 259200000.
            if (kind == 4) task->dueTime = now() + static_cast<std::int64_t>(draw(5)) * 86400000, line = QStringLiteral("date ") + id;
            if (kind == 5) {
                // Two draws in three put the task in the picked list, which may be the one it is
                // already in; otherwise it leaves its list.
                task->taskListId = group && draw(3) ? group->taskListId : std::nullopt;
                line = QStringLiteral("move %1 to %2").arg(id, task->taskListId.value_or(QStringLiteral("none")));
            }
            runTask(device.db->updateTask(task));
            noteContent(*task);
        } else if (kind == 6) {
            // A reorder has its own stamp, sortTime. lastModified stays as it was, so the move
            // must not be noted as new content.
            task->sort = static_cast<std::int64_t>(draw(6));
            task->sortTime = now();
            runTask(device.db->updateTask(task));
            line = QStringLiteral("reorder %1 to %2").arg(*task->taskId).arg(task->sort);
        } else if (kind == 7) {
            expected_.deleted.insert(*task->taskId);
            DeleteTaskUseCase deleting(device.db);
            runTask(deleting.call(DeleteTaskParams{{task}}));
            line = QStringLiteral("delete ") + *task->taskId;
        } else if (kind == 8 || !group) {
            auto made = std::make_shared<TaskGroupEntity>(QStringLiteral("list %1").arg(++counter_));
            made->taskListId = QStringLiteral("g%1").arg(counter_);
            made->lastModified = made->createTime = now();
            runTask(device.db->addTaskGroupList({made}));
            // Overwrites without comparing stamps, as steps run in time order and the last title
            // is the newest.
            expected_.newestTitle[*made->taskListId] = {now(), *made->title()};
            line = QStringLiteral("create list ") + *made->taskListId;
        } else if (kind == 9) {
            group->setTitle(QStringLiteral("list renamed %1").arg(++counter_));
            group->lastModified = now();
            runTask(device.db->updateTaskGroup(group));
            expected_.newestTitle[*group->taskListId] = {now(), *group->title()};
            line = QStringLiteral("rename list ") + *group->taskListId;
        } else {
            expected_.deletedGroups.insert(*group->taskListId);
            // Counts only the tasks this device sees in the list. One that the other device has
            // put there is excused in check() through groupsEver.
            for (const TaskPtr& t : tasks)
                if (t->taskListId == group->taskListId) expected_.deleted.insert(*t->taskId);
            DeleteTaskGroupUseCase deleting(device.db);
            runTask(deleting.call(DeleteTaskGroupParams{group, runTask(device.db->getTasks())}));
            line = QStringLiteral("delete list ") + *group->taskListId;
        }
        log_ << name(d) + QStringLiteral(": ") + line;
    }

    // Starts a sync on device d with at most one fault armed, and drives the clock until it ends
    // or is replaced. The fault hits the k-th request from now, k being 1 to 8.
    void syncWithFault(int d) {
        TodoDevice& device = *devices_[static_cast<std::size_t>(d)];
        const std::uint64_t fault = draw(4);
        const std::size_t k = 1 + draw(8);
        using Kind = NumberedFault::Kind;
        static const char* const names[] = {"none", "500", "cut", "stall"};
        // Lets the faulted request be found later: with 20 requests recorded here and k = 3, it is
        // the one at index 22.
        const std::size_t armedAt = world_.cloud.requests().size();
        if (fault == 1) world_.cloud.setNumberedFault({.kind = Kind::status, .k = k});
        if (fault == 2) world_.cloud.setNumberedFault({.kind = Kind::cut, .k = k, .cutAfter = 5});
        if (fault == 3) world_.cloud.setNumberedFault({.kind = Kind::holdAfter, .k = k});
        log_ << name(d) + QStringLiteral(": sync, fault %1 at request %2").arg(QLatin1String(names[fault])).arg(k);

        // Held by the driver: a request accepted late may still answer after this step.
        const auto first = std::make_shared<std::optional<Either<bool>>>();
        // Not awaited, because the run can end only through the clock steps and releases made
        // below.
        startDetached(device.driver->call(SyncDataParams{true, [first](Either<bool> r) { *first = std::move(r); }}));
        // The wait also ends when a request is held, so the debounce is tested again: a sync stuck
        // in its binding check is not accepted yet.
        const bool accepted =
            waitUntil([&] { return device.driver->isDebouncing() || world_.cloud.heldNumbered() > 0; }) && device.driver->isDebouncing();
        if (accepted) {
            // Carries the fake clock past the debounce, so that the run starts.
            world_.clock.advance(3s);
            waitUntil([&] { return first->has_value() || world_.cloud.heldNumbered() > 0; });
        }
        if (world_.cloud.heldNumbered() > 0) {
            // The stalled run holds the next one back for 30 s, which then cancels it.
            const auto secondResult = std::make_shared<std::optional<Either<bool>>>();
            startDetached(device.driver->call(SyncDataParams{true, [secondResult](Either<bool> r) { *secondResult = std::move(r); }}));
            waitUntil([&] { return device.driver->isDebouncing(); });
            world_.clock.advance(3s);
            // The held request belongs to a run unless it is a binding check (of a request not
            // yet running, which may still start its run afterwards).
            const std::vector<iw::test::RecordedRequest> requests = world_.cloud.requests();
            const bool heldInARun = accepted && requests.size() >= armedAt + k &&
                                    requests[armedAt + k - 1].path != "/api/equipment/bind/status";
            // Time moves a second at a time, so the 30 s wait starts whenever the second run's
            // binding check answers, however slow the machine.
            for (int tick = 0; tick < 60 && !secondResult->has_value(); ++tick) {
                // Each tick gives the run up to 50 ms of real time for one fake second. The 60
                // ticks cover twice the 30 s wait in about 3 s of real time.
                waitUntil([&] { return secondResult->has_value(); }, 50ms);
                world_.clock.advance(1s);
            }
            // Released only after the wait for the second run, so the answer comes late to a run
            // that should already be cancelled.
            world_.cloud.releaseNumbered();
            if (heldInARun) {
                // Waits the full 200 ms on purpose: a callback that must not fire can only be
                // given time to do so.
                waitUntil([] { return false; }, 200ms);
                if (first->has_value()) failures_ << QStringLiteral("the cancelled run's callback fired");
            } else {
                // The held binding check lets its request in late: its run ends within this
                // step, so the next step's numbered requests are that step's device's alone.
                for (int tick = 0; tick < 60 && !first->has_value(); ++tick) {
                    waitUntil([&] { return first->has_value(); }, 50ms);
                    world_.clock.advance(1s);
                }
            }
        }
        // A fault whose k was never reached must not strike a request of the next step.
        world_.cloud.clearNumbered();
    }

    // Tombstones stay in as a fixed text, so that check() can report them and a record deleted on
    // one side only shows up as a difference.
    Snapshot snapshotOf(TodoDevice& d) {
        Snapshot s;
        for (const TaskPtr& t : runTask(d.db->getTasks()))
            s.tasks[t->taskId.value_or(QString())] = t->isDeleted.value_or(false) ? "tombstone" : TaskModel::fromEntity(*t).toJson().dump();
        for (const TaskGroupPtr& g : runTask(d.db->getTaskGroupList())) {
            TaskGroupModel model = TaskGroupModel::fromEntity(*g);
            s.groups[g->taskListId.value_or(QString())] = g->isDeleted ? "tombstone" : model.toJson().dump();
        }
        return s;
    }

    Snapshot cloudSnapshot() {
        return world_.cloud.withModel([](CloudModel& model) {
            Snapshot s;
            // Tasks keep the cloud's raw text here, so any change to it counts as unrest; check()
            // converts them before comparing them with the devices.
            for (const WireJson& t : model.todo.liveTasks()) s.tasks[QString::fromStdString(t["taskId"].get<std::string>())] = t.dump();
            for (const WireJson& g : model.todo.liveGroups()) {
                TaskGroupModel m = TaskGroupModel::fromJson(g);
                // Cleared so that the text can match the devices' lists, which are compared
                // without further conversion.
                m.userId.reset();
                s.groups[m.taskListId.value_or(QString())] = m.toJson().dump();
            }
            return s;
        });
    }

    // The order is A, B, cloud; check() relies on these positions.
    std::vector<Snapshot> everything() { return {snapshotOf(*devices_[0]), snapshotOf(*devices_[1]), cloudSnapshot()}; }

    bool syncBoth() {
        bool ok = true;
        for (TodoDevice* d : devices_) {
            // Both devices run even if the first fails. An empty result, a run that did not end in
            // time, counts as a failure too.
            const std::optional<Either<bool>> result = world_.sync(*d);
            ok = ok && result && result->isValue();
        }
        return ok;
    }

    // Rest means a round in which both runs succeeded and no snapshot changed; an unchanged round
    // with a failed run does not count. If round 2 brings the last change, round 3 finds nothing
    // new and returns.
    void settle() {
        std::vector<Snapshot> last = everything();
        for (int round = 0; round < settleRounds; ++round) {
            const bool ok = syncBoth();
            std::vector<Snapshot> now = everything();
            if (ok && now == last) return;
            last = std::move(now);
        }
        failures_ << QStringLiteral("no rest after %1 fault-free rounds").arg(settleRounds);
    }

    // Works on one set of snapshots taken at the start. The extra sync has to stay last, since it
    // may change the state that the other checks read.
    void check() {
        const std::vector<Snapshot> all = everything();
        const Snapshot& a = all[0];
        const Snapshot& b = all[1];
        const Snapshot& cloud = all[2];
        for (const Snapshot* side : {&a, &b})
            for (const auto* records : {&side->tasks, &side->groups})
                for (const auto& [id, text] : *records)
                    if (text == "tombstone") failures_ << QStringLiteral("a tombstone left: ") + id;
        // The cloud keeps tasks in its own form: compare through the same model.
        Snapshot cloudTasks = cloud;
        // Rewrites a copy, so that fields the model does not carry, or writes differently, cause
        // no false difference.
        for (auto& [id, text] : cloudTasks.tasks) text = TaskModel::fromJson(WireJson::parse(text)).toJson().dump();
        if (a.tasks != b.tasks || a.tasks != cloudTasks.tasks) {
            failures_ << QStringLiteral("the tasks differ between A, B and the cloud");
            std::set<QString> ids;
            for (const Side* side : {&a.tasks, &b.tasks, static_cast<const Side*>(&cloudTasks.tasks)})
                for (const auto& [id, text] : *side) ids.insert(id);
            const auto textIn = [](const Side& side, const QString& id) {
                const auto found = side.find(id);
                return found == side.end() ? QStringLiteral("absent") : QString::fromStdString(found->second);
            };
            for (const QString& id : ids) {
                const QString inA = textIn(a.tasks, id), inB = textIn(b.tasks, id), inCloud = textIn(cloudTasks.tasks, id);
                if (inA != inB || inA != inCloud) failures_ << QStringLiteral("  %1: A %2 | B %3 | cloud %4").arg(id, inA, inB, inCloud);
            }
        }
        if (a.groups != b.groups || a.groups != cloud.groups) failures_ << QStringLiteral("the lists differ between A, B and the cloud");

        // Reads the raw lists, because the snapshots cannot show an id twice.
        for (TodoDevice* d : devices_) {
            std::set<QString> seen;
            for (const TaskPtr& t : runTask(d->db->getTasks()))
                if (!seen.insert(t->taskId.value_or(QString())).second) failures_ << QStringLiteral("task id twice: ") + *t->taskId;
        }
        world_.cloud.withModel([&](CloudModel& model) {
            std::set<std::string> seen;
            for (const WireJson& t : model.todo.tasks)
                if (!seen.insert(t["taskId"].get<std::string>()).second) failures_ << QStringLiteral("task id twice in the cloud");
        });

        // Looking in the cloud is enough here, as the comparison above already reports a device
        // that differs from it.
        for (const QString& id : expected_.deleted)
            if (cloud.tasks.count(id)) failures_ << QStringLiteral("a deleted task is back: ") + id;
        for (const QString& id : expected_.deletedGroups)
            if (cloud.groups.count(id)) failures_ << QStringLiteral("a deleted list is back: ") + id;
        for (const QString& id : expected_.created) {
            if (expected_.deleted.count(id)) continue;
            const auto& ever = expected_.groupsEver[id];
            // Such a task may be gone or present, depending on which device's view won. If A moves
            // t5 from g2 to g3 while B deletes g2, both outcomes pass.
            if (std::any_of(ever.begin(), ever.end(), [&](const QString& g) { return expected_.deletedGroups.count(g) > 0; })) continue;
            if (!cloud.tasks.count(id)) failures_ << QStringLiteral("a created task is missing: ") + id;
        }

        // Only A's tasks are read, since a differing B is reported above. Tasks A no longer holds
        // are not visited, so noted content of deleted tasks does no harm.
        for (const TaskPtr& t : runTask(devices_[0]->db->getTasks())) {
            const auto found = expected_.newestContent.find(t->taskId.value_or(QString()));
            if (found != expected_.newestContent.end() && !(contentOf(*t) == found->second.second))
                failures_ << QStringLiteral("task %1 does not hold its newest content (%2): %3")
                                 .arg(*t->taskId)
                                 .arg(found->second.first)
                                 .arg(QString::fromStdString(TaskModel::fromEntity(*t).toJson().dump()));
        }
        for (const TaskGroupPtr& g : runTask(devices_[0]->db->getTaskGroupList())) {
            const auto found = expected_.newestTitle.find(g->taskListId.value_or(QString()));
            if (found != expected_.newestTitle.end() && g->title() != found->second.second)
                failures_ << QStringLiteral("list %1 does not hold its newest title").arg(*g->taskListId);
        }

        syncBoth();
        if (everything() != all) failures_ << QStringLiteral("one more run changed something");
    }

    TodoWorld world_;
    // Points into world_, which owns the devices.
    std::vector<TodoDevice*> devices_;
    std::mt19937_64 rng_;
    // Kept for the report, as the generator's state moves on with each draw.
    std::uint64_t seed_;
    int counter_ = 0;
    Expectations expected_;
    QStringList log_;
    // Empty means the seed passed.
    QStringList failures_;
};

}  // namespace

TodoSeedOutcome runTodoSeed(std::uint64_t seed) { return Seed(seed).run(); }

}  // namespace iw::calendar::test
