#pragma once
// The knowledge screens' world: the real store over a temporary app database, the settings
// store the sort preferences live in, and the fake clock, with helpers that let watches deliver;
// and a shown window in English with a toast layer and the home controller, for the pages and
// their dialogs.

#include "knowledge_store_fixture.h"

#include "knowledge_base/module/home/knowledge_home_logic.h"

#include "lib_base/interface_locale.h"
#include "lib_base/settings_service.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/easy_toast_overlay.h"
#include "lib_base/ui/toast_card.h"
#include "test_support/wait_until.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QWidget>

namespace iw::knowledge_base::test {

class KnowledgeScreensTest : public KnowledgeStoreTest {
protected:
    void SetUp() override {
        KnowledgeStoreTest::SetUp();
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
    }
    void TearDown() override {
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        KnowledgeStoreTest::TearDown();
    }
    db::KnowledgeBaseData addBase(const QString& name) { return runTask(repo->insertOrUpdateKnowledgeBase(name)); }
    // Spins the loop, moving the fake clock, until the condition holds (bounded).
    template <class Condition>
    bool until(Condition condition) {
        return iw::test::waitUntil([&] {
            clock.advance(std::chrono::milliseconds(10));
            return condition();
        });
    }

    // Lets deliveries and timers run for a while of fake time.
    void settleFor(std::chrono::milliseconds duration) {
        for (auto passed = std::chrono::milliseconds(0); passed < duration; passed += std::chrono::milliseconds(10)) {
            clock.advance(std::chrono::milliseconds(10));
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
        settle();
    }

    std::shared_ptr<SettingsService> settings;
};

// Grabs the widget to screenshots/<name>.png in the working folder, for a person to look at.
inline QImage saveGrab(QWidget* widget, const QString& name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage image = widget->grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral("screenshots/%1.png").arg(name))) << name.toStdString();
    return image;
}

// A toast's text without the breaks its lines put in (spaces and zero-width spaces).
inline QString squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("[\\s\\x{200B}]"))); }

// The newest shown dialog of that name (a closed one may wait for its deletion).
template <class T = QDialog>
T* openDialog(QWidget& window, const QString& name) {
    const QList<T*> found = window.findChildren<T*>(name);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if ((*it)->isVisible()) return *it;
    }
    return nullptr;
}

// The pages' world: English texts, the store's instance ready, a shown 1200 x 800 window with a
// toast layer, and the home controller. Subclasses delete their pages before this tears down.
class KnowledgeWindowTest : public KnowledgeScreensTest {
protected:
    void SetUp() override {
        KnowledgeScreensTest::SetUp();
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        DatabaseRepo::instance().init();
        window.resize(1200, 800);
        toastLayer = new ui::EasyToastOverlay(&window);
        window.show();
        home = DependencyRegistry::instance().put(std::make_shared<KnowledgeHomeLogic>(*repo));
    }
    void TearDown() override {
        closeWindowContent();
        DependencyRegistry::instance().remove<KnowledgeHomeLogic>();
        home.reset();
        KnowledgeScreensTest::TearDown();
    }
    // Deletes the dialogs left open and the toasts, and lets what they started end.
    void closeWindowContent() {
        qDeleteAll(window.findChildren<QDialog*>());
        settleFor(std::chrono::milliseconds(50));
        ui::EasyFloat::instance().dismiss();
    }
    QStringList toastTexts() {
        settleFor(std::chrono::milliseconds(20));
        QStringList texts;
        for (QWidget* toast : toastLayer->toastWidgets()) {
            if (auto* card = qobject_cast<ui::ToastCard*>(toast)) texts << squeezed(card->lineTexts().join(QString()));
        }
        return texts;
    }
    void clearToasts() { ui::EasyFloat::instance().dismiss(); }
    // The widget's grab after what it started has settled, saved for a person to look at.
    QImage shot(QWidget* widget, const QString& name) {
        settleFor(std::chrono::milliseconds(50));
        const QImage image = saveGrab(widget, name);
        EXPECT_EQ(image.size(), widget->size() * widget->devicePixelRatioF()) << name.toStdString();
        return image;
    }

    QWidget window;
    ui::EasyToastOverlay* toastLayer = nullptr;
    std::shared_ptr<KnowledgeHomeLogic> home;
};

}  // namespace iw::knowledge_base::test
