/*
 * Tests two ways in which entries stay tied to their source document. The first part creates
 * entries from excerpts and checks the page, identifier and author derived from the metadata. The
 * second lets the file sync store report moves and checks that the watcher rewrites the source
 * path of the entries concerned. Moves are handled asynchronously, so those tests settle before
 * they read the store.
 */
#include "knowledge_store_fixture.h"

#include "knowledge_base/core/services/file_rename_listen.h"
#include "knowledge_base/core/utils/utils.h"

#include "lib_base/auth_service.h"
#include "lib_base/settings_service.h"
#include "new_sync/db/file_sync_info_dao.h"

#include <QRegularExpression>

namespace iw::knowledge_base::test {
namespace {

// The location data is JSON inside a JSON string, hence the doubled escapes. Its page 1 becomes
// both sourcePage "1" and sortPage 1.
const QString kLocation = QStringLiteral(
    "{\"source_size\":12,\"document_location_data\":\"[{\\\"chapter\\\":0,\\\"page\\\":1,\\\"startPosition\\\":2,\\\"endPosition\\\":9}]\"}");

class DocumentEntriesTest : public KnowledgeStoreTest {};

// The metadata is extended at its end, keeping what was there: first the new identifier, then the
// author if an earlier entry of the same source has one.
TEST_F(DocumentEntriesTest, ExcerptGetsAnIdentifierThePageAndTheSourcesLastAuthor) {
    const db::KnowledgeData first = *runTask(utils::createKnowledgeFromDocument(QStringLiteral("a"), QStringLiteral("Doc/x.pdf"), kLocation, *repo));
    EXPECT_EQ(first.sourceType, 1);
    EXPECT_EQ(first.sourcePath, QStringLiteral("Doc/x.pdf"));
    EXPECT_EQ(first.sourcePage, QStringLiteral("1"));
    EXPECT_EQ(first.sortPage, 1);
    EXPECT_EQ(first.knowledgeBaseUniqueAttribute, QString());
    // Fixes the order of the keys as well as the identifier's form, a random UUID with version
    // digit 4. The closing brace straight after it shows that no author was added.
    const QRegularExpression form(QString::fromUtf8(
        R"re(^\{"source_size":12,"document_location_data":"(.*)","unique_identifier":"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"\}$)re"));
    EXPECT_TRUE(form.match(*first.metadata).hasMatch()) << first.metadata->toStdString();

    // No author yet: none is set; once an entry of the source has one, the next excerpt gets it.
    runTask(repo->updateKnowledge(first.id, {.metadata = QStringLiteral("{\"author\":\"A\"}")}));
    clock.advance(std::chrono::seconds(1));
    // This entry is newer and has author B, but another source. A lookup that ignored the source
    // path would give B to the second excerpt.
    add(QStringLiteral("other source"), {.metadata = QStringLiteral("{\"author\":\"B\"}"), .sourcePath = QStringLiteral("y.pdf")});
    const db::KnowledgeData second =
        *runTask(utils::createKnowledgeFromDocument(QStringLiteral("b"), QStringLiteral("Doc/x.pdf"), kLocation, *repo));
    EXPECT_TRUE(second.metadata->endsWith(QStringLiteral("\",\"author\":\"A\"}"))) << second.metadata->toStdString();
}

// An empty object is accepted: the entry is still created, without a source page and with 0 for
// sorting.
TEST_F(DocumentEntriesTest, MetadataWithoutLocationGivesNoSourcePage) {
    const db::KnowledgeData entry = *runTask(utils::createKnowledgeFromDocument(QStringLiteral("a"), QStringLiteral("x.pdf"), QStringLiteral("{}"), *repo));
    EXPECT_EQ(entry.sourcePage, std::nullopt);
    EXPECT_EQ(entry.sortPage, 0);
}

TEST_F(DocumentEntriesTest, FailingStoreGivesNone) {
    // Fails just the statements that start with INSERT, so reads made on the way still work. The
    // error must not leave createKnowledgeFromDocument, which answers with none.
    db::NativeConnection::setStatementProbeForTests([](const QString& sql) {
        if (sql.startsWith(QStringLiteral("INSERT"))) throw std::runtime_error("disk full");
    });
    EXPECT_EQ(runTask(utils::createKnowledgeFromDocument(QStringLiteral("a"), QStringLiteral("x.pdf"), kLocation, *repo)), std::nullopt);
    // The probe is static and would otherwise fail the inserts of later tests too.
    db::NativeConnection::setStatementProbeForTests({});
    EXPECT_TRUE(dump(QStringLiteral("knowledge")).isEmpty());
    EXPECT_TRUE(notifier->notices.isEmpty());
}

// Needs the user and settings services registered before any move, and the watcher writes through
// the fixture's repository. Tests call startListen themselves, since the moment of listening is
// part of what they check.
class RenameWatcherTest : public KnowledgeStoreTest {
protected:
    void SetUp() override {
        KnowledgeStoreTest::SetUp();
        // The sync store's moves read the user and the sync folder.
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        settings->setRootPath(folder.path() + QStringLiteral("/Sync"));
        watcher = std::make_unique<DocumentFileWatcher>(DocumentFileWatcher::Collaborators{
            .repo = [this]() -> DatabaseRepo& { return *repo; }, .print = [this](const QString& line) { console << line; }});
    }
    void TearDown() override {
        // The watcher goes first, as its lambdas use the repository and console of the fixture.
        // Both pending saves are then awaited before their services are unregistered.
        watcher.reset();
        runTask(auth->userBox().lastSave().wait());
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        KnowledgeStoreTest::TearDown();
    }
    // Gives the sync store a row for the path, which a later move needs as its starting point.
    std::int64_t record(const QString& path, bool isFile = true) {
        db::FileSyncInfoCompanion row;
        row.path = std::optional<QString>(path);
        row.isFile = isFile;
        row.eventTime = QDateTime::fromSecsSinceEpoch(1700000000);
        return runTask(file_sync::FileSyncInfoDao::current().insertOne(row)).id;
    }
    // Waits past the end of the move's own task, because the watcher's reaction and its updates of
    // entries follow later.
    void move(const QString& from, const QString& to) {
        runTask(file_sync::FileSyncInfoDao::current().onMovedTo(from, to, QDateTime::fromSecsSinceEpoch(1700000100), false));
        settle();
        settle();
    }
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    std::unique_ptr<DocumentFileWatcher> watcher;
};

// Of three entries of the moved document, the two live ones follow and the deleted one keeps its
// old path. The moved folder causes no update, although an entry names it as its source.
TEST_F(RenameWatcherTest, MovedDocumentTakesItsLiveEntriesAlong) {
    record(QStringLiteral("Document/a.pdf"));
    record(QStringLiteral("Folder"), false);
    const db::KnowledgeData one = add(QStringLiteral("one"), {.sourcePath = QStringLiteral("Document/a.pdf")}, {}, 1);
    const db::KnowledgeData two = add(QStringLiteral("two"), {.sourcePath = QStringLiteral("Document/a.pdf")}, {}, 1);
    const db::KnowledgeData gone = add(QStringLiteral("gone"), {.sourcePath = QStringLiteral("Document/a.pdf")}, {}, 1);
    // The row stays in the store as deleted, which is why its path can still be read below.
    runTask(repo->deleteKnowledgeById(gone.id));
    add(QStringLiteral("in folder"), {.sourcePath = QStringLiteral("Folder")}, {}, 1);
    watcher->startListen();
    settle();
    // Drops the notices from adding and deleting, so that only those caused by the moves are left.
    notifier->notices.clear();

    move(QStringLiteral("Document/a.pdf"), QStringLiteral("Document/b.pdf"));
    move(QStringLiteral("Folder"), QStringLiteral("Folder2"));
    EXPECT_EQ(stored(one.id)->sourcePath, QStringLiteral("Document/b.pdf"));
    EXPECT_EQ(stored(two.id)->sourcePath, QStringLiteral("Document/b.pdf"));
    EXPECT_EQ(stored(gone.id)->sourcePath, QStringLiteral("Document/a.pdf"));
    QStringList notices = notifier->notices;
    // The order in which the entries are updated is not part of the check.
    notices.sort();
    EXPECT_EQ(notices, (QStringList{QStringLiteral("entry %1 update").arg(one.id), QStringLiteral("entry %1 update").arg(two.id)}));
}

// Hands the change to the watcher directly, without the sync store or startListen. Both paths are
// converted: the old one to find the entry, the new one before it is stored.
TEST_F(RenameWatcherTest, BackslashPathsAreComparedWithSlashes) {
    const db::KnowledgeData entry = add(QStringLiteral("one"), {.sourcePath = QStringLiteral("Document/a.pdf")}, {}, 1);
    watcher->fileChange({QStringLiteral("Document\\a.pdf"), QStringLiteral("Document\\c.pdf"), false});
    settle();
    settle();
    EXPECT_EQ(stored(entry.id)->sourcePath, QStringLiteral("Document/c.pdf"));
}

// A move made while nobody listens is not caught up. On restart the first delivery already has
// b.pdf, which is taken as the known state and compared with nothing earlier.
TEST_F(RenameWatcherTest, AfterARestartTheFirstDeliveryOnlyLearnsThePaths) {
    record(QStringLiteral("a.pdf"));
    const db::KnowledgeData entry = add(QStringLiteral("one"), {.sourcePath = QStringLiteral("a.pdf")}, {}, 1);
    watcher->startListen();
    settle();
    watcher->stopListen();
    move(QStringLiteral("a.pdf"), QStringLiteral("b.pdf"));
    watcher->startListen();
    settle();
    settle();
    EXPECT_EQ(stored(entry.id)->sourcePath, QStringLiteral("a.pdf"));
    // This move is seen, but it looks for entries of b.pdf, and the entry still names a.pdf, so it
    // stays as it is.
    move(QStringLiteral("b.pdf"), QStringLiteral("c.pdf"));
    EXPECT_EQ(stored(entry.id)->sourcePath, QStringLiteral("a.pdf"));
}

}  // namespace
}  // namespace iw::knowledge_base::test
