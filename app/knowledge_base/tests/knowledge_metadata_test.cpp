/*
 * Checks how an entry's page, identifier and note type are read from its metadata and source path,
 * and where its handwriting file belongs. The first test needs no services: its tables build
 * entries in memory and compare the answers. The second runs on a fixture with an AuthService,
 * because the mark folder depends on the user stored there, and it changes that user midway to see
 * the path follow.
 */
#include "knowledge_base/generated/json/summary_records.h"
#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "core/app_paths.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::knowledge_base::test {
namespace {

using iw::test::runTask;

// Leaves every other field at its default, so a row's result depends on these three alone.
db::KnowledgeData entryOf(std::int64_t sourceType, std::optional<QString> metadata, std::optional<QString> sourcePage = std::nullopt) {
    db::KnowledgeData entry;
    entry.sourceType = sourceType;
    entry.metadata = std::move(metadata);
    entry.sourcePage = std::move(sourcePage);
    return entry;
}

TEST(KnowledgeMetadata, PagesIdentifiersAndNoteFiles) {
    // The location list is JSON text inside a JSON string, hence the double escaping; the table
    // below shows that a real array in its place yields no page.
    const QString location7 = QStringLiteral("{\"document_location_data\":\"[{\\\"chapter\\\":0,\\\"page\\\":7,\\\"startPosition\\\":1,\\\"endPosition\\\":9}]\"}");
    // Pages come out counted from zero: note_page counts from one, so 5 gives 4, while a
    // document's location is already zero-based and 7 stays 7. A source page wins over the
    // location, yet without metadata even a source page of "3" gives nothing.
    const struct {
        const char* name;
        db::KnowledgeData entry;
        std::optional<std::int64_t> page;
    } pages[] = {
        {"note page as text", entryOf(2, QStringLiteral("{\"note_page\":\"5\"}")), 4},
        {"note page as a number", entryOf(2, QStringLiteral("{\"note_page\":5}")), 4},
        {"note page of letters", entryOf(2, QStringLiteral("{\"note_page\":\"five\"}")), std::nullopt},
        {"document location", entryOf(1, location7), 7},
        {"document source page first", entryOf(1, location7, QStringLiteral("3")), 3},
        {"location as an array", entryOf(1, QStringLiteral("{\"document_location_data\":[{\"page\":7}]}")), std::nullopt},
        {"web page entry", entryOf(5, QStringLiteral("{}")), std::nullopt},
        {"no metadata", entryOf(1, std::nullopt, QStringLiteral("3")), std::nullopt},
    };
    for (const auto& row : pages) EXPECT_EQ(KnowledgeExtension::parsePage(row.entry), row.page) << row.name;

    // The local row and the server record read their identifier by one rule.
    const struct {
        // Only a string under that key of an object counts. An array holding the word, a number,
        // broken JSON and missing metadata all give no identifier, and none of them may throw.
        std::optional<QString> metadata;
        std::optional<QString> identifier;
    } identifiers[] = {
        {QStringLiteral("[\"unique_identifier\"]"), std::nullopt},
        {QStringLiteral("{\"unique_identifier\":5}"), std::nullopt},
        {QStringLiteral("not json"), std::nullopt},
        {std::nullopt, std::nullopt},
        {QStringLiteral("{\"unique_identifier\":\"u\"}"), QStringLiteral("u")},
    };
    for (const auto& row : identifiers) {
        SummaryEntity server;
        server.metadata = row.metadata;
        EXPECT_EQ(KnowledgeExtension::identifier(entryOf(1, row.metadata)), row.identifier) << row.metadata.value_or("none").toStdString();
        EXPECT_EQ(SummaryEntityMetaExtension::identifier(server), row.identifier) << row.metadata.value_or("none").toStdString();
    }
    // Unreadable metadata becomes an empty object, so callers can look up keys without checking
    // first.
    EXPECT_EQ(KnowledgeExtension::metaMap(entryOf(1, QStringLiteral("oops"))), nlohmann::ordered_json::object());
    EXPECT_EQ(KnowledgeExtension::metaMap(entryOf(1, QStringLiteral("{\"b\":1}"))).dump(), "{\"b\":1}");

    // Only the last extension decides, in either letter case, and it needs a name in front of it:
    // ".note" alone is no note file.
    const struct {
        const char* path;
        bool note;
    } notes[] = {{"a.NOTE", true}, {"d/x.note", true}, {".note", false}, {"a.note.pdf", false}};
    for (const auto& row : notes) {
        db::KnowledgeData entry;
        entry.sourcePath = QString::fromLatin1(row.path);
        EXPECT_EQ(KnowledgeExtension::isNote(entry), row.note) << row.path;
    }
    EXPECT_FALSE(KnowledgeExtension::isNote(db::KnowledgeData{}));
}

// Registers an AuthService over a temporary folder with no user in it, so paths start out under
// "default".
class MarkFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(stores.path()));
        runTask(auth->init());
        // The test asserts that refused names create no folder, which only means something if none
        // is there at the start.
        QDir(applicationSupportDir() + QStringLiteral("/default")).removeRecursively();
    }
    void TearDown() override {
        // The test writes a user into the box, so that save has to finish before the stores are
        // forgotten and their folder goes.
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
    }
    QTemporaryDir stores;
    std::shared_ptr<AuthService> auth;
    QStringList console;
};

TEST_F(MarkFolderTest, OnlyPlainNamesLandInTheUsersMarkFolder) {
    const QString folder = applicationSupportDir() + QStringLiteral("/default/.mark_file");
    const auto print = [this](const QString& line) { console << line; };
    // Refused are the empty name, names whose last part is "." or "..", with the backslash
    // counting as a separator as well, and one of 256 characters.
    for (const QString& refused : {QString(), QStringLiteral("."), QStringLiteral("a/.."), QStringLiteral("x\\.."), QString(256, u'n')}) {
        EXPECT_EQ(file_util::createKnowledgeMarkTempFile(refused, print), std::nullopt) << refused.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing is created for " << refused.toStdString();
    }
    // Only the last part of the name is used, so "d/abc.mark" lands directly in the folder, which
    // this first accepted call creates.
    EXPECT_EQ(file_util::createKnowledgeMarkTempFile(QStringLiteral("d/abc.mark"), print), folder + QStringLiteral("/abc.mark"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(console.last(), QStringLiteral("createKnowledgeMarkTempFile d/abc.mark"));

    db::KnowledgeData entry;
    EXPECT_EQ(runTask(KnowledgeExtension::markFilePath(entry)), std::nullopt);
    // Paths with backslashes are cut down to their last part too, whatever the platform's own
    // separator.
    entry.commentHandwriteName = QStringLiteral("x\\h.mark");
    EXPECT_EQ(runTask(KnowledgeExtension::markFilePath(entry)), folder + QStringLiteral("/h.mark"));

    // After a change of user the next call gives the new user's folder.
    auth->userBox().write(QStringLiteral("user"), StoreJson{{"userId", 77}});
    EXPECT_EQ(runTask(KnowledgeExtension::markFilePath(entry)), applicationSupportDir() + QStringLiteral("/77/.mark_file/h.mark"));
    // SetUp clears only the "default" folder, so this user's folder is removed here.
    QDir(applicationSupportDir() + QStringLiteral("/77")).removeRecursively();
}

}  // namespace
}  // namespace iw::knowledge_base::test
