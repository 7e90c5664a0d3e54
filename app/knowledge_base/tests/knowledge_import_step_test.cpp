// The entry import step over a real app database: the equality rules, what becomes of a stored
// entry of the same identifier, the length limits and the knowledge base an entry goes into; and
// the merge of another user's database into this one.

#include "knowledge_store_fixture.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/knowledge_import_export_utils.h"
#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/core/sync_dao.h"

#include "core/app_paths.h"
#include "lib_base/auth_service.h"
#include "lib_base/key_value_store.h"
#include "test_support/log_tail.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

namespace iw::knowledge_base::test {
namespace {

using db::KnowledgeRecordState;
using Utils = KnowledgeImportExportUtils;

// Adds an AuthService to the store fixture and drives single import steps against its database. No
// user is written to the service, so handwriting files are looked for under "default".
class ImportStepTest : public KnowledgeStoreTest {
protected:
    void SetUp() override {
        KnowledgeStoreTest::SetUp();
        // Registered only after the base SetUp, and removed before the base TearDown, so the
        // service lives strictly inside the life of the store it is used with.
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        // The mark folder hangs off applicationSupportDir() and not off the fixture's own folder,
        // so it is emptied by hand. A leftover h.mark would make a row that expects a missing file
        // pass or fail by accident.
        QDir(markFolder()).removeRecursively();
    }
    void TearDown() override {
        QDir(markFolder()).removeRecursively();
        // The last save of the user box must end before the service goes and the open stores are
        // forgotten, or a write could still be running while the fixture takes its folder apart.
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        KnowledgeStoreTest::TearDown();
    }
    static QString markFolder() { return applicationSupportDir() + QStringLiteral("/default/.mark_file"); }

    // Takes the item by value and moves that copy into the step, so the caller's item stays
    // usable: the limits test builds its second import from the first one.
    void step(ParsedKnowledgeItem item) { runMoving(Utils::_processKnowledgeItem(*repo, std::move(item))); }
    // Finds soft-deleted rows too, so a test can look up an entry whatever state the step left it
    // in.
    std::optional<db::KnowledgeData> byIdentifier(const QString& identifier) {
        return runTask(repo->getKnowledgeByUniqueIdIncludeDeleted(identifier));
    }
    // Sets no base, page, author or comment; a test that needs one of them adds it to the returned
    // item.
    static ParsedKnowledgeItem item(const QString& identifier, const QString& content, bool overwrite = false) {
        ParsedKnowledgeItem parsed;
        parsed.content = content;
        parsed.uniqueIdentifier = identifier;
        parsed.overwriteMode = overwrite;
        return parsed;
    }
    std::shared_ptr<AuthService> auth;
    // Writes columns past the repository, to put a row into a state at once, such as deleted with
    // a server id. The assignments are spliced into the SQL as text, so quotes belong in the
    // argument; only the id is bound.
    void setColumns(std::int64_t id, const QString& assignments) {
        runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET %1 WHERE id = ?1").arg(assignments), {id}));
    }
};

// Covers the comparisons that decide whether an incoming entry is the one already stored: first
// metadata, then single strings, then whole entries.
TEST_F(ImportStepTest, EqualityRules) {
    // An empty value counts as a missing key, unique_identifier is left out, and empty text equals
    // an empty object. Neither the order of keys nor that of the locations inside
    // document_location_data matters, but a changed page does. Text that isn't JSON differs from
    // an empty object.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } metadata[] = {
        {R"({"a":"x","b":""})", R"({"a":"x"})", true},
        {R"({"a":"x","unique_identifier":"1"})", R"({"a":"x","unique_identifier":"2"})", true},
        {"{}", R"({"a":"x"})", false},
        {"", "{}", true},
        {R"({"a":"x","c":"y"})", R"({"c":"y","a":"x"})", true},
        {R"({"document_location_data":"[{\"chapter\":0,\"page\":1},{\"chapter\":2,\"page\":3}]"})",
         R"({"document_location_data":"[{\"page\":3,\"chapter\":2},{\"page\":1,\"chapter\":0}]"})", true},
        {R"({"document_location_data":"[{\"chapter\":0,\"page\":1}]"})", R"({"document_location_data":"[{\"chapter\":0,\"page\":2}]"})", false},
        {"not json", "{}", false},
    };
    for (const auto& row : metadata) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ(Utils::_isMetadataSame(QString::fromUtf8(row.a), QString::fromUtf8(row.b)), row.same);
    }
    // A missing string and an empty one are equal, while letter case makes a difference.
    EXPECT_TRUE(Utils::_isStringEqual(std::nullopt, QString()));
    EXPECT_FALSE(Utils::_isStringEqual(QStringLiteral("a"), QStringLiteral("A")));

    // A stored document entry without author on page 4 (zero-based) and the same entry from a file.
    db::KnowledgeData stored;
    stored.content = QStringLiteral("text");
    stored.sourcePath = QStringLiteral("Books/a.pdf");
    stored.sourcePage = QStringLiteral("4");
    stored.metadata = QStringLiteral(R"({"unique_identifier":"u"})");
    // The blanks and the line break around the text must not count, so "  text\n" still equals the
    // stored "text".
    ParsedKnowledgeItem incoming = item(QStringLiteral("u"), QStringLiteral("  text\n"));
    incoming.sourcePath = stored.sourcePath;
    // Incoming pages count from one, stored ones from zero: 5 - 1 = 4, the stored page.
    incoming.page = QStringLiteral("5");
    EXPECT_TRUE(Utils::_isKnowledgeDataCompletelySame(stored, incoming));
    // Everything else still matches, so the other base alone makes the entries differ.
    incoming.categoryId = QStringLiteral("other base");
    EXPECT_FALSE(Utils::_isKnowledgeDataCompletelySame(stored, incoming));
}

// Each row imports an entry, bends the stored row into the wanted state, then imports the same
// identifier again and looks at what the second step did to the row.
TEST_F(ImportStepTest, WhatBecomesOfAStoredEntryOfTheSameIdentifier) {
    // A changed deleted entry returns as added, or as modified once it has a server id. A
    // handwritten entry blocks a change unless overwrite is set. With overwrite, the handwriting
    // columns survive if the file is on disk or an inner name says the cloud has it, and are
    // cleared otherwise.
    const struct {
        const char* name;
        const char* columns;  // set on the stored entry first
        bool handwritingFile;
        bool overwrite;
        const char* content;  // of the incoming entry
        const char* expectedContent;
        KnowledgeRecordState state;
        bool handwritingKept;
    } rows[] = {
        {"a deleted identical entry stays deleted", "state = 1", false, false, "same", "same", KnowledgeRecordState::deleted, false},
        {"a deleted different one comes back as added", "state = 1", false, false, "new", "new", KnowledgeRecordState::added, false},
        {"with a server id it comes back modified", "state = 1, service_id = 5", false, false, "new", "new", KnowledgeRecordState::modified,
         false},
        {"a handwritten one is skipped without overwrite", "comment_handwrite_name = 'h.mark'", true, false, "new", "same",
         KnowledgeRecordState::added, true},
        {"and overwritten with it, its file here", "comment_handwrite_name = 'h.mark'", true, true, "new", "new", KnowledgeRecordState::added,
         true},
        {"handwriting not fetched yet but in the cloud stays", "comment_handwrite_name = 'h.mark', handwrite_inner_name = 'inner'", false,
         true, "new", "new", KnowledgeRecordState::added, true},
        {"handwriting whose file is gone goes", "comment_handwrite_name = 'h.mark'", false, true, "new", "new", KnowledgeRecordState::added,
         false},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new identifier for each row keeps the rows apart, though they share one database.
        const QString identifier = QStringLiteral("stored-%1").arg(++number);
        step(item(identifier, QStringLiteral("same")));
        const std::int64_t id = byIdentifier(identifier)->id;
        // Both hashes are set in every row, so that "kept" and "cleared" can be told apart
        // afterwards; with empty hashes the two outcomes would look the same.
        setColumns(id, QString::fromLatin1(row.columns) + QStringLiteral(", handwrite_m_d5 = 'hm', last_sync_handwrite_m_d5 = 'hm'"));
        QDir().mkpath(markFolder());
        // All rows use the one name h.mark, so the file of the row before must go first. An empty
        // file is enough, as the row's hash is the made-up 'hm' and not that of its bytes.
        QFile::remove(markFolder() + QStringLiteral("/h.mark"));
        if (row.handwritingFile) {
            QFile file(markFolder() + QStringLiteral("/h.mark"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Taken after the columns are set and before the second import, so the checks below
        // compare with exactly what that import found.
        const db::KnowledgeData before = *stored(id);
        step(item(identifier, QString::fromLatin1(row.content), row.overwrite));

        const db::KnowledgeData after = *stored(id);
        EXPECT_EQ(after.content, QString::fromLatin1(row.expectedContent));
        EXPECT_EQ(after.state, row.state);
        // Compared with the snapshot and not with constants, because the inner name is set in one
        // row only. Rows without a handwriting name and without "kept" check nothing about
        // handwriting.
        if (row.handwritingKept) {
            EXPECT_EQ(after.commentHandwriteName, before.commentHandwriteName);
            EXPECT_EQ(after.handwriteInnerName, before.handwriteInnerName);
            EXPECT_EQ(after.handwriteMD5, before.handwriteMD5);
            EXPECT_EQ(after.lastSyncHandwriteMD5, before.lastSyncHandwriteMD5);
        } else if (before.commentHandwriteName) {
            // Null and empty both count as cleared.
            EXPECT_EQ(after.commentHandwriteName.value_or(QString()), QString());
            EXPECT_EQ(after.handwriteMD5.value_or(QString()), QString());
        }
        // The second import must reuse the row; a second one of the same identifier would make
        // later lookups ambiguous.
        EXPECT_EQ(runTask(SyncDao().getKnowledgeByUniqueIdentifier(identifier)).size(), 1u) << "no second row";
    }
}

TEST_F(ImportStepTest, LimitsOfContentCommentAndAuthor) {
    // One character over the content limit: 15001 goes in and 15000 must be stored.
    ParsedKnowledgeItem created = item(QStringLiteral("long"), QString(15001, u'c'));
    created.comment = QString(3000, u'm');
    // 149 letters and an emoji of two UTF-16 units make 151, one over the limit of 150.
    // QString::size() counts units, not visible characters.
    created.author = QString(149, u'a') + QString::fromUtf8("😀");
    step(created);
    db::KnowledgeData row = *byIdentifier(QStringLiteral("long"));
    EXPECT_EQ(row.content.size(), 15000);
    EXPECT_EQ(row.commentStr->size(), 3000) << "a new entry keeps its comment whole";
    EXPECT_EQ(KnowledgeExtension::author(row)->size(), 150) << "the emoji counts 2 and is cut";

    // The same identifier and the same overlong comment and author, now with overwrite, so this
    // step goes through the update of the stored row. Its limits differ: the comment of 3000 is
    // cut to 2000 here.
    ParsedKnowledgeItem overwriting = created;
    overwriting.content = QStringLiteral("shorter");
    overwriting.overwriteMode = true;
    step(overwriting);
    row = *byIdentifier(QStringLiteral("long"));
    EXPECT_EQ(row.content, QStringLiteral("shorter"));
    EXPECT_EQ(row.commentStr->size(), 2000);
    EXPECT_EQ(KnowledgeExtension::author(row)->size(), 150);
    // The identifier must survive the rewriting of the metadata, or the next import would no
    // longer find this entry.
    EXPECT_EQ(KnowledgeExtension::identifier(row), QStringLiteral("long"));
}

TEST_F(ImportStepTest, TheKnowledgeBaseAnEntryGoesInto) {
    const db::KnowledgeBaseData deleted = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("old name")));
    // Deletion is a state of the row, so the base keeps its unique attribute and an import can
    // name it again.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge_base SET state = 1 WHERE id = ?1"), {deleted.id}));
    const db::KnowledgeBaseData live = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("Reading")));
    // The rows share one database and their order counts: the second expects "new name" because
    // the first has already given the base that name.
    const struct {
        const char* name;
        std::optional<QString> categoryId;
        std::optional<QString> categoryName;
        std::optional<QString> base;  // expected attribute; none: a new base of the name
        // A null pointer stands for the default base, whose name is taken from the constants and
        // whose attribute is the empty string.
        const char* baseName;
    } rows[] = {
        {"a deleted base's id brings it back under the given name", deleted.uniqueAttribute, QStringLiteral("new name"), deleted.uniqueAttribute,
         "new name"},
        {"or under its own name", deleted.uniqueAttribute, std::nullopt, deleted.uniqueAttribute, "new name"},
        {"an unknown id without a name: the default base", QStringLiteral("unknown"), QString(), QString(), nullptr},
        {"an unknown id with a name makes that base", QStringLiteral("fresh-id"), QStringLiteral("Fresh"), QStringLiteral("fresh-id"), "Fresh"},
        {"a name alone reuses a live base of exactly that name", std::nullopt, QStringLiteral("Reading"), live.uniqueAttribute, "Reading"},
        {"a name alone of no base makes one", std::nullopt, QStringLiteral("reading"), std::nullopt, "reading"},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ParsedKnowledgeItem parsed = item(QStringLiteral("based-%1").arg(++number), QStringLiteral("entry"));
        parsed.categoryId = row.categoryId;
        parsed.categoryName = row.categoryName;
        step(parsed);
        const db::KnowledgeData entry = *byIdentifier(*parsed.uniqueIdentifier);
        if (row.base) {
            EXPECT_EQ(entry.knowledgeBaseUniqueAttribute, *row.base);
        } else {
            // Without an expected attribute the new base's id can't be known beforehand. It is
            // enough that "reading" did not land in the live "Reading", which shows that names are
            // matched by case; the name itself is checked below.
            EXPECT_NE(entry.knowledgeBaseUniqueAttribute, live.uniqueAttribute);
        }
        const std::optional<db::KnowledgeBaseData> base = runTask(repo->getByUniqueAttribute(entry.knowledgeBaseUniqueAttribute));
        ASSERT_TRUE(base) << "a live base";
        EXPECT_EQ(base->name, row.baseName ? QString::fromUtf8(row.baseName) : constants::defaultKnowledgeBase().name);
    }
}

// Compares two repository writes: the page write changes one column silently, the direct write
// stores the row as given and sends a notice.
TEST_F(ImportStepTest, DirectWritesAndThePageWrite) {
    db::KnowledgeData row = add(QStringLiteral("entry"));
    // Drops the notices of adding the entry, so that the lists below hold only those of the writes
    // under test.
    notifier->notices.clear();
    // Moves the clock on, so that a write which stamped the current time would show up as a
    // changed lastModifiedTime.
    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(runTask(repo->updateKnowledgePage(row, QStringLiteral("4"))), 1);
    const db::KnowledgeData paged = *stored(row.id);
    EXPECT_EQ(paged.sourcePage, QStringLiteral("4"));
    EXPECT_EQ(paged.lastModifiedTime, row.lastModifiedTime);
    EXPECT_TRUE(notifier->notices.isEmpty()) << "no notice for the page";

    // Starts from the stored row, page included, since the whole row is compared below. Its
    // modification time is still five seconds behind the clock, so a fresh stamp would break that
    // equality.
    row = paged;
    row.content = QStringLiteral("rewritten");
    row.state = KnowledgeRecordState::modified;
    EXPECT_EQ(runTask(repo->updateKnowledgeDirect(row)), 1);
    EXPECT_EQ(*stored(row.id), row) << "every column as given";
    EXPECT_EQ(notifier->notices, QStringList{QStringLiteral("entry %1 update").arg(row.id)});
}

// The signed-out user's rows, written into a database of their own, as the shell reads them.
class MergeTest : public ImportStepTest {
protected:
    void SetUp() override {
        ImportStepTest::SetUp();
        // Removed before the database is opened, so that rows of an earlier, broken-off run can't
        // be counted as this test's.
        QDir(db::userDatabaseFolder(QStringLiteral("signed-out"))).removeRecursively();
        offline = std::make_shared<db::AppDatabase>(QStringLiteral("signed-out"), db::DatabaseSettings{testPassphrase, {}});
        runTask(offline->ready());
    }
    void TearDown() override {
        // The main database goes back into the registry before the other one is closed, so the
        // base TearDown can't meet a closed one there. The folder is deleted only after the close.
        useDatabase(database);
        runTask(offline->close());
        QDir(db::userDatabaseFolder(QStringLiteral("signed-out"))).removeRecursively();
        QDir(otherMarks.path()).removeRecursively();
        ImportStepTest::TearDown();
    }
    // Changes which database code finds through the registry. Only one can be registered at a
    // time, so the old entry is removed by force before the new one is put in.
    static void useDatabase(const std::shared_ptr<db::AppDatabase>& which) {
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        DependencyRegistry::instance().put(which);
    }
    // Runs the writes against the signed-out database, then reads every row back.
    template <class F>
    void writeOffline(F write) {
        // The swap must come before the repository is built, as neither it nor SyncDao is handed a
        // database. Both lists are read before swapping back, so they hold the signed-out rows and
        // the merge then writes into the current store.
        useDatabase(offline);
        DatabaseRepo other;
        write(other);
        bases = runTask(SyncDao().getAllKnowledgeBase());
        entries = runTask(SyncDao().getAllKnowledge());
        useDatabase(database);
    }

    std::shared_ptr<db::AppDatabase> offline;
    // Plays the other user's mark folder: the merge gets its path and copies handwriting files
    // from there.
    QTemporaryDir otherMarks;
    // Both lists are filled by writeOffline; a test may change them before it hands them to the
    // merge.
    std::vector<db::KnowledgeBaseData> bases;
    std::vector<db::KnowledgeData> entries;
};

TEST_F(MergeTest, EmptyListsCountNothing) {
    const MergeCounts counts = runMoving(Utils::importKnowledgesFromDatabase({}, {}, otherMarks.path()));
    EXPECT_EQ(counts.toJson().dump(), R"({"knowledgeBasesImported":0,"knowledgesImported":0})");
}

TEST_F(MergeTest, ProgressIsLoggedEveryHundredEntriesAndAfterTheLast) {
    // 250 is no multiple of 100, so the last progress line can only come from the end of the list.
    // The entries exist in memory alone, which is all the merge asks for.
    std::vector<db::KnowledgeData> many(250);
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i].content = QStringLiteral("entry %1").arg(i);
        many[i].sourceType = 4;
        // Each entry needs its own identifier, or the later ones would be taken for the first one
        // stored.
        many[i].metadata = QStringLiteral(R"({"unique_identifier":"many-%1"})").arg(i);
        many[i].creationTime = clock.now();
    }
    const iw::test::LogTail log(QStringLiteral("knowledge"));
    const MergeCounts counts = runMoving(Utils::importKnowledgesFromDatabase({}, many, otherMarks.path()));
    EXPECT_EQ(counts.knowledgesImported, 250);
    QStringList progress;
    // Keeps only what follows the label, such as "100/250", so whatever the log puts in front of
    // it doesn't matter.
    for (const QString& line : log.matching(QStringLiteral("知识点导入进度: "))) progress << line.section(QStringLiteral("知识点导入进度: "), 1);
    EXPECT_EQ(progress, (QStringList{"100/250", "200/250", "250/250"}));
}

TEST_F(MergeTest, BasesEntriesPagesAndHandwritingArriveInTheCurrentStore) {
    // Here: a base of attribute A under another name, a deleted base of attribute B, a live base C.
    const db::KnowledgeBaseData here = runTask(repo->importKnowledgeBase(QStringLiteral("here name"), std::nullopt, {}, {}, QStringLiteral("A")));
    const db::KnowledgeBaseData gone = runTask(repo->importKnowledgeBase(QStringLiteral("gone"), std::nullopt, {}, {}, QStringLiteral("B")));
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge_base SET state = 1 WHERE id = ?1"), {gone.id}));
    runTask(repo->importKnowledgeBase(QStringLiteral("live"), std::nullopt, {}, {}, QStringLiteral("C")));
    const QByteArray drawing = "a drawing made signed out";
    QFile file(otherMarks.path() + QStringLiteral("/drawn.mark"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(drawing);
    // Closing writes the buffered bytes out, so the merge copies and hashes the whole drawing.
    file.close();
    // The same name is taken here already: the copy gets a new one.
    QDir().mkpath(markFolder());
    QFile taken(markFolder() + QStringLiteral("/drawn.mark"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();

    writeOffline([&](DatabaseRepo& other) {
        runTask(other.importKnowledgeBase(QStringLiteral("copied name"), std::nullopt, {}, {}, QStringLiteral("A")));
        runTask(other.importKnowledgeBase(QStringLiteral("back again"), std::nullopt, {}, {}, QStringLiteral("B")));
        const auto meta = [](const char* identifier) { return QStringLiteral(R"({"unique_identifier":"%1"})").arg(QLatin1String(identifier)); };
        runTask(other.addKnowledge(QStringLiteral("into A"), QStringLiteral("A"), 4, NewKnowledge{.metadata = meta("e1")}));
        runTask(other.addKnowledge(QStringLiteral("into live C"), QStringLiteral("C"), 4, NewKnowledge{.metadata = meta("e2")}));
        runTask(other.addKnowledge(QStringLiteral("into no base"), QStringLiteral("D"), 4, NewKnowledge{.metadata = meta("e3")}));
        // Page 4 from zero is the fifth page. The import step counts incoming pages from one, so
        // the merge has to convert on the way in for the row to end at "4" again.
        runTask(other.addKnowledge(QStringLiteral("on page 5"), QStringLiteral(""), 1,
                                   NewKnowledge{.metadata = meta("e4"), .sourcePage = QStringLiteral("4"), .sourcePath = QStringLiteral("Books/a.pdf")}));
        runTask(other.addKnowledge(QStringLiteral("drawn"), QStringLiteral(""), 4,
                                   NewKnowledge{.commentHandwriteName = QStringLiteral("drawn.mark"), .metadata = meta("e5")}));
    });
    ASSERT_EQ(bases.size(), 2u);
    // Guards the indexes used next, which rely on the rows coming back in the order they were
    // written: 1 is "into live C" and 2 is "into no base".
    ASSERT_EQ(entries.size(), 5u);
    // Filed under bases the signed-out store never had (its own writes would file them by default).
    entries[1].knowledgeBaseUniqueAttribute = QStringLiteral("C");
    entries[2].knowledgeBaseUniqueAttribute = QStringLiteral("D");
    const MergeCounts counts = runMoving(Utils::importKnowledgesFromDatabase(bases, entries, otherMarks.path()));
    // The renamed base and the revived one both count as imported, and so does the entry whose
    // base exists on neither side.
    EXPECT_EQ(counts.knowledgeBasesImported, 2);
    EXPECT_EQ(counts.knowledgesImported, 5);

    EXPECT_EQ(runTask(repo->getByUniqueAttribute(QStringLiteral("A")))->name, QStringLiteral("copied name"));
    // The same id shows that the base was renamed in place and not replaced by a second one of
    // attribute A.
    EXPECT_EQ(runTask(repo->getByUniqueAttribute(QStringLiteral("A")))->id, here.id);
    EXPECT_EQ(runTask(repo->getByUniqueAttribute(QStringLiteral("B")))->name, QStringLiteral("back again")) << "brought back";
    const struct {
        const char* identifier;
        // C is not among the merged bases but is live here, so e2 keeps it; D is known nowhere, so
        // e3 falls back to the default base.
        const char* base;
    } placed[] = {{"e1", "A"}, {"e2", "C"}, {"e3", ""}};
    for (const auto& row : placed) {
        SCOPED_TRACE(row.identifier);
        EXPECT_EQ(byIdentifier(QString::fromLatin1(row.identifier))->knowledgeBaseUniqueAttribute, QString::fromLatin1(row.base));
    }
    EXPECT_EQ(byIdentifier(QStringLiteral("e4"))->sourcePage, QStringLiteral("4"));
    const db::KnowledgeData drawn = *byIdentifier(QStringLiteral("e5"));
    ASSERT_TRUE(drawn.commentHandwriteName);
    EXPECT_NE(*drawn.commentHandwriteName, QStringLiteral("drawn.mark")) << "the name was taken here";
    // Worked out from the bytes themselves, so it checks both the hash stored in the row and the
    // file that was copied under the new name.
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(drawing, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(drawn.handwriteMD5, md5);
    EXPECT_EQ(runTask(file_util::getMd5(markFolder() + u'/' + *drawn.commentHandwriteName)), md5);
    EXPECT_EQ(drawn.handwriteInnerName.value_or(QString()), QString()) << "for the sync to upload";
    EXPECT_EQ(drawn.lastSyncHandwriteMD5.value_or(QString()), QString());
}

}  // namespace
}  // namespace iw::knowledge_base::test
