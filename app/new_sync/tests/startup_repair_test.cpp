// The start-up scan on trees of the sync-tree builder: backups on a fresh database, duplicate
// and case-variant records, lock and temporary names, and one tree end to end.

#include "store_fixture.h"

#include "new_sync/db/sync_session.h"
#include "new_sync/utils/sync_paths.h"
#include "sync_tree/sync_tree.h"

#include <QCryptographicHash>
#include <QDirIterator>

#include <atomic>

namespace iw::file_sync::test {
namespace {

using db::FileEventType;
using iw::test::SyncTree;

// A file that cannot be opened is noted as a test failure, but the test goes on with the hash of
// no bytes.
QString md5Of(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
}

// Keeps a sync tree on disk beside the database, so a test can make files and records agree or
// differ. The usual path is to write files, record them with synced(), back the table up, change
// files or replace the database, then scan() a root folder and look at the rows.
// currentSyncSessionId is not part of the fixture and outlives a test, so it is emptied on both
// sides of each one.
class StartupRepairTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        tree = std::make_unique<SyncTree>(root);
        currentSyncSessionId.clear();
    }
    void TearDown() override {
        currentSyncSessionId.clear();
        StoreTest::TearDown();
    }

    std::vector<LocalEntity> entries(const QString& rootName) const {
        std::vector<LocalEntity> list;
        for (const QString& path : tree->listRoot(rootName)) list.push_back(entityOnDisk(path));
        return list;
    }
    void scan(const QString& rootName) { EXPECT_FALSE(runTask(store().initData(entries(rootName), rootName))); }
    // The record a sync would have left for a file of the tree.
    SyncRecord synced(const QString& relative, const QString& serverId) {
        // Size and checksum come from the file as it is now. Rewriting the file later leaves a
        // record that no longer fits it.
        SyncRecord record = insert({.path = relativePath(tree->path(relative)), .serverId = serverId,
                                    .lastPath = QStringLiteral("last\\") + serverId, .lastMd5 = md5Of(tree->path(relative)),
                                    .lastSize = QFileInfo(tree->path(relative)).size(), .eventType = FileEventType::noChange});
        // Row has no serverPath, so a second write adds it. Both values carry the server id, which
        // shows whose fields came back: s1 gives /NOTE/s1 and del\s1.
        record.serverPath = QStringLiteral("/NOTE/") + serverId;
        record.deletePath = QStringLiteral("del\\") + serverId;
        runTask(dao().updateEntity(record));
        return record;
    }
    QString backup(const QString& suffix, const QDateTime& modified) {
        // Takes the rows as they stand at this call, so its order against other writes matters.
        const QString path = runTask(database->backupTable(suffix));
        QFile file(path);
        // ReadWrite keeps the contents, where WriteOnly alone would empty the file, and
        // setFileTime needs an open file.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime));
        return path;
    }

    std::unique_ptr<SyncTree> tree;
    const QDateTime earlier = QDateTime(QDate(2024, 1, 1), QTime(10, 0));
    const QDateTime later = QDateTime(QDate(2024, 2, 1), QTime(10, 0));
};

// Six entries meet one backup, each in its own way: same.pdf fits its record, changed.pdf has
// another size, unknown.pdf an unreadable event type, case.pdf another spelling of the file name,
// other_root.pdf another spelling of the root folder, and folder has no checksum. Of these six,
// changed.pdf and other_root.pdf come back without a server id.
TEST_F(StartupRepairTest, FreshDatabaseTakesSyncFieldsFromTheNewestBackup) {
    const QDateTime modified(QDate(2024, 1, 2), QTime(3, 4, 5));
    tree->file("Note/same.pdf", 10, 1, modified);
    tree->file("Note/changed.pdf", 10, 2);
    tree->file("Note/unknown.pdf", 10, 3);
    tree->file("Note/case.pdf", 10, 4);
    tree->file("Note/other_root.pdf", 10, 5);
    tree->folder("Note/folder");
    const SyncRecord same = synced("Note/same.pdf", "s1");
    synced("Note/changed.pdf", "s2");
    synced("Note/unknown.pdf", "s3");
    SyncRecord caseVariant = synced("Note/case.pdf", "s4");
    SyncRecord otherRoot = synced("Note/other_root.pdf", "s5");
    insert({.path = QStringLiteral("Note\\folder"), .serverId = QStringLiteral("s6"), .isFile = false, .lastSize = 0});
    // Respelled only after synced() has read the file, since a case-sensitive disk has no
    // Note\CASE.pdf to hash.
    caseVariant.path = QStringLiteral("Note\\CASE.pdf");
    runTask(dao().updateEntity(caseVariant));
    otherRoot.path = QStringLiteral("NOTE\\other_root.pdf");
    runTask(dao().updateEntity(otherRoot));
    runTask(database->executor().execute(QStringLiteral("UPDATE file_sync_info SET event_type = 'weird' WHERE server_id = 's3'")));
    // Taken after the last record change and before changed.pdf is rewritten, so the backup says
    // 10 bytes where the disk says 11.
    backup(QStringLiteral("earlier"), earlier);

    tree->file("Note/changed.pdf", 11, 2);
    reopenFresh();
    scan("Note");

    const SyncRecord restored = *byPath(QStringLiteral("Note\\same.pdf"));
    EXPECT_EQ(restored.serverId, QStringLiteral("s1"));
    EXPECT_EQ(restored.lastPath, same.lastPath);
    EXPECT_EQ(restored.lastMd5, same.lastMd5);
    EXPECT_EQ(restored.lastSize, 10);
    EXPECT_EQ(restored.serverPath, QStringLiteral("/NOTE/s1"));
    EXPECT_EQ(restored.deletePath, QStringLiteral("del\\s1"));
    EXPECT_EQ(restored.eventType, FileEventType::noChange);
    // insert() sets no lastModified; the time expected here is the one given to the file on disk.
    EXPECT_EQ(restored.lastModified, modified);

    const SyncRecord changed = *byPath(QStringLiteral("Note\\changed.pdf"));
    EXPECT_EQ(changed.serverId, std::nullopt);
    EXPECT_EQ(changed.eventType, FileEventType::create);
    EXPECT_EQ(byPath(QStringLiteral("Note\\unknown.pdf"))->eventType, FileEventType::noChange);
    EXPECT_EQ(byPath(QStringLiteral("Note\\unknown.pdf"))->serverId, QStringLiteral("s3"));
    EXPECT_EQ(byPath(QStringLiteral("Note\\case.pdf"))->serverId, QStringLiteral("s4"));
    EXPECT_EQ(byPath(QStringLiteral("Note\\other_root.pdf"))->serverId, std::nullopt);
    EXPECT_EQ(byPath(QStringLiteral("Note\\folder"))->serverId, QStringLiteral("s6"));
    // The scan records the root folder itself too, and the backup has no row for it to take an id
    // from.
    EXPECT_EQ(byPath(QStringLiteral("Note"))->serverId, std::nullopt);
}

// In each case a.pdf must be recorded as a new file, with the event create and no server id,
// although a backup was made.
TEST_F(StartupRepairTest, BackupsPassedOver) {
    tree->file("Note/a.pdf", 10, 1);
    synced("Note/a.pdf", "s1");
    struct Case {
        const char* name;
        QString session;
        bool corruptOlder;  // an older backup that must not be read
        bool fresh;
    } cases[] = {
        {"only the running session's backup", QStringLiteral("S1"), false, true},
        {"the newest backup lacks the file", QString(), true, true},
        {"not a fresh database", QString(), false, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an emptied user folder; the database is closed first so that it is
        // not deleted while open.
        close();
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        open();
        synced("Note/a.pdf", "s1");
        if (c.session.isEmpty()) {
            // This backup holds the row of a.pdf. In the case without a fresh database it stays
            // intact, so only the state of the database can keep the scan from using it.
            const QString older = backup(QStringLiteral("older"), earlier);
            if (c.corruptOlder) {
                QFile file(older);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("{ not json");
                file.close();
                // Writing the text moved the modification time to the present, which would make
                // this the newest backup, so it is set back.
                ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(earlier, QFileDevice::FileModificationTime));
                // The row goes before the second backup is made, so the newer one is readable but
                // knows nothing of a.pdf. A scan that went on to the older one would meet the
                // broken text.
                runTask(dao().deleteByPath(QStringLiteral("Note\\a.pdf")));
                backup(QStringLiteral("newer"), later);
            }
        } else {
            backup(c.session + QStringLiteral("_start"), later);
        }
        currentSyncSessionId = c.session;
        if (c.fresh) {
            reopenFresh();
        } else {
            close();
            open();
            // Apart from this flag the scan meets what it would on a fresh database: a file on
            // disk with no row.
            db::setIsNewDatabase(false);
            runTask(dao().deleteByPath(QStringLiteral("Note\\a.pdf")));
        }
        scan("Note");
        const std::optional<SyncRecord> record = byPath(QStringLiteral("Note\\a.pdf"));
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(record->serverId, std::nullopt) << c.name;
        EXPECT_EQ(record->eventType, FileEventType::create) << c.name;
    }
}

// A row with a server id and a checksum beats a bare one, and the lower id settles a tie. The row
// that is kept takes the spelling found on disk and keeps its id.
TEST_F(StartupRepairTest, DuplicatesAndCaseVariantsKeepTheBestRecord) {
    tree->file("Note/a.pdf");
    const SyncRecord best = insert({.path = QStringLiteral("Note\\A.pdf"), .serverId = QStringLiteral("s"), .lastMd5 = QStringLiteral("m")});
    insert({.path = QStringLiteral("Note\\a.PDF"), .eventType = FileEventType::create});
    tree->file("Note/tie.pdf");
    // Neither row has a server id or a checksum, and the second has the larger size, so keeping
    // the first shows that size does not win.
    const SyncRecord lower = insert({.path = QStringLiteral("Note\\TIE.pdf"), .lastSize = 1});
    insert({.path = QStringLiteral("Note\\Tie.pdf"), .lastSize = 2});
    // Both spellings on a case-sensitive disk: two records.
    tree->file("Note/B.pdf");
    tree->file("Note/b.pdf");
    // Only one spelling has a row. b.pdf must get a row of its own and not take over the id of
    // B.pdf.
    const SyncRecord upperB = insert({.path = QStringLiteral("Note\\B.pdf"), .serverId = QStringLiteral("b")});
    scan("Note");

    const SyncRecord kept = *byPath(QStringLiteral("Note\\a.pdf"));
    EXPECT_EQ(kept.id, best.id);
    EXPECT_EQ(kept.serverId, QStringLiteral("s"));
    // Looked up without regard to case, so a losing row left under its old spelling would be
    // counted.
    EXPECT_EQ(runTask(dao().loadByPathIgnoreCase(QStringLiteral("Note\\a.pdf"))).size(), 1u);
    EXPECT_EQ(byPath(QStringLiteral("Note\\tie.pdf"))->id, lower.id);
    EXPECT_EQ(runTask(dao().loadByPathIgnoreCase(QStringLiteral("Note\\tie.pdf"))).size(), 1u);
    EXPECT_EQ(byPath(QStringLiteral("Note\\B.pdf"))->id, upperB.id);
    EXPECT_EQ(byPath(QStringLiteral("Note\\b.pdf"))->serverId, std::nullopt);
}

// Scan and purge share the work. The scan drops the row whose path is a lock name and adds none
// for such files; rows that have such a name only in deletePath stay until purgeFilteredRecords().
TEST_F(StartupRepairTest, LockAndTemporaryNamesGetNoRecord) {
    tree->file("Note/~$report.docx");
    tree->file("Note/.tmp_a.pdf");
    tree->file("Note/a.pdf");
    insert({.path = QStringLiteral("Note\\~$report.docx")});
    // The row of a deleted file: no path, the old name in deletePath. A file of that name is on
    // disk again, which would revive an ordinary record.
    insert({.path = std::nullopt, .deletePath = QStringLiteral("Note\\~$report.docx")});
    insert({.path = QStringLiteral("Note\\kept.pdf"), .deletePath = QStringLiteral("Note\\.tmp_kept.pdf")});
    // No such file is on disk, yet the row must outlast both the scan and the purge.
    insert({.path = QStringLiteral("Note\\plain.pdf")});
    scan("Note");
    EXPECT_EQ(byPath(QStringLiteral("Note\\~$report.docx")), std::nullopt);
    EXPECT_EQ(byPath(QStringLiteral("Note\\.tmp_a.pdf")), std::nullopt);
    EXPECT_EQ(runTask(dao().loadByLastPath(QStringLiteral("Note\\~$report.docx"))).size(), 1u);  // not revived
    EXPECT_TRUE(byPath(QStringLiteral("Note\\a.pdf")));

    // The two are the deleted lock file's row and kept.pdf, whose path is ordinary but whose
    // deletePath is a temporary name.
    EXPECT_EQ(runTask(store().purgeFilteredRecords()), 2);
    EXPECT_EQ(byPath(QStringLiteral("Note\\kept.pdf")), std::nullopt);
    EXPECT_TRUE(byPath(QStringLiteral("Note\\plain.pdf")));
}

// The first scan makes a row for each generated folder and file, and the rows then get ids as
// after a sync. Once the database is replaced, the backup must give back every id except those of
// five files rewritten in between.
TEST_F(StartupRepairTest, WholeTreeComesBackFromItsBackup) {
    const SyncTree::Written written = tree->generate({});
    for (const QString& rootName : SyncTree::rootNames()) scan(rootName);
    const SyncRecords first = all();
    QStringList expected = written.folders + written.files;
    for (QString& path : expected) path = relativePath(tree->path(path));
    QStringList stored = paths(first);
    expected.sort();
    stored.sort();
    EXPECT_EQ(stored, expected);

    for (SyncRecord record : first) {
        record.serverId = QStringLiteral("id-%1").arg(record.id);
        const LocalEntity entity = entityOnDisk(absolutePath(*record.path));
        record.lastSize = lengthSync(entity);
        if (entity.isFile()) record.lastMd5 = md5Of(entity.path);
        runTask(dao().updateEntity(record));
    }
    backup(QStringLiteral("before"), earlier);
    QStringList changed;
    for (int i = 0; i < 5; ++i) {
        // Picks the files 0, 50, 100, 150 and 200, so the generated tree needs at least 201 of
        // them.
        changed << written.files[i * 50];
        tree->file(changed.back(), 5000 + i, 99);
    }
    reopenFresh();
    for (const QString& rootName : SyncTree::rootNames()) scan(rootName);

    int restored = 0;
    for (const SyncRecord& record : all()) {
        // Turned back to forward slashes, the form in which changed holds the names.
        const bool wasChanged = changed.contains(QString(*record.path).replace(u'\\', u'/'));
        EXPECT_EQ(record.serverId.has_value(), !wasChanged) << record.path->toStdString();
        restored += record.serverId ? 1 : 0;
    }
    // Catches a row that is missing altogether, which the loop over the existing rows would not
    // notice.
    EXPECT_EQ(restored, expected.size() - 5);
}

// The records are read beside the scan: a write that lands after that read (the change intake's,
// while the scan ran) is seen, by a new read made only then. Here the intake recorded the delete
// of a file that is back on disk: the entry revives the record, ids kept.
TEST_F(StartupRepairTest, WritesAfterTheRecordsWereReadAreSeen) {
    tree->file("Note/a.pdf", 10, 1);
    tree->file("Note/b.pdf", 10, 2);
    const SyncRecord a = synced("Note/a.pdf", "s1");
    synced("Note/b.pdf", "s2");
    scan("Note");  // the root folder's own record
    const SyncRecords stored = all();
    std::atomic<int> fullReads = 0;
    // Counts by the exact text of the statement that reads the whole table. The probe refers to a
    // local of this test, so StoreTest::TearDown has to take it out.
    db::NativeConnection::setStatementProbeForTests([&fullReads](const QString& sql) {
        if (sql == QLatin1String("SELECT * FROM file_sync_info WHERE 1")) ++fullReads;
    });
    const auto initData = [&](FileDBStore::PreparedRecords prepared) {
        std::vector<FileDBStore::RootScan> roots;
        roots.push_back(FileDBStore::RootScan{entries(QStringLiteral("Note")), QStringLiteral("Note"), {}, {}});
        return runTask(store().initData(std::move(roots), std::move(prepared)));
    };

    // Nothing written between: one read, whose records come back and stand while nothing is
    // written; a write makes a new read.
    FileDBStore::InitResult result = initData(runTask(store().prepareInitData()));
    ASSERT_TRUE(result.records);
    FileDBStore::MarkedRecords current = runTask(store().currentRecords(std::move(*result.records)));
    // One read serves prepareInitData(), initData() and currentRecords() together.
    EXPECT_EQ(fullReads, 1);
    EXPECT_EQ(current.records, stored);
    SyncRecord gone = a;
    // A recorded delete moves the name from path to deletePath, while id and serverId stay.
    gone.deletePath = a.path;
    gone.path.reset();
    gone.eventType = FileEventType::delete_;
    runTask(store().update(gone));
    current = runTask(store().currentRecords(std::move(current)));
    // Checked before all(), which reads the table itself and could raise the count.
    EXPECT_EQ(fullReads, 2);
    EXPECT_EQ(current.records, all());

    // Restored, then deleted again after the records were read for the scan.
    runTask(dao().updateEntity(a));
    FileDBStore::PreparedRecords prepared = runTask(store().prepareInitData());
    // prepared still shows a.pdf under its path, while the stored row now has none. Going by
    // prepared alone, the scan would take the file as recorded, and the lookup by path below would
    // find nothing.
    runTask(store().update(gone));
    result = initData(std::move(prepared));
    const std::optional<SyncRecord> revived = byPath(QStringLiteral("Note\\a.pdf"));
    ASSERT_TRUE(revived);
    EXPECT_EQ(revived->id, a.id);
    EXPECT_EQ(revived->serverId, a.serverId);
    EXPECT_EQ(revived->deletePath, std::nullopt);
}

}  // namespace
}  // namespace iw::file_sync::test
