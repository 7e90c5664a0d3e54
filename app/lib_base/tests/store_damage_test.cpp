// What opening a store makes of damaged, foreign and plain files, and what a failed save leaves.

#include "store_fixture.h"

#include "test_support/fake_clock.h"

#include <QDir>

namespace iw::test {
namespace {

// Puts a store file and its backup into a chosen state, opens the store and checks which contents
// it takes and which files it changes. The two files carry different tokens, so the snapshot shows
// which one was read. The table covers damaged, plain, empty and absent files; the separate tests
// cover a backup mended at opening, a save made to fail before a rename, and a sibling left behind
// by a dead save.
const QString storeName = QStringLiteral("users");
const StoreJson current = {{"token", "from-gs"}};
const StoreJson backup = {{"token", "from-bak"}};

// Both files written by our save: the store holds `current`, the backup `backup`.
void saveBoth(const store_file::Location& location, const store_file::StoreKey& key = keyFor(testPassword)) {
    // This puts the backup's map into both files, and the next line then replaces the store file
    // alone. In the other order the save would overwrite `current`.
    saveStore(location, backup, key);
    writeBytes(location.storePath(), store_file::encode(QByteArray::fromStdString(current.dump()), key));
}

QByteArray withMacChanged(const QByteArray& file) {
    StoreJson envelope = StoreJson::parse(file.toStdString());
    std::string mac = envelope["mac"];
    // Swaps the first hex digit for another one, so 7f... becomes 0f... and 0a... becomes 1a....
    // The mac stays valid hex of the same length, which leaves the comparison itself as the only
    // thing that can fail.
    mac[0] = mac[0] == '0' ? '1' : '0';
    envelope["mac"] = mac;
    return QByteArray::fromStdString(envelope.dump());
}

struct Damage {
    const char* name;
    // Runs in an empty folder before the store is opened.
    std::function<void(const store_file::Location&)> arrange;
    StoreJson expected;
    // Expects both files to be renamed and a readable store file to stand in the old place.
    bool movedAside = false;
    // Expects the store file to be rewritten at opening without anything being moved aside.
    bool encryptedAtOnce = false;
};

// A row that ends after its expected map wants no rename and no change to the store file. That
// includes the empty file, which counts as a store without keys and not as damage.
const Damage damages[] = {
    {"IntactFilesGiveTheStore", [](const auto& at) { saveBoth(at); }, current},
    {"CorruptStoreGivesTheBackup",
     [](const auto& at) {
         saveBoth(at);
         // The text breaks off inside a string, so it does not even parse as JSON.
         writeBytes(at.storePath(), "{\"nonce\": \"00");
     },
     backup},
    {"MacMismatchGivesTheBackup",
     [](const auto& at) {
         saveBoth(at);
         writeBytes(at.storePath(), withMacChanged(readBytes(at.storePath())));
     },
     backup},
    {"OtherPasswordGivesTheBackup",
     [](const auto& at) {
         saveBoth(at);
         // The envelope is well formed, but its mac was made with another key and cannot match
         // under the test's own.
         writeBytes(at.storePath(), store_file::encode(QByteArray::fromStdString(current.dump()),
                                                       keyFor(QStringLiteral("otherpass"))));
     },
     backup},
    {"NonHexEnvelopeGivesTheBackup",
     [](const auto& at) {
         saveBoth(at);
         // All three fields are there and the JSON parses, so the refusal has to come from
         // decoding the hex.
         writeBytes(at.storePath(), R"({"nonce":"zz","mac":"zz","cipherText":"zz"})");
     },
     backup},
    {"MissingStoreGivesTheBackup",
     [](const auto& at) {
         saveBoth(at);
         QFile::remove(at.storePath());
     },
     backup},
    {"BothUnreadableAreMovedAsideAndTheStoreStartsEmpty",
     [](const auto& at) {
         writeBytes(at.storePath(), "not json");
         // Valid JSON, but a list and not an object, so it has to count as unreadable too.
         writeBytes(at.backupPath(), "[1, 2]");
     },
     StoreJson::object(), true},
    {"PlainJsonIsReadAndEncryptedAtOnce",
     [](const auto& at) { writeBytes(at.storePath(), R"({"token":"in-the-clear","user":{"userId":42}})"); },
     {{"token", "in-the-clear"}, {"user", {{"userId", 42}}}}, false, true},
    {"AnEmptyFileHasNoKeys", [](const auto& at) { writeBytes(at.storePath(), ""); }, StoreJson::object()},
    {"NoFilesMakeANewEmptyStore", [](const auto&) {}, StoreJson::object()},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class StoreDamage : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(StoreDamage, Open) {
    // The moment is built in local time, so the suffix 20240305090701 comes out the same in
    // whatever time zone the test runs. The clock must be installed before the store opens, as
    // opening names the moved files.
    FakeClock clock(TimePoint(std::chrono::seconds(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 1)).toSecsSinceEpoch())));
    clock.install();
    const Damage& damage = GetParam();
    const store_file::Location at = location(storeName);
    damage.arrange(at);
    // A missing file reads as empty bytes, so in the row without a store file the later comparison
    // also shows that opening did not create one.
    const QByteArray storeBefore = readBytes(at.storePath());
    const QByteArray backupBefore = readBytes(at.backupPath());

    auto store = openStore(storeName, dir.path(), testPassword);
    EXPECT_EQ(store->snapshot(), damage.expected);
    // Opening may itself start a save, which has to finish before the folder is looked at.
    runTask(store->lastSave().wait());

    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files, QDir::Name);
    if (damage.movedAside) {
        EXPECT_EQ(aside, (QStringList{"users.bak.unreadable-20240305090701", "users.gs.unreadable-20240305090701"}));
        EXPECT_EQ(readBytes(at.storePath() + QStringLiteral(".unreadable-20240305090701")), storeBefore);
        EXPECT_EQ(readBytes(at.backupPath() + QStringLiteral(".unreadable-20240305090701")), backupBefore);
    } else {
        EXPECT_TRUE(aside.isEmpty()) << aside.join(' ').toStdString();
    }
    const store_file::ReadResult nowOnDisk = store_file::readFile(at.storePath(), keyFor(testPassword));
    if (damage.encryptedAtOnce || damage.movedAside) {
        EXPECT_EQ(nowOnDisk.state, store_file::ReadState::read) << "rewritten encrypted";
        EXPECT_EQ(nowOnDisk.map, damage.expected);
        // This is the token of the plain row, searched for in the raw bytes of both files so that
        // no readable copy stays behind in the backup either.
        EXPECT_FALSE(readBytes(at.storePath()).contains("in-the-clear"));
        EXPECT_FALSE(readBytes(at.backupPath()).contains("in-the-clear"));
    } else {
        // The backup is left out because opening may rewrite it when it is older than the store,
        // as the next test expects.
        EXPECT_EQ(readBytes(at.storePath()), storeBefore) << "opening alone writes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StoreDamage, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// A save killed between its two renames: the next open mends the backup from a sound store.
TEST_F(StoreTest, AMissingStaleOrUnreadableBackupIsRewrittenAtTheNextOpen) {
    const store_file::Location at = location(storeName);
    const std::pair<const char*, std::function<void()>> killedSaves[] = {
        {"backup missing", [&] { QFile::remove(at.backupPath()); }},
        {"backup older than the store", [] {}},
        {"backup unreadable", [&] { writeBytes(at.backupPath(), "{\"nonce\": \"00"); }},
        {"empty sibling beside a current backup",
         [&] {
             // Both files now hold `current`, so the leftover sibling is the only thing wrong and
             // must still be cleared away.
             saveStore(at, current, keyFor(testPassword));
             writeBytes(at.backupPath() + QStringLiteral(".update"), "");
         }},
    };
    for (const auto& [killedSave, arrange] : killedSaves) {
        // Without this the second round would get the first round's store object back and its
        // files would not be read.
        KeyValueStore::forgetOpenStoresForTests();
        saveBoth(at);
        arrange();
        const QByteArray storeBefore = readBytes(at.storePath());

        auto store = openStore(storeName, dir.path(), testPassword);

        EXPECT_EQ(store->snapshot(), current) << killedSave;
        EXPECT_EQ(readBytes(at.storePath()), storeBefore) << killedSave;
        // No save is waited for, so the mended backup must be on disk by the time the opening has
        // finished.
        const store_file::ReadResult backupNow = store_file::readFile(at.backupPath(), keyFor(testPassword));
        EXPECT_EQ(backupNow.state, store_file::ReadState::read) << killedSave;
        EXPECT_EQ(backupNow.map, current) << killedSave;
        EXPECT_FALSE(QFile::exists(at.backupPath() + QStringLiteral(".update"))) << killedSave;
    }
}

TEST_F(StoreTest, ASaveFailingAfterItsSiblingLeavesTheStoreFileByteIdentical) {
    const store_file::Location at = location(storeName);
    auto store = openStore(storeName, dir.path(), testPassword);
    runTask(store->write(QStringLiteral("token"), "first").wait());
    const QByteArray before = readBytes(at.storePath());

    store_file::setSaveProbeForTests([](store_file::SaveStage stage, const QString& path) {
        if (stage == store_file::SaveStage::beforeRename) {
            EXPECT_TRUE(QFile::exists(path + QStringLiteral(".update"))) << "the sibling is written";
            // Answering false makes the save fail at this point, with the new bytes written but
            // not yet renamed into place.
            return false;
        }
        return true;
    });
    EXPECT_THROW(runTask(store->write(QStringLiteral("token"), "second").wait()), StoreError);
    EXPECT_EQ(readBytes(at.storePath()), before);
    EXPECT_FALSE(QFile::exists(at.storePath() + QStringLiteral(".update")));
    EXPECT_EQ(store->read(QStringLiteral("token")), "second") << "memory keeps the write for the next save";

    store_file::setSaveProbeForTests({});
    // Writes only the other key, yet the token of the failed save reaches the disk as well,
    // because a save writes the whole map.
    runTask(store->write(QStringLiteral("other"), 1).wait());
    EXPECT_EQ(store_file::readFile(at.storePath(), keyFor(testPassword)).map,
              (StoreJson{{"token", "second"}, {"other", 1}}));
}

TEST_F(StoreTest, AStaleSiblingOfADeadSaveIsReplaced) {
    const store_file::Location at = location(storeName);
    // Neither opening nor saving may stop at a sibling that already exists, and its bytes must not
    // end up in the store.
    writeBytes(at.storePath() + QStringLiteral(".update"), "left by a crash");
    auto store = openStore(storeName, dir.path(), testPassword);
    runTask(store->write(QStringLiteral("token"), "t").wait());
    EXPECT_EQ(store_file::readFile(at.storePath(), keyFor(testPassword)).map, (StoreJson{{"token", "t"}}));
}

}  // namespace
}  // namespace iw::test
