/*
 * Pins down what the repository writes, returns and announces, by running its operations on real
 * tables and then reading rows, recorded notices or watched queries. Many tests clear the notices
 * after their preparation, so that only the operation under test is compared. Deleting marks a row
 * and leaves it in the table, which is why several checks read entries after their deletion. Where
 * a result depends on time, the fake clock is moved between writes, since writes at the same
 * instant could not be told apart by their times.
 */
#include "knowledge_store_fixture.h"

#include "knowledge_base/core/exceptions/knowledge_exceptions.h"
#include "knowledge_base/core/utils/string_util.h"

#include "lib_base/translation.h"

#include <chrono>

namespace iw::knowledge_base::test {
namespace {

using namespace std::chrono_literals;
using db::KnowledgeRecordState;
using db::KnowledgeSyncStatus;

TEST_F(KnowledgeStoreTest, AddIntoADeletedBaseFilesTheEntryInTheDefaultBaseAndNoticesItsId) {
    const db::KnowledgeBaseData base = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("B")));
    ASSERT_EQ(runTask(repo->deleteKnowledgeBaseWithItems(base.id)), 1);
    notifier->notices.clear();
    // The attribute passed here belongs to a base that is already deleted. The entry is still
    // accepted, and the empty attribute it ends up with stands for the default base.
    const db::KnowledgeData entry = add(QStringLiteral("abc"), {}, base.uniqueAttribute);
    EXPECT_EQ(entry.knowledgeBaseUniqueAttribute, QString());
    EXPECT_EQ(entry.state, KnowledgeRecordState::added);
    // The digest is built from the base the entry landed in, not from the one asked for.
    EXPECT_EQ(entry.dataMD5, genKnowledgeMd5(QStringLiteral("abc"), QString(), 4));
    EXPECT_EQ(notifier->notices, QStringList{QStringLiteral("entry %1 create").arg(entry.id)});
}

TEST_F(KnowledgeStoreTest, HandwritingOnlyUpdateKeepsTheDigestButMarksTheRowModified) {
    const db::KnowledgeData entry = add(QStringLiteral("abc"));
    notifier->notices.clear();
    // Without this step the modification time could equal the creation time, and the time check
    // below would prove nothing.
    clock.advance(5s);
    ASSERT_EQ(runTask(repo->updateKnowledge(entry.id, {.commentHandwriteName = QStringLiteral("h.mark"), .handwriteMD5 = QStringLiteral("m")})), 1);
    const db::KnowledgeData after = *stored(entry.id);
    // The handwriting fields are no part of the digest, so it stays equal although the row
    // changed. The state and the sync state are what show the change.
    EXPECT_EQ(after.dataMD5, entry.dataMD5);
    EXPECT_EQ(after.commentHandwriteName, QStringLiteral("h.mark"));
    EXPECT_EQ(after.handwriteMD5, QStringLiteral("m"));
    EXPECT_EQ(after.state, KnowledgeRecordState::modified);
    EXPECT_EQ(after.syncState, KnowledgeSyncStatus::unsynced);
    // The stored time has millisecond precision, so the clock's value is cut to the same before
    // comparing.
    EXPECT_EQ(after.lastModifiedTime, std::chrono::floor<std::chrono::milliseconds>(clock.now()));
    // This update sends no notice, unlike adding or deleting an entry.
    EXPECT_TRUE(notifier->notices.isEmpty());
}

TEST_F(KnowledgeStoreTest, MoveDeleteAndTheirNotices) {
    const db::KnowledgeData entry = add(QStringLiteral("abc"));
    notifier->notices.clear();
    const QStringList before = dump(QStringLiteral("knowledge"));
    // The entry is already in the default base, so the move returns 0 and writes nothing.
    // Comparing whole dumps also proves that the modification time was left alone.
    EXPECT_EQ(runTask(repo->moveKnowledge(entry.id, QString())), 0);
    EXPECT_EQ(dump(QStringLiteral("knowledge")), before);
    EXPECT_TRUE(notifier->notices.isEmpty());

    EXPECT_EQ(runTask(repo->deleteKnowledgeById(entry.id)), 1);
    // The row still exists after the first delete, so a second one counts it again, returns 1 and
    // sends a second, identical notice.
    EXPECT_EQ(runTask(repo->deleteKnowledgeById(entry.id)), 1);
    EXPECT_EQ(notifier->notices, QStringList(2, QStringLiteral("entry %1 delete").arg(entry.id)));

    notifier->notices.clear();
    // Only the first id has a row, so the count is 1, yet the notice names both ids as they were
    // passed.
    EXPECT_EQ(runTask(repo->deleteKnowledgeByIds({entry.id, entry.id + 1})), 1);
    EXPECT_EQ(notifier->notices, QStringList{QStringLiteral("entries %1,%2 delete").arg(entry.id).arg(entry.id + 1)});
    notifier->notices.clear();
    // When no id has a row, the count is 0 and the notice is left out altogether.
    EXPECT_EQ(runTask(repo->deleteKnowledgeByIds({entry.id + 5, entry.id + 6})), 0);
    EXPECT_TRUE(notifier->notices.isEmpty());
}

TEST_F(KnowledgeStoreTest, MissingEntryFailsWithItsIdAndTranslatedText) {
    try {
        runTask(repo->updateKnowledge(7, {.content = QStringLiteral("x")}));
        // Without this line the test would pass if nothing were thrown, because the catch block
        // would simply be skipped.
        FAIL() << "no error";
    } catch (const KnowledgeNotFoundException& error) {
        // The exception carries two texts: message() names the id, while toString() gives the
        // translated text without it.
        EXPECT_EQ(error.message(), QStringLiteral("knowledge not exist (ID: 7)"));
        EXPECT_EQ(error.toString(), iw::tr(QStringLiteral("digest_knowledge_not_exist")));
    }
    EXPECT_THROW(runTask(repo->moveKnowledge(7, QStringLiteral("a"))), KnowledgeNotFoundException);
    EXPECT_THROW(runTask(repo->updateKnowledgeLock(7, true)), KnowledgeNotFoundException);
}

TEST_F(KnowledgeStoreTest, ListByIdsKeepsTheRequestedOrderAndRepeats) {
    const db::KnowledgeData one = add(QStringLiteral("one"));
    add(QStringLiteral("two"));
    const db::KnowledgeData three = add(QStringLiteral("three"));
    runTask(repo->deleteKnowledgeById(three.id));
    // The result follows the request, not the table: the deleted entry is returned, and twice
    // because it is asked for twice, while the unknown id 99 is left out without an error.
    const std::vector<db::KnowledgeData> rows = runTask(repo->getKnowledgeListByIds({three.id, one.id, three.id, 99}));
    EXPECT_EQ(contents(rows), (QStringList{"three", "one", "three"}));
    EXPECT_TRUE(runTask(repo->getKnowledgeListByIds({})).empty());
}

TEST_F(KnowledgeStoreTest, BookOrderAndSortedLists) {
    const QString book = QStringLiteral("a.pdf");
    add(QStringLiteral("p5"), {.sourcePage = QStringLiteral("5"), .sourcePath = book}, {}, 1);
    clock.advance(1s);
    add(QStringLiteral("p2 first"), {.sourcePage = QStringLiteral("2"), .sourcePath = book}, {}, 1);
    clock.advance(1s);
    add(QStringLiteral("p2 second"), {.sourcePage = QStringLiteral("2"), .sourcePath = book}, {}, 1);
    // By default pages ascend and, within a page, the newest entry comes first: both entries of
    // page 2, the later one leading, then page 5.
    EXPECT_EQ(contents(runTask(repo->getKnowledgeByBook(book).get())), (QStringList{"p2 second", "p2 first", "p5"}));
    // Order 2 turns only the pages round. Within page 2 the newer entry still leads.
    EXPECT_EQ(contents(runTask(repo->getKnowledgeByBook(book, 2).get())), (QStringList{"p5", "p2 second", "p2 first"}));

    // The first entry is edited last: last modification puts it first, creation time last.
    const std::int64_t firstId = runTask(repo->getKnowledgeByBook(book).get()).back().knowledge.id;
    clock.advance(1s);
    runTask(repo->updateKnowledge(firstId, {.commentStr = QStringLiteral("c")}));
    // All nine pairs give the same list, newest modification first. So 0 and 7 as type behave like
    // 3, and 0 and 5 as order behave like 2.
    for (const std::int64_t sortType : {3, 0, 7})
        for (const std::int64_t sortOrder : {2, 0, 5}) {
            SCOPED_TRACE(QStringLiteral("type %1 order %2").arg(sortType).arg(sortOrder).toStdString());
            EXPECT_EQ(contents(runTask(repo->watchAllKnowledgeList(sortOrder, sortType).get())),
                      (QStringList{"p5", "p2 second", "p2 first"}));
        }
    // Type 2 sorts by creation time and order 1 ascends, so the edit of the oldest entry does not
    // move it.
    EXPECT_EQ(contents(runTask(repo->watchAllKnowledgeList(1, 2).get())), (QStringList{"p5", "p2 first", "p2 second"}));
    // The first argument picks source type 1, which all three entries have; the two 2s sort by
    // creation time, newest first.
    EXPECT_EQ(contents(runTask(repo->getKnowledgeBySourceType(1, 2, 2).get())), (QStringList{"p2 second", "p2 first", "p5"}));
}

TEST_F(KnowledgeStoreTest, RenamedBaseLosesItsDescriptionAndKeepsItsAttribute) {
    const db::KnowledgeBaseData base = runTask(repo->importKnowledgeBase(QStringLiteral("B"), QStringLiteral("about B")));
    EXPECT_EQ(base.description, QStringLiteral("about B"));
    notifier->notices.clear();
    // Passing the id and the attribute makes this an update of the existing base. No description
    // is passed, and the stored one is cleared rather than kept.
    const db::KnowledgeBaseData renamed = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("C"), base.id, base.uniqueAttribute));
    EXPECT_EQ(renamed.name, QStringLiteral("C"));
    EXPECT_EQ(renamed.description, std::nullopt);
    EXPECT_EQ(renamed.uniqueAttribute, base.uniqueAttribute);
    EXPECT_EQ(renamed.state, KnowledgeRecordState::modified);
    // The digest is taken over the new name and the missing description, with the attribute
    // unchanged.
    EXPECT_EQ(renamed.dataMD5, genKnowledgeBaseMd5(base.uniqueAttribute, QStringLiteral("C"), std::nullopt));
    EXPECT_EQ(notifier->notices, QStringList{QStringLiteral("base %1 update").arg(base.id)});
}

TEST_F(KnowledgeStoreTest, DeletingABaseRewritesEveryEntryWithAFreshDigestAndNoticesTheBaseOnly) {
    const db::KnowledgeBaseData base = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("B")));
    const db::KnowledgeData live = add(QStringLiteral("live"), {}, base.uniqueAttribute);
    const db::KnowledgeData gone = add(QStringLiteral("gone"), {}, base.uniqueAttribute);
    runTask(repo->deleteKnowledgeById(gone.id));
    // A digest that no longer matches the fields, so that its rewrite shows.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET data_m_d5 = 'stale' WHERE id = ?1"), {gone.id}));
    notifier->notices.clear();
    // The result is 1 although two entries are rewritten as well; it does not count them.
    EXPECT_EQ(runTask(repo->deleteKnowledgeBaseWithItems(base.id)), 1);
    // The entry deleted earlier is rewritten too: its digest is no longer the stale one. Both
    // digests still use the base's own attribute, so the entries are not moved to the default
    // base.
    for (const db::KnowledgeData& entry : {live, gone}) {
        const db::KnowledgeData after = *stored(entry.id);
        EXPECT_EQ(after.state, KnowledgeRecordState::deleted);
        EXPECT_EQ(after.dataMD5, genKnowledgeMd5(entry.content, base.uniqueAttribute, 4));
    }
    // Neither entry gets a delete notice of its own.
    EXPECT_EQ(notifier->notices, QStringList{QStringLiteral("base %1 delete").arg(base.id)});
    // Deleting a base a second time throws, whereas deleting an entry a second time returns 1
    // again.
    EXPECT_THROW(runTask(repo->deleteKnowledgeBaseWithItems(base.id)), KnowledgeBaseNotFoundException);
}

TEST_F(KnowledgeStoreTest, FailedStatementInsideAddLeavesBothTablesAsTheyWere) {
    // A base and an entry exist beforehand, so that both dumps have rows in which an unwanted
    // change could show.
    runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("B")));
    add(QStringLiteral("kept"));
    notifier->notices.clear();
    const QStringList entries = dump(QStringLiteral("knowledge"));
    const QStringList bases = dump(QStringLiteral("knowledge_base"));
    // Makes the read of an entry by its id fail while an add is running. Whatever the add wrote up
    // to that point has to be undone, and no notice may go out.
    db::NativeConnection::setStatementProbeForTests([](const QString& sql) {
        if (sql.startsWith(QStringLiteral("SELECT * FROM knowledge WHERE id"))) throw std::runtime_error("probe");
    });
    EXPECT_ANY_THROW(add(QStringLiteral("lost")));
    // The probe must go before any use of stored(), whose statement has this same beginning.
    // dump() has no WHERE and would not trip it.
    db::NativeConnection::setStatementProbeForTests({});
    EXPECT_EQ(dump(QStringLiteral("knowledge")), entries);
    EXPECT_EQ(dump(QStringLiteral("knowledge_base")), bases);
    EXPECT_TRUE(notifier->notices.isEmpty());
}

TEST_F(KnowledgeStoreTest, IdentifierLookupMatchesExactly) {
    // The ordered object keeps insertion order, so the author directly follows the identifier:
    // {"unique_identifier":"abc","author":"x"}. The crafted lookup below depends on that order.
    const auto metadataOf = [](const QString& identifier, const QString& more = {}) {
        nlohmann::ordered_json object{{"unique_identifier", identifier.toStdString()}};
        if (!more.isEmpty()) object["author"] = more.toStdString();
        return QString::fromStdString(object.dump());
    };
    // Holds both LIKE wildcards, plus a quote and a backslash, which JSON stores in escaped form.
    const QString odd = QStringLiteral("a%b_c\"d\\e");
    add(QStringLiteral("odd"), {.metadata = metadataOf(odd)});
    // Differs from the odd identifier only where that one has % and _, so a lookup that took them
    // as wildcards would find this entry as well.
    add(QStringLiteral("near"), {.metadata = metadataOf(QStringLiteral("aXbYc\"d\\e"))});
    add(QStringLiteral("abc"), {.metadata = metadataOf(QStringLiteral("abc"), QStringLiteral("x"))});
    add(QStringLiteral("older twin"), {.metadata = metadataOf(QStringLiteral("twin"))});
    clock.advance(1s);
    add(QStringLiteral("newer twin"), {.metadata = metadataOf(QStringLiteral("twin"))});

    EXPECT_EQ(runTask(repo->getKnowledgeByUniqueId(odd))->content, QStringLiteral("odd"));
    // Put unescaped into a search of the JSON text, this value would run on into the author field
    // and find the third entry. As an identifier it belongs to no entry.
    EXPECT_EQ(runTask(repo->getKnowledgeByUniqueId(QStringLiteral("abc\",\"author\":\"x"))), std::nullopt);
    // When two entries share an identifier, the one added later is returned.
    EXPECT_EQ(runTask(repo->getKnowledgeByUniqueId(QStringLiteral("twin")))->content, QStringLiteral("newer twin"));
}

TEST_F(KnowledgeStoreTest, SearchKeepsTheKeysOwnWildcardsAndBindsIt) {
    add(QStringLiteral("abc"));
    add(QStringLiteral("xyz"));
    add(QStringLiteral("it's"));
    // The underscore acts as a wildcard for one character, so a_c finds abc. The identifier
    // lookup, by contrast, takes it literally.
    EXPECT_EQ(contents(runTask(repo->searchKnowledgeList(QStringLiteral("a_c")).get())), QStringList{"abc"});
    // The quote reaches the query as a bound value; joined into the SQL text it would end the
    // literal early.
    EXPECT_EQ(contents(runTask(repo->searchKnowledgeList(QStringLiteral("'")).get())), QStringList{"it's"});
}

TEST_F(KnowledgeStoreTest, WatchedCountsPathsAndTypesFollowWrites) {
    const db::KnowledgeBaseData base = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("B")));
    std::vector<std::int64_t> counts;
    const auto countWatch = repo->getKnowledgeBasesWithCounts().watch(
        [&](const std::vector<KnowledgeBaseWithCount>& bases) { counts.push_back(bases.at(0).count); });
    SourcePaths paths;
    const auto pathWatch = repo->getSourcePath().watch([&](const SourcePaths& value) { paths = value; });
    SourceTypeCounts types;
    const auto typeWatch = repo->getSourceTypeCount().watch([&](const SourceTypeCounts& value) { types = value; });
    // Lets the watchers receive their first values before any write, so that the first count is
    // surely the 0 of an empty base.
    settle();
    add(QStringLiteral("a"), {.sourcePath = QStringLiteral("old.pdf")}, base.uniqueAttribute, 1);
    clock.advance(1s);
    const db::KnowledgeData newer = add(QStringLiteral("b"), {.sourcePath = QStringLiteral("new.pdf")}, {}, 1);
    clock.advance(1s);
    add(QStringLiteral("c"), {.sourcePath = QStringLiteral("old.pdf")}, {}, 2);
    settle();
    EXPECT_EQ(counts.front(), 0);
    EXPECT_EQ(counts.back(), 1);
    // Paths are grouped by source type, and within a type the one used most recently comes first:
    // new.pdf was added a second after old.pdf.
    EXPECT_EQ(paths[1], (QStringList{"new.pdf", "old.pdf"}));
    EXPECT_EQ(paths[2], QStringList{"old.pdf"});
    EXPECT_EQ(types, (SourceTypeCounts{{1, 2}, {2, 1}}));
    runTask(repo->deleteKnowledgeById(newer.id));
    settle();
    // Marking the entry deleted is enough to take it out of both the counts and the paths,
    // although its row remains.
    EXPECT_EQ(types, (SourceTypeCounts{{1, 1}, {2, 1}}));
    EXPECT_EQ(paths[1], QStringList{"old.pdf"});
}

TEST_F(KnowledgeStoreTest, PathUpdateDigestsTheOldPathAndSkipsDeletedEntries) {
    const QString from = QStringLiteral("Document/a.pdf");
    const db::KnowledgeData first = add(QStringLiteral("one"), {.sourcePath = from}, {}, 1);
    const db::KnowledgeData second = add(QStringLiteral("two"), {.sourcePath = from}, {}, 1);
    const db::KnowledgeData gone = add(QStringLiteral("gone"), {.sourcePath = from}, {}, 1);
    runTask(repo->deleteKnowledgeById(gone.id));
    notifier->notices.clear();
    // The result is 0 even though two entries get the new path, so it cannot serve as a count of
    // changed rows.
    EXPECT_EQ(runTask(repo->updateKnowledgePath(from, QStringLiteral("Document/b.pdf"))), 0);
    for (const db::KnowledgeData& entry : {first, second}) {
        const db::KnowledgeData after = *stored(entry.id);
        EXPECT_EQ(after.sourcePath, QStringLiteral("Document/b.pdf"));
        // The expected digest is built with the old path, while the row already holds the new one.
        EXPECT_EQ(after.dataMD5, genKnowledgeMd5(entry.content, QString(), 1, from));
        // The path change leaves the state at added, unlike updateKnowledge, which sets it to
        // modified.
        EXPECT_EQ(after.state, KnowledgeRecordState::added);
    }
    EXPECT_EQ(stored(gone.id)->sourcePath, from);
    // One notice for each of the two live entries; the deleted one adds none.
    EXPECT_EQ(notifier->notices.size(), 2);
}

}  // namespace
}  // namespace iw::knowledge_base::test
