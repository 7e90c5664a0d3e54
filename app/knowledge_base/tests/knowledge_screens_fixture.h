#pragma once
// The knowledge screens' world: the real store over a temporary app database, the settings
// store the sort preferences live in, and the fake clock, with helpers that let watches deliver.

#include "knowledge_store_fixture.h"

#include "lib_base/interface_locale.h"
#include "lib_base/settings_service.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/easy_toast_overlay.h"
#include "lib_base/ui/toast_card.h"
#include "test_support/wait_until.h"

#include <QDialog>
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

    std::shared_ptr<SettingsService> settings;
};

// A toast's text without the breaks its lines put in (spaces and zero-width spaces).
inline QString squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("[\\s\\x{200B}]"))); }

// The screens' world with a shown window that holds the toasts, in English.
class KnowledgeWindowTest : public KnowledgeScreensTest {
protected:
    void SetUp() override {
        KnowledgeScreensTest::SetUp();
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        window.resize(1200, 800);
        toastLayer = new ui::EasyToastOverlay(&window);
        window.show();
    }
    void TearDown() override {
        qDeleteAll(window.findChildren<QDialog*>());
        settleFor(std::chrono::milliseconds(50));
        ui::EasyFloat::instance().dismiss();
        KnowledgeScreensTest::TearDown();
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
    QStringList toastTexts() {
        settleFor(std::chrono::milliseconds(20));
        QStringList texts;
        for (QWidget* toast : toastLayer->toastWidgets()) {
            if (auto* card = qobject_cast<ui::ToastCard*>(toast)) texts << squeezed(card->lineTexts().join(QString()));
        }
        return texts;
    }

    QWidget window;
    ui::EasyToastOverlay* toastLayer = nullptr;
};

}  // namespace iw::knowledge_base::test
