// The steps that bring a file across or move it leave a record tied to its cloud entry only for a
// file that is on disk at the record's path, with the record's MD5 while it reads unchanged, and
// in the cloud under the record's id. Each row changes the disk at the moment the step is about
// to write its record, with the watcher deaf (as after a kill, or a change its events have not
// reached yet); then every tied record must hold, and a full sync brings both sides together.

#include "engine_fixture.h"

#include "new_sync/task/from_tasks.h"

#include <QFile>
#include <QFileInfo>

namespace iw::file_sync::test {
namespace {

using SyncedRecordsTest = EngineTest;

// Forwards every report to the world's listener; at the first report the trigger accepts, the
// action runs once, before the step goes on.
class ActingListener final : public IFileSyncListener {
public:
    using Trigger = std::function<bool(const FileOperation&, qint64 progress, qint64 max, bool complete)>;
    ActingListener(std::shared_ptr<IFileSyncListener> inner, Trigger trigger, std::function<void()> action)
        : inner_(std::move(inner)), trigger_(std::move(trigger)), action_(std::move(action)) {}

    void onScanFiles(int step) override { inner_->onScanFiles(step); }
    void onAddTasks(int count) override { inner_->onAddTasks(count); }
    void onTaskCompleted() override { inner_->onTaskCompleted(); }
    void onSynced(const QString& path) override { inner_->onSynced(path); }
    void onSkipped(ErrorCode code, const std::optional<QString>& path) override { inner_->onSkipped(code, path); }
    void onOperation(const FileOperation& operation, qint64 progress, qint64 max) override {
        inner_->onOperation(operation, progress, max);
        actOn(operation, progress, max, false);
    }
    void onOperationComplete(const FileOperation& operation) override {
        inner_->onOperationComplete(operation);
        actOn(operation, -1, -1, true);
    }
    bool acted() const { return acted_; }

private:
    void actOn(const FileOperation& operation, qint64 progress, qint64 max, bool complete) {
        if (acted_ || !trigger_(operation, progress, max, complete)) return;
        acted_ = true;
        action_();
    }

    std::shared_ptr<IFileSyncListener> inner_;
    Trigger trigger_;
    std::function<void()> action_;
    bool acted_ = false;
};

ActingListener::Trigger started(OperationType type) {
    return [type](const FileOperation& operation, qint64, qint64, bool complete) { return !complete && operation.operationType() == type; };
}
ActingListener::Trigger finished(OperationType type) {
    return [type](const FileOperation& operation, qint64, qint64, bool complete) { return complete && operation.operationType() == type; };
}

// Other bytes of the same length under the same modification time: a change only the content shows.
void replaceKeepingSizeAndTime(SyncWorld& w, const QString& path) {
    const QString disk = w.local().diskPath(path);
    QFile file(disk);
    const QDateTime modified = QFileInfo(disk).lastModified();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    for (char& byte : bytes) byte = static_cast<char>(byte ^ 0x20);
    file.seek(0);
    file.write(bytes);
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Every record tied to a server id names the item of its kind at its path, the content of its
// last MD5 when its size and time read unchanged, and a cloud entry of that id.
void expectTiedRecordsHold(SyncWorld& w, const char* when) {
    for (const SyncRecord& record : w.records()) {
        if (!hasSyncRecord(record) || !record.path || record.path->isEmpty() || !record.path->contains(QLatin1Char('\\'))) continue;
        const QString path = *record.path;
        const QFileInfo disk(w.local().diskPath(path));
        EXPECT_TRUE(record.isFile ? disk.isFile() : disk.isDir()) << when << ": tied record without its item: " << record.toString().toStdString();
        if (record.isFile && disk.isFile() && record.lastSize == disk.size() &&
            record.lastModified.value_or(QDateTime()).toSecsSinceEpoch() == disk.lastModified().toSecsSinceEpoch()) {
            EXPECT_EQ(md5Of(w.local().read(path)), record.lastMd5) << when << ": " << record.toString().toStdString();
        }
        bool inCloud = false;
        const std::string id = record.serverId->toStdString();
        w.fakeCloud().withModel([&](iw::test::fake_cloud::CloudModel& model) {
            for (const auto& entry : model.entries)
                if (entry.id == id && entry.isFolder != record.isFile) inCloud = true;
        });
        EXPECT_TRUE(inCloud) << when << ": tied record without its cloud entry: " << record.toString().toStdString();
    }
}

TEST_F(SyncedRecordsTest, AStepWritesNoTieItCannotShow) {
    struct Row {
        const char* name;
        // Makes the row's start and answers the task whose step is disturbed.
        std::function<std::shared_ptr<SingleSyncTask>(SyncWorld&, const TaskContext&)> start;
        // None: the start has made the change already, or it is made while heldRoute is held.
        ActingListener::Trigger when;
        std::function<void(SyncWorld&)> change;
        const char* heldRoute = nullptr;
    };
    const auto removeNote = [](const QString& path) {
        return [path](SyncWorld& w) { w.whileClosed([&] { w.local().remove(path); }); };
    };
    const auto fromCloud = [](const QString& id, const TaskContext& context) {
        CloudResult entry;
        entry.serverId = id;
        return std::static_pointer_cast<SingleSyncTask>(PathCloudResult::createTask(entry, context));
    };
    const auto fromLocal = [](SyncWorld& w, const QString& path, const TaskContext& context) {
        return std::static_pointer_cast<SingleSyncTask>(FileSyncDataExt::createTask(*w.recordOf(path), context));
    };
    // Every byte has gone up once the upload's finish is asked for.
    const char* uploadFinish = "file/2/files/upload/finish";
    const Row rows[] = {
        {"download: the file removed once it is in place",
         [fromCloud](SyncWorld& w, const TaskContext& c) { return fromCloud(w.cloud().write("Note\\d.note", "cloud"), c); },
         finished(OperationType::download), removeNote("Note\\d.note")},
        {"upload: the file given other bytes of its size and time once its bytes went up",
         [fromLocal](SyncWorld& w, const TaskContext& c) {
             w.local().write("Note\\u.note", "local");
             return fromLocal(w, "Note\\u.note", c);
         },
         {}, [](SyncWorld& w) { replaceKeepingSizeAndTime(w, "Note\\u.note"); }, uploadFinish},
        {"move made here: the file removed while the cloud renames it",
         [fromLocal](SyncWorld& w, const TaskContext& c) {
             w.seedSynced({{"Note\\a.note", "a"}});
             w.local().move("Note\\a.note", "Document\\a.note");
             return fromLocal(w, "Document\\a.note", c);
         },
         started(OperationType::move), removeNote("Document\\a.note")},
        {"move made in the cloud of a file already gone here",
         [fromCloud](SyncWorld& w, const TaskContext& c) {
             const QString id = w.seedSynced({{"Note\\a.note", "a"}}).at("Note\\a.note");
             w.whileClosed([&] { w.local().remove("Note\\a.note"); });
             w.cloud().move("Note\\a.note", "Document\\a.note");
             return fromCloud(id, c);
         },
         {}, {}},
        {"conflict copy: the local version removed while the cloud's is copied aside",
         [fromLocal](SyncWorld& w, const TaskContext& c) {
             w.seedSynced({{"Note\\a.note", "old"}});
             w.local().modify("Note\\a.note", "local");
             w.cloud().modify("Note\\a.note", "cloud");
             return fromLocal(w, "Note\\a.note", c);
         },
         started(OperationType::copy), removeNote("Note\\a.note")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        freshWorld();
        TaskContext context = world->newContext();
        SyncWorld& w = *world;
        std::shared_ptr<ActingListener> acting;
        if (row.when) {
            acting = std::make_shared<ActingListener>(context.listener, row.when, [&w, &row] { row.change(w); });
            context.listener = acting;
        }
        std::optional<ChangeWhileHeld> held;
        if (row.heldRoute) held.emplace(w, "POST", row.heldRoute, row.change);
        world->runQueued(row.start(w, context));
        held.reset();
        if (acting) {
            EXPECT_TRUE(acting->acted()) << "the step never reached the change";
        }
        expectTiedRecordsHold(w, "after the step");
        world->fullSync();
        expectTiedRecordsHold(w, "after a full sync");
        EXPECT_EQ(world->local().snapshot(), world->cloud().snapshot());
    }
}

}  // namespace
}  // namespace iw::file_sync::test
