// MyApp: the initial route, the locale, the adapter dialog and the adaptive view.

#include "adapter/adapter_dialog.h"
#include "app/app_locale.h"
#include "app/initial_route.h"
#include "app/my_app.h"
#include "app/toolkit_translations.h"
#include "assistant/ui/simple_adaptive_page.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/base_edit/base_edit_dialog.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "routes/route_tables.h"
#include "shell_fixture.h"
#include "test_support/fake_clock.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"
#include "ui/adaptive_view.h"
#include "ui/splash/splash_logic.h"
#include "ui/splash/splash_page.h"
#include "ui/unknown/unknown_page.h"
#include "ui/widgets/message_page.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

// With no argument the app starts at the main route. A path becomes a query value with its
// reserved characters escaped: a space turns into %20 and & into %26, while slashes stay.
// Unescaped, the & would end the value at "/tmp/a b"; parsing the route must give the original
// path back.
TEST(InitialRouteTest, ChoosesTheRouteOfTheArgumentOrTheWindowsFile) {
    EXPECT_EQ(_getFileOpenRoute(QStringList{}), QStringLiteral("/"));
    const QString mainRoute = _getFileOpenRoute(QStringList{QStringLiteral("/tmp/a b&c.note")});
    EXPECT_EQ(mainRoute, QStringLiteral("/?path=/tmp/a%20b%26c.note"));
    EXPECT_EQ(routing::parseRoute(mainRoute).parameter(QStringLiteral("path")), QStringLiteral("/tmp/a b&c.note"));

    // The second argument, 2, comes back as windowsId in the note, PDF and image routes. The
    // suffix picks the page, and .PDF in capitals is still a PDF. The page number travels as
    // pageNum for a note and lastPageCache for a PDF, and is left out when the JSON has none,
    // while a note's missing folders stay as empty values. Another business or an empty text leads
    // to the main route.
    const struct {
        const char* json;
        const char* route;
    } rows[] = {
        {R"({"business":"file_open","path":"/n/x.note","page":3,"noteRootPath":"/n","myscriptPath":"/m"})",
         "/noteMainView?notePath=/n/x.note&noteRootPath=/n&myscriptPath=/m&windowsId=2&pageNum=3"},
        {R"({"business":"file_open","path":"/n/x.note"})", "/noteMainView?notePath=/n/x.note&noteRootPath=&myscriptPath=&windowsId=2"},
        {R"({"business":"file_open","path":"/d/b.PDF","page":3})", "/doc_pdfView?path=/d/b.PDF&windowsId=2&lastPageCache=3"},
        {R"({"business":"file_open","path":"/d/p.png"})", "/imageView?path=/d/p.png&windowsId=2"},
        {R"({"business":"file_open","path":"/d/t.txt"})", "/fileViewPage?path=/d/t.txt"},
        {R"({"business":"x","path":"/d/t.txt"})", "/"},
        {"", "/"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(_getFileOpenRoute(QString::fromUtf8(row.json), 2), QString::fromLatin1(row.route)) << row.json;
    // Text that is there but is not a JSON object is an error, unlike empty text: neither broken
    // JSON nor a valid array falls back to the main route.
    EXPECT_THROW(_getFileOpenRoute(QStringLiteral("not json"), 2), RouteArgumentError);
    EXPECT_THROW(_getFileOpenRoute(QStringLiteral("[1]"), 2), RouteArgumentError);
}

TEST(LocaleTest, TakesTheSettingElseMapsTheDeviceLocale) {
    const QLocale hant(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    EXPECT_EQ(chooseLocale(QStringLiteral("zh-Hant-TW"), QLocale::c()), hant);
    EXPECT_EQ(chooseLocale(QStringLiteral("ja-JP"), QLocale::c()), QLocale(QLocale::Japanese, QLocale::Japan));
    // Without a setting the script counts for Chinese, so zh_Hant_HK becomes zh_TW and zh_Hans_SG
    // becomes zh_CN. French ends at en_US, and so does British English. QLocale's name holds
    // language and territory but no script.
    const struct {
        const char* device;
        const char* chosen;
    } rows[] = {{"zh_Hant_HK", "zh_TW"}, {"zh_Hans_SG", "zh_CN"}, {"zh_CN", "zh_CN"},
                {"ja_JP", "ja_JP"},      {"fr_FR", "en_US"},      {"en_GB", "en_US"}};
    for (const auto& row : rows)
        EXPECT_EQ(chooseLocale(std::nullopt, QLocale(QString::fromLatin1(row.device))).name(),
                  QString::fromLatin1(row.chosen))
            << row.device;
    // An empty setting counts as none, so the device's language is used here too.
    EXPECT_EQ(chooseLocale(QString(), QLocale(QStringLiteral("ja_JP"))).name(), QStringLiteral("ja_JP"));
}

// The toolkit's standard texts follow the interface language, and a later choice replaces
// the earlier catalogue rather than stacking on it.
TEST(LocaleTest, TheToolkitsOwnTextsFollowTheInterfaceLanguage) {
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    // Both Chinese catalogues give the same word, so Japanese stands between them: each step must
    // change the text, and an earlier catalogue left in force would show. For Zulu the call
    // reports false and the text read is the plain English one.
    const struct {
        QLocale locale;
        const char* text;
    } rows[] = {{QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China), "取消"},
                {QLocale(QLocale::Japanese, QLocale::Japan), "キャンセル"},
                {QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan), "取消"},
                {QLocale(QLocale::English, QLocale::UnitedStates), "Cancel"}};
    for (const auto& row : rows) {
        EXPECT_TRUE(useToolkitTranslations(row.locale)) << row.locale.name().toStdString();
        EXPECT_EQ(cancel(), QString::fromUtf8(row.text)) << row.locale.name().toStdString();
    }
    EXPECT_FALSE(useToolkitTranslations(QLocale(QLocale::Zulu, QLocale::SouthAfrica)));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

struct AdapterOutcome {
    bool done = false;
    QVariant value;
};

// Route and outcome are taken by value, so they live in the coroutine frame while the dialog is
// open, long after the caller has returned. The value is stored before done is set; done is needed
// because a dialog closed without a result also leaves a null value.
QCoro::Task<> openAndRecord(QString route, std::shared_ptr<AdapterOutcome> outcome) {
    QCoro::Task<QVariant> opened = openAdapter(std::move(route));
    outcome->value = co_await std::move(opened);
    outcome->done = true;
}

class AdapterDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order counts. The feedback route is added for the tests that open it, the fake clock
        // is installed before the app can start a timer, and the stores and database are in place
        // before runMain builds the window that reads them.
        RouteTables().appendFeedbackRoute();
        clock_.install();
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [this] { ++backToHome_; });
        // The home window's knowledge tab reads the settings and the signed-out user's database,
        // as in the program.
        stores_ = std::make_unique<test::ShellStores>();
        DependencyRegistry::instance().put(std::make_shared<db::AppDatabase>(QStringLiteral("default"), test::testDatabaseSettings()),
                                           {{}, Permanence::permanent});
        knowledge_base::DatabaseRepo::instance().init();
        app_.runMain({});
        settle();
    }
    void TearDown() override {
        // Dialogs are closed and their deferred deletes run while the database is still open; then
        // it is closed, and only after that removed. The removal is forced because the database
        // was registered as permanent. The clock is unset last, since clock_ is destroyed with the
        // fixture.
        DependencyRegistry& registry = DependencyRegistry::instance();
        registry.remove<SplashLogic>();
        if (app_.navigator()) app_.navigator()->closeDialogs();
        settle();
        test::runTask(registry.find<db::AppDatabase>()->close());
        registry.remove<db::AppDatabase>({}, RemoveMode::force);
        stores_.reset();
        setClock(nullptr);
    }

    // Without a running event loop, processEvents leaves deferred deletes undone, so they are sent
    // by hand; otherwise closed dialogs could linger under the window. Five rounds let the
    // follow-ups of one event run as well. The fake clock does not move here: timed steps also
    // need clock_.advance.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    std::shared_ptr<AdapterOutcome> open(const QString& route) {
        auto outcome = std::make_shared<AdapterOutcome>();
        startDetached(openAndRecord(route, outcome));
        settle();
        return outcome;
    }
    QList<AdapterDialog*> openDialogs() const {
        QList<AdapterDialog*> shown;
        for (AdapterDialog* dialog : app_.window()->findChildren<AdapterDialog*>()) {
            if (dialog->isVisible()) shown << dialog;
        }
        return shown;
    }
    // The page's name: its class's without the namespace.
    static QString pageOf(Navigator* navigator) {
        QWidget* page = navigator ? navigator->currentPage() : nullptr;
        if (!page) return {};
        return QString::fromLatin1(page->metaObject()->className()).section(QStringLiteral("::"), -1);
    }

    test::FakeClock clock_;
    MyApp app_;
    int backToHome_ = 0;
    std::unique_ptr<test::ShellStores> stores_;
};

TEST_F(AdapterDialogTest, ShowsTheAssistantPageInAModalPhoneSizedDialog) {
    auto first = open(QStringLiteral("/user/info"));
    ASSERT_EQ(openDialogs().size(), 1);
    AdapterDialog* dialog = openDialogs().first();
    EXPECT_EQ(dialog->size(), QSize(393, 720));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->closeButton()->size(), QSize(56, 56));
    // QRect's right edge is x + width - 1: a 56 wide button flush with the right of the 393 wide
    // dialog starts at 337 and ends at 392.
    EXPECT_EQ(dialog->closeButton()->geometry().topRight(), QPoint(392, 0));
    EXPECT_EQ(Navigator::withId(kNestedNavigatorId), dialog->navigator());
    EXPECT_EQ(pageOf(dialog->navigator()), QStringLiteral("UserInfoPage"));
    EXPECT_TRUE(app_.isDialogOpen());

    QTest::mouseClick(app_.window(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_TRUE(dialog->isVisible()) << "a click outside leaves it open";

    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/adapter_dialog.png");
    ASSERT_TRUE(dialog->grab().save(file));
    EXPECT_EQ(QImage(file).size(), QSize(393, 720));

    dialog->navigator()->push(QStringLiteral("/nope"));
    EXPECT_NE(qobject_cast<UnknownPage*>(dialog->navigator()->currentPage()), nullptr);

    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(first->done);
    EXPECT_TRUE(first->value.isNull()) << "the close button gives none";
    EXPECT_TRUE(openDialogs().isEmpty());
}

TEST_F(AdapterDialogTest, ASecondOpeningClosesTheFirstAndOpens500msLater) {
    // Opening the second finishes the first one's task at once, but the new dialog waits: none is
    // there at 499 ms, one at 500. The second task stays pending while its dialog is open.
    auto first = open(QStringLiteral("/settings"));
    auto second = open(QStringLiteral("/settings/about"));
    EXPECT_TRUE(first->done);
    EXPECT_TRUE(openDialogs().isEmpty());
    clock_.advance(499ms);
    settle();
    EXPECT_TRUE(openDialogs().isEmpty());
    clock_.advance(1ms);
    settle();
    ASSERT_EQ(openDialogs().size(), 1);
    EXPECT_EQ(pageOf(openDialogs().first()->navigator()), QStringLiteral("AboutPage"));
    EXPECT_FALSE(second->done);
}

TEST_F(AdapterDialogTest, WhileTheWelcomeShowsItGoesHomeAndOpensOneSecondLater) {
    // A registered SplashLogic stands for the welcome being on show. The call then returns at once
    // with no value, having asked for home once, and the dialog comes by itself 1 s later; done
    // here does not mean that a dialog was closed.
    DependencyRegistry::instance().put(std::make_shared<SplashLogic>());
    auto outcome = open(QStringLiteral("/feedback"));
    EXPECT_TRUE(outcome->done);
    EXPECT_TRUE(outcome->value.isNull());
    EXPECT_EQ(backToHome_, 1);
    EXPECT_TRUE(openDialogs().isEmpty());
    clock_.advance(999ms);
    settle();
    EXPECT_TRUE(openDialogs().isEmpty());
    clock_.advance(1ms);
    settle();
    ASSERT_EQ(openDialogs().size(), 1);
    EXPECT_EQ(pageOf(openDialogs().first()->navigator()), QStringLiteral("FeedbackPage"));
}

// Nothing of the box is cut: no scroll bar shows, every shown widget lies inside its parent, and
// every label and button has room for its text (a wrapping label for all its lines).
void expectLaidOutWhole(QWidget* box, const char* name) {
    SCOPED_TRACE(name);
    for (QScrollBar* bar : box->findChildren<QScrollBar*>()) EXPECT_FALSE(bar->isVisible()) << bar->orientation();
    for (QWidget* widget : box->findChildren<QWidget*>()) {
        // Hidden and empty widgets take no room and are passed over. Geometry is in the parent's
        // coordinates, so it is held against the parent's own rect, which starts at 0,0.
        if (!widget->isVisible() || widget->size().isEmpty()) continue;
        const QString what = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
            << what.toStdString() << " at " << widget->geometry().x() << "," << widget->geometry().y() << " "
            << widget->width() << "x" << widget->height() << " in " << widget->parentWidget()->width() << "x"
            << widget->parentWidget()->height();
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            // A wrapping label breaks its text to fit, so its hinted width tells little; what
            // counts is the height the text needs at the present width. For an unwrapped label it
            // is the hinted width.
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << what.toStdString();
            } else {
                EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty()) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        }
    }
}

TEST_F(AdapterDialogTest, TheFeedbackPageAndTheNewCategoryDialogFitTheirBoxesWhole) {
    app_.window()->resize(800, 600);  // the window's minimum size
    settle();
    const struct {
        const char* name;
        std::function<QWidget*()> show;
    } rows[] = {
        {"feedback page",
         [&]() -> QWidget* {
             open(QStringLiteral("/feedback"));
             return openDialogs().value(0);
         }},
        {"new category dialog",
         [&]() -> QWidget* {
             // The window is passed as a parameter rather than captured: the lambda object dies at
             // the end of this statement while its coroutine may run on, and the coroutine frame
             // keeps parameters but not captures.
             startDetached([](QWidget* over) -> QCoro::Task<> {
                 co_await knowledge_base::BaseEditDialog::show(over, knowledge_base::DatabaseRepo::instance());
             }(app_.window()));
             settle();
             return app_.window()->findChild<QDialog*>(QStringLiteral("baseEditDialog"));
         }},
    };
    QDir().mkpath(QStringLiteral("screenshots"));
    for (const auto& row : rows) {
        QWidget* box = row.show();
        ASSERT_NE(box, nullptr) << row.name;
        settle();
        expectLaidOutWhole(box, row.name);
        EXPECT_TRUE(box->grab().save(QStringLiteral("screenshots/fit_%1.png").arg(QString::fromLatin1(row.name).replace(' ', '_'))));
        // Closes the box so that the next row starts without it.
        qobject_cast<QDialog*>(box)->reject();
        settle();
    }
}

TEST_F(AdapterDialogTest, TheAdaptiveViewShowsAnyRouteOfTheTableInItsPanel) {
    // The pushed argument is the route the view opens in its own navigator. An unknown first route
    // gives "Route not found", while an unknown one pushed later gives "404"; both show a
    // MessagePage, where the adapter dialog shows an UnknownPage.
    app_.navigator()->push(QStringLiteral("/adaptiveView"), QStringLiteral("/splash"));
    auto* view = qobject_cast<AdaptiveView*>(app_.navigator()->currentPage());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(qobject_cast<SplashPage*>(view->navigator()->currentPage()), nullptr);
    app_.navigator()->back();

    app_.navigator()->push(QStringLiteral("/adaptiveView"), QStringLiteral("/nope"));
    view = qobject_cast<AdaptiveView*>(app_.navigator()->currentPage());
    ASSERT_NE(view, nullptr);
    auto* missing = qobject_cast<MessagePage*>(view->navigator()->currentPage());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->message(), QStringLiteral("Route not found: /nope"));
    view->navigator()->push(QStringLiteral("/nope2"));
    EXPECT_EQ(qobject_cast<MessagePage*>(view->navigator()->currentPage())->message(), QStringLiteral("404 /nope2"));
}

}  // namespace
}  // namespace iw::shell

namespace iw::assistant {
namespace {

// 393 by 720 is the panel's upper limit, centred in whole pixels: in 1200 by 900, x is (1200 -
// 393) / 2 = 403, rounded down, and y is (900 - 720) / 2 = 90. Each side shrinks on its own, so a
// 300 wide frame keeps the full height and a 500 high one the full width.
TEST(SimpleAdaptivePageTest, CentresAPhoneSizedPanelAndFillsSmallFrames) {
    EXPECT_EQ(SimpleAdaptivePage::panelRect(QSize(1200, 900)), QRect(403, 90, 393, 720));
    EXPECT_EQ(SimpleAdaptivePage::panelRect(QSize(300, 900)), QRect(0, 90, 300, 720));
    EXPECT_EQ(SimpleAdaptivePage::panelRect(QSize(393, 500)), QRect(0, 0, 393, 500));
}

}  // namespace
}  // namespace iw::assistant
