// The application's route table, the navigator's stack and the pages of unknown routes.

#include "document/doc/pdf/pdf_logic.h"
#include "document/doc/pdf/pdf_page.h"
#include "document/doc/reader/paged_reader_logic.h"
#include "document/doc/reader/paged_reader_page.h"
#include "file_explorer/file_routes.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/routing/page_navigation.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "navigation/route_transition.h"
#include "routes/application_route_config.h"
#include "routes/route_tables.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"
#include "ui/unknown/unknown_page.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QGraphicsEffect>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace iw::shell {
namespace {

using routing::RouteEntry;
using routing::RouteSettings;

class RoutesTest : public ::testing::Test {
protected:
    void SetUp() override { RouteTables().appendFeedbackRoute(); }

    static int indexOf(const QString& name) {
        const routing::RouteTable& pages = ApplicationRouteConfig::getPages();
        const RouteEntry* entry = routing::findRoute(pages, name);
        return entry ? static_cast<int>(entry - pages.data()) : -1;
    }
};

TEST_F(RoutesTest, TableHoldsTheSeventySixEntriesInOrder) {
    QStringList expected = QStringLiteral(
        "/errorPath /adaptiveView / / /page_view /page2_view /knowledge_base/home "
        "/knowledge_base/knowledge_list /knowledge_base/search /knowledge_base/knowledge_detail /knowledge_base/test "
        "/knowledge_base/testDatabase /knowledge_base/testSync /knowledge_base/take_photo /knowledge_base/ocr_help /detailDialog "
        "/privateCloud /crash_test /transfer /keyboardLink /keyboardState /login /quickLogin /settings /user/info "
        "/transferList /settings/about /settings/style /settings/language /password/reset /countryCodePicker "
        "/validPhoneCode /validEmailCode /unregisterWithPhone /unregisterWithEmail /updateText /hobbySelect "
        "/bindingPhone /validOldPhone /bindingEmail /userAgreement /shareTest /syncOverlayTest /pictureClip /unbind "
        "/fullscreen /languageTest /languageManager /inputIp /selectServer /logReport /feedback /searchPage "
        "/fileViewPage /recentPage /noteMainView /noteSelectPage /doc_pdfView /doc_epubView /doc_otherView /imageView "
        "/vskView /textPreview /responsive_home /recycleBin /shareList /netNotePage /fileDetail /foldPicker /localFile "
        "/search /feedback /initAgreement /splash /main").split(QLatin1Char(' '));
#ifdef IW_DEVELOPER_PAGES
    // Developer builds have the note package's test page.
    const qsizetype routeCount = 76;
    expected.insert(expected.indexOf(QStringLiteral("/page2_view")) + 1, QStringLiteral("/testView"));
#else
    const qsizetype routeCount = 75;
#endif
    QStringList names;
    for (const RouteEntry& entry : ApplicationRouteConfig::getPages()) names << entry.name;
    EXPECT_EQ(names.size(), routeCount);
    EXPECT_EQ(names, expected);
    RouteTables().appendFeedbackRoute();  // a second start-up step adds nothing
    EXPECT_EQ(qsizetype(ApplicationRouteConfig::getPages().size()), routeCount);
}

TEST_F(RoutesTest, LookupFindsTheFirstEntryByExactNameOrNameAndQuery) {
    // Developer builds add "/testView" after the note viewer's pages, before the settings.
#ifdef IW_DEVELOPER_PAGES
    constexpr int developerRoutes = 1;
#else
    constexpr int developerRoutes = 0;
#endif
    const struct {
        const char* name;
        int index;
    } rows[] = {
        {"/", 2},          // the shell's home, not the note viewer's "/"
        {"/?path=x", 2},
        {"/homeX", -1},
        {"/feedback", 51 + developerRoutes},  // the assistant's entry, not the file browser's later one
        {"/settings/about", 26 + developerRoutes},
        {"/settings?x=1", 23 + developerRoutes},
        {"/settingsX", -1},
    };
    for (const auto& row : rows) EXPECT_EQ(indexOf(QString::fromLatin1(row.name)), row.index) << row.name;
}

// Opens each name in a navigator and reads what the page took from its route.
TEST_F(RoutesTest, PagesReadTheirParametersAsTheReadersTakeThem) {
    Navigator navigator(&ApplicationRouteConfig::generate);
    const struct {
        const char* route;
        QVariant value;
    } rows[] = {
        {"/doc_pdfView?path=p", QVariant(0)},
        {"/doc_pdfView?path=p&lastPageCache=x", QVariant(0)},
        {"/doc_pdfView?path=p&lastPageCache=2", QVariant(2)},
        {"/doc_epubView?path=p&lastPageCache=7", QVariant(7)},
        {"/doc_otherView?path=p&lastPageCache=x", QVariant(0)},
    };
    for (const auto& row : rows) {
        navigator.push(QString::fromLatin1(row.route));
        QVariant value;
        if (auto* reader = qobject_cast<document::PDFPage*>(navigator.currentPage())) {
            value = reader->logic()->lastPageCache();
        } else if (auto* paged = qobject_cast<document::PagedReaderPage*>(navigator.currentPage())) {
            value = paged->readerLogic().lastPageCache();
        } else {
            ADD_FAILURE() << "no reader at " << row.route;
            continue;
        }
        EXPECT_EQ(value.isNull(), row.value.isNull()) << row.route;
        if (!row.value.isNull()) {
            EXPECT_EQ(value.toLongLong(), row.value.toLongLong()) << row.route;
        }
    }
}

// The readers' and the settings pages' title bars hold a back control that does what Esc does:
// the route pops, back to the page below.
TEST_F(RoutesTest, RoutedPagesGoBackFromTheirTitleBarAsEscDoes) {
    installNavigatorPageNavigation();
    Navigator navigator(&ApplicationRouteConfig::generate);
    navigator.resize(1000, 700);
    navigator.show();
    navigator.push(QStringLiteral("/below"));
    for (const char* route : {"/doc_pdfView?path=p", "/doc_epubView?path=p", "/doc_otherView?path=p",
                              "/settings/about", "/settings/language"}) {
        SCOPED_TRACE(route);
        navigator.push(QString::fromLatin1(route));
        QCoreApplication::processEvents();
        QToolButton* back = nullptr;
        for (auto* button : navigator.currentPage()->findChildren<QToolButton*>(QStringLiteral("backButton")))
            if (button->isVisible()) back = button;
        ASSERT_NE(back, nullptr) << "a shown back control";
        EXPECT_LT(back->mapTo(navigator.currentPage(), QPoint()).x(), 40) << "at the title bar's start";
        EXPECT_FALSE(back->icon().isNull());
        QDir().mkpath(QStringLiteral("screenshots"));
        const QString shot = QString::fromLatin1(route).section(QLatin1Char('?'), 0, 0).mid(1).replace(QLatin1Char('/'), QLatin1Char('_'));
        navigator.grab(QRect(0, 0, 400, 56)).save(QStringLiteral("screenshots/title_bar_back_%1.png").arg(shot));
        QTest::mouseClick(back, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(navigator.history(), QStringList{QStringLiteral("/below")});
    }
    routing::installPageNavigation({});
}

TEST_F(RoutesTest, AnUnknownNameShowsThePageNotFoundWhileItsControllerLives) {
    Navigator navigator(&ApplicationRouteConfig::generate);
    navigator.resize(600, 400);
    navigator.push(QStringLiteral("/main"));
    navigator.push(QStringLiteral("/nope"));
    auto* page = qobject_cast<UnknownPage*>(navigator.currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->message(), QStringLiteral("404"));
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("page not found")));
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<UnknownLogic>());
    navigator.show();
    QCoreApplication::processEvents();

    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/unknown_page.png");
    ASSERT_TRUE(navigator.grab().save(file));
    EXPECT_EQ(QImage(file).size(), QSize(600, 400));

    navigator.back();
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<UnknownLogic>());
    EXPECT_EQ(navigator.currentRoute(), QStringLiteral("/main"));
}

TEST_F(RoutesTest, AFileNameWithQueryCharactersReachesThePageAsOnePath) {
    const QString name = QStringLiteral("/n/x&noteRootPath=/y.note");
    const QString route = file_explorer::getOpenFileRoute(
        name, {{QStringLiteral("noteRootPath"), QStringLiteral("/root")}, {QStringLiteral("page"), 3}}, 2);
    const RouteSettings settings = routing::parseRoute(route);
    EXPECT_EQ(settings.path, QStringLiteral("/noteMainView"));
    EXPECT_EQ(settings.parameter(QStringLiteral("notePath")), name);
    EXPECT_EQ(settings.parameter(QStringLiteral("noteRootPath")), QStringLiteral("/root"));
    EXPECT_EQ(settings.parameter(QStringLiteral("pageNum")), QStringLiteral("3"));
}

// A test page whose binding registers a service for the route's lifetime.
struct BoundService {};

RouteEntry testEntry(const RouteSettings& settings) {
    RouteEntry entry{.name = settings.path, .page = [](const RouteSettings&) -> QWidget* { return new QWidget(); }};
    if (settings.path == QStringLiteral("/bound"))
        entry.binding = [] { DependencyRegistry::instance().put(std::make_shared<BoundService>()); };
    if (settings.path == QStringLiteral("/slide")) entry.transition = routing::RouteTransition::horizontalSlide;
    if (settings.path == QStringLiteral("/dialog")) entry.transition = routing::RouteTransition::dialog;
    if (settings.path == QStringLiteral("/old"))
        entry.middlewares = {[](const QString&) -> std::optional<QString> { return QStringLiteral("/new"); }};
    return entry;
}

TEST(NavigatorTest, StackOperationsKeepHistoryAndHandResultsBack) {
    Navigator navigator(&testEntry);
    navigator.push(QStringLiteral("/"));
    auto bound = navigator.push(QStringLiteral("/bound"), QStringLiteral("argument"));
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<BoundService>());
    EXPECT_EQ(navigator.currentSettings()->arguments.toString(), QStringLiteral("argument"));
    navigator.back(QStringLiteral("done"));
    EXPECT_TRUE(bound->isDone());
    EXPECT_EQ(bound->value().toString(), QStringLiteral("done"));
    EXPECT_EQ(test::runTask(bound->wait()).toString(), QStringLiteral("done"));
    EXPECT_EQ(test::runTask(bound->wait()).toString(), QStringLiteral("done")) << "a second wait gets the result too";
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<BoundService>()) << "the binding went with its route";

    navigator.push(QStringLiteral("/a"));
    navigator.push(QStringLiteral("/b"));
    navigator.replace(QStringLiteral("/c"));
    EXPECT_EQ(navigator.history(), (QStringList{QStringLiteral("/"), QStringLiteral("/a"), QStringLiteral("/c")}));
    EXPECT_TRUE(navigator.removeRoute(QStringLiteral("/a")));
    EXPECT_EQ(navigator.history(), (QStringList{QStringLiteral("/"), QStringLiteral("/c")}));
    navigator.push(QStringLiteral("/d"));
    navigator.pushAndRemoveUntil(QStringLiteral("/e?x=1"), [](const QString& name) { return name == QStringLiteral("/"); });
    EXPECT_EQ(navigator.history(), (QStringList{QStringLiteral("/"), QStringLiteral("/e?x=1")}));
    navigator.push(QStringLiteral("/old"));
    EXPECT_EQ(navigator.currentRoute(), QStringLiteral("/new")) << "the middleware sent it elsewhere";
    navigator.popUntil([](const QString& name) { return name == QStringLiteral("/"); });
    EXPECT_EQ(navigator.history(), QStringList{QStringLiteral("/")});
    navigator.back();  // the last route stays
    EXPECT_EQ(navigator.history(), QStringList{QStringLiteral("/")});
}

TEST(NavigatorTest, PagesBelowTheShellPushByIdAndCloseTheirOwnRoute) {
    installNavigatorPageNavigation();
    Navigator nested(&testEntry, kNestedNavigatorId);
    nested.push(QStringLiteral("/"));
    routing::pushRoute(kNestedNavigatorId, QStringLiteral("/a"));
    EXPECT_EQ(nested.currentRoute(), QStringLiteral("/a"));
    auto result = nested.push(QStringLiteral("/b"));
    routing::closePage(nested.currentPage(), true);
    EXPECT_TRUE(result->isDone());
    EXPECT_EQ(result->value(), QVariant(true));
    EXPECT_EQ(nested.currentRoute(), QStringLiteral("/a"));
    QWidget stranger;
    routing::closePage(&stranger, true);
    EXPECT_EQ(nested.currentRoute(), QStringLiteral("/a")) << "a page no navigator shows closes nothing";
    QCoro::Task<QVariant> pushed = routing::pushRouteForResult(kNestedNavigatorId, QStringLiteral("/c"));
    EXPECT_EQ(nested.currentRoute(), QStringLiteral("/c"));
    routing::closePage(nested.currentPage(), 7);
    EXPECT_EQ(test::runTask(std::move(pushed)), QVariant(7)) << "the pusher gets the value the route left with";
    for (const char* name : {"/login?account=a", "/d", "/e"}) nested.push(QString::fromLatin1(name));
    routing::popUntil(kNestedNavigatorId, [](const QString& name) { return name.startsWith(QStringLiteral("/login")); });
    EXPECT_EQ(nested.history(), (QStringList{QStringLiteral("/"), QStringLiteral("/a"), QStringLiteral("/login?account=a")}));
    // By prefix, the oldest match only, whatever lies above it.
    for (const char* name : {"/doc_pdfView?p=1", "/x", "/doc_pdfView?p=2"}) nested.push(QString::fromLatin1(name));
    EXPECT_TRUE(routing::removeFirstRoute(kNestedNavigatorId, QStringLiteral("/doc_pdfView")));
    EXPECT_EQ(routing::history(kNestedNavigatorId), (QStringList{"/", "/a", "/login?account=a", "/x", "/doc_pdfView?p=2"}));
    EXPECT_FALSE(routing::removeFirstRoute(kNestedNavigatorId, QStringLiteral("/noteMainView")));
    EXPECT_TRUE(routing::history(kMainNavigatorId).isEmpty()) << "no main navigator here";
    routing::installPageNavigation({});
}

// With UI effects on, a pushed page starts off its place (or transparent) and ends at its place,
// fully drawn; with them off it is there at once.
TEST(NavigatorTest, PushedPagesComeInWithTheirTransitionWhenEffectsAreOn) {
    Navigator navigator(&testEntry);
    navigator.resize(400, 300);
    navigator.show();
    navigator.push(QStringLiteral("/"));
    navigator.push(QStringLiteral("/slide"));
    EXPECT_EQ(navigator.currentPage()->pos(), QPoint(0, 0)) << "effects are off in tests";

    QApplication::setEffectEnabled(Qt::UI_General, true);
    const struct {
        const char* route;
        QPoint start;
        bool fades;
    } rows[] = {{"/slide", {400, 0}, false}, {"/dialog", {0, 0}, true}, {"/standard", {0, 15}, true}};
    for (const auto& row : rows) {
        navigator.push(QString::fromLatin1(row.route));
        QWidget* page = navigator.currentPage();
        EXPECT_EQ(page->pos(), row.start) << row.route;
        EXPECT_EQ(page->graphicsEffect() != nullptr, row.fades) << row.route;
        navigator.resize(420, 300);  // a resize on the way ends at the page's place too
        // The transition runs on real time, which a busy machine stretches.
        iw::test::waitUntil([&] { return page->geometry() == navigator.rect() && page->graphicsEffect() == nullptr; });
        EXPECT_EQ(page->geometry(), navigator.rect()) << row.route;
        EXPECT_EQ(page->graphicsEffect(), nullptr) << row.route;
        navigator.resize(400, 300);
    }
    QApplication::setEffectEnabled(Qt::UI_General, false);
}

}  // namespace
}  // namespace iw::shell
