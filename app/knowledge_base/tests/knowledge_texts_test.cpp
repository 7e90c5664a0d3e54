/*
 * Checks the knowledge module's small text rules and the sort preferences by comparing exact
 * results. Most cases call a function once and compare its result with a literal, a locally
 * computed digest or the same translation lookup, so they hold in whichever language is loaded.
 * The sort preferences test instead keeps state: it registers its own settings service, then
 * writes values and counts what each listener receives. That service sits in a process-wide
 * registry, so the test removes it at the end.
 */
#include "knowledge_store_fixture.h"

#include "knowledge_base/core/exceptions/knowledge_exceptions.h"
#include "knowledge_base/core/services/sort_preferences_service.h"
#include "knowledge_base/core/utils/file_utils.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "http_client/http_error.h"
#include "lib_base/settings_service.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

namespace iw::knowledge_base::test {
namespace {

// Gives lowercase hex, so each expected digest below spells out the exact joined input text.
QString md5(const char* text) { return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex()); }

TEST(KnowledgeTexts, DigestsCountsLengthsAndNames) {
    // The input is the parts joined without a separator: "abc" and 4 give "abc4", and the null
    // second argument adds nothing. The optional path goes last, after the number.
    EXPECT_EQ(genKnowledgeMd5(QStringLiteral("abc"), QString(), 4), md5("abc4"));
    EXPECT_EQ(genKnowledgeMd5(QStringLiteral("x"), QString(), 1, QStringLiteral("a/b.pdf")), md5("x1a/b.pdf"));
    EXPECT_EQ(genKnowledgeBaseMd5(QStringLiteral("u"), QStringLiteral("n"), std::nullopt), md5("un"));

    const struct {
        std::int64_t count;
        const char* text;
    } counts[] = {{999999, "999999"}, {1000000, "999999+"}, {0, "0"}, {-5, "-5"}};
    // 999999 is the largest count written in full; one more becomes "999999+". Zero and negative
    // counts pass through unchanged.
    for (const auto& row : counts) EXPECT_EQ(NumFormetExtensions::maxLimit(row.count), QString::fromLatin1(row.text));

    // The size follows UTF-16 units: one for the letter and two for the emoji's surrogate pair.
    // UTF-8 would give 5.
    EXPECT_EQ(FixAutoLines::getBytes(QStringLiteral("a😀")).size(), 3);

    db::KnowledgeBaseData base;
    base.name = QStringLiteral("R");
    // Ids 0 and -1 take a translated label even though a name is stored; an ordinary id such as 5
    // shows the stored name.
    base.id = 0;
    EXPECT_EQ(KnowledgeBaseExtension::trName(base), iw::tr(QStringLiteral("digest_knowledge_base_default_name")));
    base.id = -1;
    EXPECT_EQ(KnowledgeBaseExtension::trName(base), iw::tr(QStringLiteral("digest_knowledge_base_all")));
    base.id = 5;
    EXPECT_EQ(KnowledgeBaseExtension::trName(base), QStringLiteral("R"));
}

TEST(KnowledgeTexts, BaseNameRule) {
    const struct {
        const char* name;
        bool allowed;
    } rows[] = {{".a", false}, {"a.b", true}, {"a?b", false}, {"a/b", false}, {"a|b", false}, {"", true}};
    // A dot is refused at the start but accepted inside, and the empty name passes this check.
    for (const auto& row : rows) EXPECT_EQ(file_utils::checkFileName(QString::fromUtf8(row.name)), row.allowed) << row.name;
}

TEST(KnowledgeTexts, ErrorHelpTable) {
    const QString failed = iw::tr(QStringLiteral("file_explorer_sync_failed_suffix"));
    const QString net = iw::tr(QStringLiteral("file_explorer_sync_net_error"));
    // The generic parameter keeps each error's concrete type, which make_exception_ptr needs to
    // store it unsliced.
    const auto text = [](auto error) { return errorHelp(std::make_exception_ptr(error)); };
    EXPECT_EQ(text(KnowledgeNotFoundException(7)), iw::tr(QStringLiteral("digest_knowledge_not_exist")));
    EXPECT_EQ(text(KnowledgeBaseNotFoundException()), iw::tr(QStringLiteral("digest_knowledge_base_not_exist")));
    EXPECT_EQ(text(MarkDownloadException()), iw::trArgs(QStringLiteral("file_explorer_download_fail"), {QString()}));
    EXPECT_EQ(text(http::HttpError(http::HttpErrorKind::connectionError, {}, QStringLiteral("refused"))), net);
    EXPECT_EQ(text(http::HttpError(http::HttpErrorKind::badResponse, {}, QStringLiteral("500"))), net);
    // A cancelled request is an HttpError too, yet it gets the general failure text instead of the
    // network one.
    EXPECT_EQ(text(http::HttpError(http::HttpErrorKind::cancel, {}, QStringLiteral("cancelled"))), failed);
    // The expected text is built with strerror at run time because the system's wording varies by
    // platform and locale.
    EXPECT_EQ(text(FileSystemError(FsOp::write, QStringLiteral("/x"), EACCES)), u' ' + QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(text(FileSystemError(FsOp::read, QStringLiteral("/x"), ENOENT)), iw::tr(QStringLiteral("file_explorer_download_file_not_exists")));
    EXPECT_EQ(text(std::runtime_error("other")), failed);
    // Something thrown that is not a std::exception must still yield a text.
    EXPECT_EQ(errorHelp(std::make_exception_ptr(42)), failed);
}

TEST(KnowledgeTexts, MetadataKeysKeepTheirPlace) {
    using knowledge_extension::setMetaInfo;
    EXPECT_EQ(setMetaInfo("v", QStringLiteral("k"), std::nullopt), QStringLiteral("{\"k\":\"v\"}"));
    EXPECT_EQ(setMetaInfo("v", QStringLiteral("k"), QStringLiteral("not json")), QStringLiteral("{\"k\":\"v\"}"));
    // The replaced key stays behind "b". Sorted keys would put "author" first, so this fails if
    // the order of insertion is lost.
    EXPECT_EQ(setMetaInfo("y", QStringLiteral("author"), QStringLiteral("{\"b\":1,\"author\":\"x\"}")),
              QStringLiteral("{\"b\":1,\"author\":\"y\"}"));
    EXPECT_EQ(knowledge_extension::getMetaFromString(QStringLiteral("{}")), std::nullopt);
    // The location is a string that itself holds JSON, so it is parsed a second time to reach page
    // 3. The same array stored directly is a format error, not an absent value.
    EXPECT_EQ(knowledge_extension::getMetaFromString(QStringLiteral("{\"document_location_data\":\"[{\\\"page\\\":3}]\"}")), 3);
    EXPECT_THROW(knowledge_extension::getMetaFromString(QStringLiteral("{\"document_location_data\":[{\"page\":3}]}")),
                 MetadataFormatError);
}

class UniqueAttributeTest : public KnowledgeStoreTest {};

TEST_F(UniqueAttributeTest, TwoInOneMillisecondDiffer) {
    // Two calls in a row can read the same time, so time alone cannot keep the results apart.
    const QString first = generateUniqueAttribute();
    const QString second = generateUniqueAttribute();
    EXPECT_NE(first, second);
    for (const QString& attribute : {first, second})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(attribute).hasMatch()) << attribute.toStdString();
}

TEST(SortPreferences, DefaultsWritesAndListeners) {
    // A fresh folder holds no saved preferences, so the first reads return the defaults 3, 2 and
    // 1.
    QTemporaryDir folder;
    auto settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
    runTask(settings->init());
    const SortPreferencesService& prefs = SortPreferencesService::instance();
    EXPECT_EQ(prefs.getSortType(), 3);
    EXPECT_EQ(prefs.getSortOrder(), 2);
    EXPECT_EQ(prefs.getPageSortOrder(), 1);

    // The listeners write to these lists by reference, so each must be removed before the lists go
    // out of scope.
    QList<std::optional<std::int64_t>> orders, types, pages;
    auto removeOrder = prefs.listenSortOrder([&](std::optional<std::int64_t> value) { orders << value; });
    auto removeType = prefs.listenSortType([&](std::optional<std::int64_t> value) { types << value; });
    auto removePage = prefs.listenPageSortOrder([&](std::optional<std::int64_t> value) { pages << value; });
    prefs.setSortOrder(1);
    EXPECT_EQ(orders, (QList<std::optional<std::int64_t>>{1}));
    EXPECT_TRUE(types.isEmpty());
    EXPECT_TRUE(pages.isEmpty());
    removeOrder();
    // With its listener gone, this write must leave the list at one entry.
    prefs.setSortOrder(2);
    EXPECT_EQ(orders.size(), 1);
    // Zero is a real value: it must read back as 0 and not fall back to the default 3.
    prefs.setSortType(0);
    EXPECT_EQ(prefs.getSortType(), 0);
    removeType();
    removePage();
    DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
}

}  // namespace
}  // namespace iw::knowledge_base::test
