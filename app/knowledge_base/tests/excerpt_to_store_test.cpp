// A PDF selection made into an excerpt through the named callbacks, over the real store, and
// marked on its page from what the store gives back.

#include "knowledge_store_fixture.h"

#include "knowledge_base/core/utils/utils.h"

#include "document/doc/pdf/digest_marks.h"
#include "document/doc/pdf/pdf_logic.h"
#include "document/doc/utils/utils.h"
#include "lib_base/auth_service.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/settings_service.h"
#include "native_library/thread_library.h"
#include "pdf_engine_binding/pdf_walks.h"
#include "pdf_fixture/pdf_builder.h"
#include "reader_test_seams.h"
#include "shared_prefs/shared_preferences.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace iw::knowledge_base::test {
namespace {

// Builds a two-page PDF in a temporary sync folder, selects text on its second page and follows
// the selection into the database and back onto the page. The reader reaches the store only
// through two named callbacks, one that creates an entry and one that lists the entries of a book.
// Those callbacks, the services, the window size and the preferences file are global to the
// process, so the teardown has to put each back before the fixture goes away.
class ExcerptToStoreTest : public KnowledgeStoreTest {
protected:
    void SetUp() override {
        KnowledgeStoreTest::SetUp();
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        auto& registry = DependencyRegistry::instance();
        auth = registry.put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        settings = registry.put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        // The PDF lies below this root, so its path is stored relative to it: Sync/Document/a.pdf
        // under the temporary folder becomes Document/a.pdf.
        settings->setRootPath(syncRoot);
        // The folder has to exist before the PDF is written into it.
        QDir().mkpath(syncRoot + QStringLiteral("/Document"));
        prefs::useSharedPreferencesFile(folder.path() + QStringLiteral("/prefs.json"));
        // A fixed size keeps the page layout, and with it the marks, independent of the screen the
        // test runs on.
        document::utils::setWindowSizeSource([] { return QSizeF(1200, 1200); });
        iw::test::PdfBuilder pdf;
        // The cover makes the tested page index 1, so an index wrongly left at 0 would show up.
        pdf.page(612, 792).textLine(72, 700, 14, "Cover");
        pdf.page(612, 792).textLine(72, 700, 14, "Alpha beta gamma").textLine(72, 680, 14, "delta epsilon");
        pdf.write(path.toStdString());
        auto& factory = FileOpenServiceFactory::instance();
        factory.registerCallback(QStringLiteral("createKnowledge"), [this](QVariant argument) -> QCoro::Task<QVariant> {
            const QVariantMap map = argument.toMap();
            QCoro::Task<std::optional<db::KnowledgeData>> creating = utils::createKnowledgeFromDocument(
                map.value(QStringLiteral("content")).toString(), map.value(QStringLiteral("path")).toString(),
                map.value(QStringLiteral("meta")).toString(), *repo);
            const std::optional<db::KnowledgeData> entry = co_await std::move(creating);
            // A failed creation comes back as an invalid variant, which the caller can tell from
            // an entry.
            co_return entry ? QVariant::fromValue(*entry) : QVariant();
        });
        factory.registerCallback(QStringLiteral("getKnowledgeByPath"), [this](QVariant sourcePath) -> QCoro::Task<QVariant> {
            QCoro::Task<KnowledgeList> reading = repo->getKnowledgeByBook(sourcePath.toString()).get();
            QVariantList entries;
            // Only the entries are passed on; their tags are dropped.
            for (const KnowledgeWithTags& entry : co_await std::move(reading)) entries << QVariant::fromValue(entry.knowledge);
            co_return entries;
        });
    }
    void TearDown() override {
        auto& factory = FileOpenServiceFactory::instance();
        // The callbacks set up above hold a pointer to this fixture, and the factory outlives it,
        // so they are replaced by ones that capture nothing.
        factory.registerCallback(QStringLiteral("createKnowledge"), [](QVariant) { return QVariant(); });
        factory.registerCallback(QStringLiteral("getKnowledgeByPath"), [](QVariant) { return QVariant(QVariantList{}); });
        // A test that stopped early may have left no reader. An open one is closed while the
        // services and settings it works with are still in place.
        if (logic) {
            logic->onClose();
            logic.reset();
        }
        document::utils::setWindowSizeSource({});
        prefs::useSharedPreferencesFile({});
        auto& registry = DependencyRegistry::instance();
        // Both pending saves must finish before the services are removed and the temporary folder
        // they write to is cleaned up.
        runTask(auth->userBox().lastSave().wait());
        runTask(settings->settingsBox().lastSave().wait());
        registry.remove<SettingsService>({}, RemoveMode::force);
        registry.remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        setNativeLibraryFolder({});
        KnowledgeStoreTest::TearDown();
    }
    // Returns the box between the upper left and lower right corners of the character, counted
    // from 0 over the whole page. An index past the end gives an empty rectangle at the origin.
    QRectF charBox(fz_stext_page* text, int index) const {
        QRectF found;
        pdf_engine::forEachCharacter(pdf_engine::StextPageView(text), [&](int i, pdf_engine::StextLineView, pdf_engine::StextCharView ch) {
            if (i == index) found = QRectF(QPointF(ch.quad().ul().x(), ch.quad().ul().y()), QPointF(ch.quad().lr().x(), ch.quad().lr().y()));
        });
        return found;
    }

    QString syncRoot = folder.path() + QStringLiteral("/Sync");
    // Built from the member above, which in turn needs the base class's folder, so the order of
    // declaration matters.
    QString path = syncRoot + QStringLiteral("/Document/a.pdf");
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<document::DigestMarks> marks = std::make_shared<document::DigestMarks>();
    std::unique_ptr<document::PDFLogic> logic;
};

TEST_F(ExcerptToStoreTest, SelectionBecomesAStoredExcerptMarkedOnItsPage) {
    logic = std::make_unique<document::PDFLogic>(document::test::testSeams({.excerptMarks = marks}));
    logic->onInit();
    logic->setPath(path);
    // Set before loading, so that the reader opens on the second page, as the check below
    // confirms.
    logic->setLastPageCache(1);
    runTask(logic->loadPdf());
    ASSERT_EQ(logic->currentPage(), 1);
    ASSERT_EQ(logic->queryPath(), QStringLiteral("Document/a.pdf"));

    fz_page* page = logic->provider().getPage(1);
    fz_stext_page* text = logic->provider().getStextPage(page);
    const QPointF from = charBox(text, 6).center();                                               // "b" of beta
    // Counting from 0, "Alpha beta gamma" takes 0 to 15 and "delta" 16 to 20, so 20 is its last
    // letter. The extra 0.5 puts the point just past its right edge, so that the letter is
    // included.
    const QPointF to(charBox(text, 20).right() + 0.5, charBox(text, 20).center().y());           // after "delta"
    // The boxes were copied out above, so the text can be released here, before the page it came
    // from.
    logic->provider().releaseStextPage(text);
    logic->provider().releasePage(page);
    // The selection crosses a line end, which must come out as a single space.
    ASSERT_EQ(marks->loadSelectText(*logic, QRectF(from, to)), QStringLiteral("beta gamma delta"));
    QWidget context;
    marks->showHorizontalMenu(*logic, &context, {}, QStringLiteral("beta gamma delta"),
                              document::DigestMarks::buildLegacyMetadataJsonString(path, 0, 1, marks->selectStartIndex(),
                                                                                  marks->selectEndIndex()));
    // Gets neither the text nor the metadata as an argument, so it depends on the menu having been
    // shown first with both.
    runTask(marks->makeExcerpt(*logic));

    const std::vector<db::KnowledgeData> rows = runTask(database->getAllPoint());
    ASSERT_EQ(rows.size(), 1u);
    const db::KnowledgeData& entry = rows[0];
    EXPECT_EQ(entry.content, QStringLiteral("beta gamma delta"));
    EXPECT_EQ(entry.sourceType, 1);
    EXPECT_EQ(entry.sourcePath, QStringLiteral("Document/a.pdf"));
    EXPECT_EQ(entry.sourcePage, QStringLiteral("1"));
    EXPECT_EQ(entry.sortPage, 1);
    // The location is JSON kept as a string inside JSON, hence the escaped quotes. The end
    // position is exclusive: characters 6 to 20 give 6 and 21. The size is read from the file
    // because the built PDF's length is not fixed here, and the identifier is matched only by its
    // form.
    const QString expected = QStringLiteral(
        R"re(^\{"source_size":%1,"document_location_data":"\[\{\\"chapter\\":0,\\"page\\":1,\\"startPosition\\":6,\\"endPosition\\":21\}\]","unique_identifier":"[0-9a-f-]{36}"\}$)re")
                                 .arg(QFileInfo(path).size());
    EXPECT_TRUE(QRegularExpression(expected).match(*entry.metadata).hasMatch()) << entry.metadata->toStdString();
    // Comparing the whole list also shows that the entry was announced once and that nothing else
    // was.
    EXPECT_EQ(notifier->notices, QStringList{QStringLiteral("entry %1 create").arg(entry.id)});

    // Marked at once from what the store gives back.
    EXPECT_FALSE(logic->overlay().digestUnderlineStarts.isEmpty());
    EXPECT_EQ(logic->overlay().digestStartBracketPoints.size(), 6);
    EXPECT_EQ(logic->overlay().digestEndBracketPoints.size(), 6);
    EXPECT_FALSE(marks->digestLinksByPage().at(1).isEmpty());
}

}  // namespace
}  // namespace iw::knowledge_base::test
