// The handwriting cache against the fake cloud and a real app database: what a screen's request
// for an entry's file costs, the index it records, conflict copies and the tidy-up after a sync.

#include "handwriting_cloud_fixture.h"

#include "knowledge_base/core/exceptions/knowledge_exceptions.h"
#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/knowledge_cache_manager.h"

#include <QDir>
#include <QFile>

namespace iw::knowledge_base::test {
namespace {

// The entry under test lives half in memory: its service id is in the database, but its file name
// and digest are set only on the member. A test that needs the name in the table has to write it
// there itself.
class HandwritingCacheTest : public HandwritingCloudTest {
protected:
    void SetUp() override {
        HandwritingCloudTest::SetUp();
        runTask(manager._initStorage());
        entry = add(QStringLiteral("entry"));
        // 7 is the id of the summary the base fixture put into the cloud. The row is read again
        // afterwards so that the member carries the id too.
        runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET service_id = 7 WHERE id = ?1"), {entry.id}));
        entry = *stored(entry.id);
        entry.commentHandwriteName = QStringLiteral("c.mark");
        entry.handwriteMD5 = md5;
    }
    QString path() const { return markFolder() + QStringLiteral("/c.mark"); }
    // Replaces the content of a file that is already there. The ASSERT leaves only this helper,
    // not the calling test.
    void writeFile(const QString& name, const QByteArray& content = "local") const {
        QDir().mkpath(markFolder());
        QFile file(markFolder() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Adds one for each recorded path with the prefix, so "/api/" counts the calls to the cloud's
    // interface without the downloads from "/download/".
    std::size_t countOf(const char* pathPrefix) const {
        std::size_t count = 0;
        for (const iw::test::RecordedRequest& request : cloud.requests()) count += request.path.starts_with(pathPrefix);
        return count;
    }
    // Reads the index from the store, not from the manager's memory, so a test sees what was
    // really recorded. The value is a string of JSON text; without one the result is a null Json,
    // on which at() throws and fails the test.
    Json storedIndex() const {
        const StoreJson value = runTask(KeyValueStore::open(QStringLiteral("cache"), applicationSupportDir(), std::nullopt))->read(QStringLiteral("knowledge_cache_info"));
        return value.is_string() ? Json::parse(value.get<std::string>(), nullptr, false) : Json();
    }

    KnowledgeCacheManager manager;
    db::KnowledgeData entry;
};

// Four requests for the same path in a row: file missing, file matching, file changed, and an
// entry with no digest to compare. The request counts are totals over the whole test, so the
// second fetch shows as 2.
TEST_F(HandwritingCacheTest, AFileIsFetchedOnlyWhenMissingOrChangedAndRecorded) {
    EXPECT_EQ(runTask(manager.getCacheFile(entry, path())), path());
    EXPECT_EQ(countOf("/api/file/query/summary/id"), 1u);
    EXPECT_EQ(countOf("/download/"), 1u);
    EXPECT_EQ(runTask(file_util::getMd5(path())), md5);
    // The index is keyed by the bare file name; the full path is a field of the record.
    const Json recorded = storedIndex().at("c.mark");
    EXPECT_EQ(recorded.at("filePath"), path().toStdString());
    EXPECT_EQ(recorded.at("size"), bytes.size());
    EXPECT_TRUE(recorded.at("lastAccess").is_number_integer());
    EXPECT_EQ(recorded.at("md5"), md5.toStdString());
    // Order counts as well as content: sorted keys would give filePath, lastAccess, md5, size, so
    // the record has to keep the order in which it was filled.
    EXPECT_EQ(std::vector<std::string>({"filePath", "size", "lastAccess", "md5"}),
              [&] { std::vector<std::string> keys; for (const auto& [key, value] : recorded.items()) keys.push_back(key); return keys; }());

    const std::size_t requests = cloud.requests().size();
    EXPECT_EQ(runTask(manager.getCacheFile(entry, path())), path());
    EXPECT_EQ(cloud.requests().size(), requests) << "a matching file costs no request";

    // The file is present but its digest no longer matches the entry's, which has to lead to a new
    // download over it.
    writeFile(QStringLiteral("c.mark"), "another drawing");
    EXPECT_EQ(runTask(manager.getCacheFile(entry, path())), path());
    EXPECT_EQ(countOf("/download/"), 2u);
    EXPECT_EQ(runTask(file_util::getMd5(path())), md5);

    // An entry without a digest takes a present file as it is.
    writeFile(QStringLiteral("c.mark"), "unchecked");
    db::KnowledgeData undigested = entry;
    undigested.handwriteMD5.reset();
    const std::size_t before = cloud.requests().size();
    EXPECT_EQ(runTask(manager.getCacheFile(undigested, path())), path());
    EXPECT_EQ(cloud.requests().size(), before);
    // The missing digest is recorded as an empty string, so the record keeps its four keys.
    EXPECT_EQ(storedIndex().at("c.mark").at("md5"), "");
}

TEST_F(HandwritingCacheTest, FailedFetchesAndAnUnreadableIndex) {
    db::KnowledgeData neverUploaded = entry;
    // Without a service id there is nothing to ask the cloud for, so the call has to end before
    // its first request.
    neverUploaded.serviceId.reset();
    EXPECT_THROW(runTask(manager.getCacheFile(neverUploaded, path())), MissingRecordValueError);
    EXPECT_EQ(countOf("/api/"), 0u);

    cloud.withModel([](CloudModel& model) { model.download.missing = true; });
    EXPECT_THROW(runTask(manager.getCacheFile(entry, path())), MarkDownloadException);
    // A failed fetch must leave nothing at the target path, or an entry without a digest would
    // take it as its file.
    EXPECT_FALSE(QFile::exists(path()));

    auto store = runTask(KeyValueStore::open(QStringLiteral("cache"), applicationSupportDir(), std::nullopt));
    // The save is waited for, so that the next manager is sure to read the broken text.
    runTask(store->write(QStringLiteral("knowledge_cache_info"), "not json").wait());
    // A new manager is needed because the member loaded its index in SetUp(), before the text was
    // broken.
    KnowledgeCacheManager reloaded;
    runTask(reloaded._initStorage());
    // An index that cannot be parsed counts as empty; start-up does not fail on it.
    EXPECT_TRUE(reloaded.cacheInfo().empty());
    cloud.withModel([](CloudModel& model) { model.download.missing = false; });
    runTask(reloaded.getCacheFile(entry, path()));
    EXPECT_TRUE(storedIndex().contains("c.mark")) << "the next save replaces it";
}

TEST_F(HandwritingCacheTest, ConflictCopiesAndTheTidyUp) {
    // The folder's name has the form of a conflict copy, so a search by name alone would return
    // it.
    QDir().mkpath(markFolder() + QStringLiteral("/c.mark_CONFLICT_dir"));
    EXPECT_EQ(runTask(manager.checkConflictCacheFile(entry)), std::nullopt) << "a subfolder is never the copy";
    writeFile(QStringLiteral("c.mark_CONFLICT_1"));
    EXPECT_EQ(runTask(manager.checkConflictCacheFile(entry)), markFolder() + QStringLiteral("/c.mark_CONFLICT_1"));
    db::KnowledgeData unnamed = entry;
    unnamed.commentHandwriteName.reset();
    // The copy from above is still on disk, so the empty result comes from the missing name.
    EXPECT_EQ(runTask(manager.checkConflictCacheFile(unnamed)), std::nullopt);

    // clearAllCache() is given no entry. The name has to be in the table for c.mark and its copies
    // to be kept.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET comment_handwrite_name = 'c.mark' WHERE id = ?1"), {entry.id}));
    QDir(markFolder() + QStringLiteral("/c.mark_CONFLICT_dir")).removeRecursively();
    // With the copy _CONFLICT_1 from above there are five files. The three built on the row's name
    // stay; orphan.mark has no row, and c.mark_conflict goes because the marker is matched with
    // its case.
    for (const char* name : {"c.mark", "c.mark_CONFLICT_2", "c.mark_conflict", "orphan.mark"}) writeFile(QString::fromLatin1(name));
    runTask(manager.clearAllCache());
    QStringList left = QDir(markFolder()).entryList(QDir::Files);
    // Sorted so that the comparison does not depend on the order in which the folder is listed.
    left.sort();
    EXPECT_EQ(left, (QStringList{"c.mark", "c.mark_CONFLICT_1", "c.mark_CONFLICT_2"}));
}

}  // namespace
}  // namespace iw::knowledge_base::test
