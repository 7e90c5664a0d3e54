#pragma once
// Helpers of the assistant page tests: the text of the last toast, a recorder of the pages'
// navigation, and the screenshot of a widget saved under screenshots/ and read back.

#include "lib_base/routing/page_navigation.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/toast_card.h"

#include <QDir>
#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace iw::assistant::test {

// A text without its spaces: toast lines may break at any space, so both sides drop them.
inline QString plain(QString text) { return text.remove(QLatin1Char(' ')); }

// The text of the newest toast without spaces, empty when none is up.
inline QString lastToastText() {
    const auto& toasts = ui::EasyFloat::instance().toasts();
    if (toasts.empty()) return {};
    std::unique_ptr<QWidget> widget = toasts.back().content();
    auto* card = qobject_cast<ui::ToastCard*>(widget.get());
    if (!card) return {};
    card->heightForWidth(2000);
    return plain(card->lineTexts().join(QString()));
}

struct NavigationRecord {
    struct Push {
        int navigatorId;
        QString name;
        bool privateMode;  // what a page built at that moment would see
    };
    std::vector<Push> pushes;
    std::vector<std::pair<QWidget*, QVariant>> closes;
    struct Move {
        QString name;
        QVariant arguments;
    };
    std::vector<Move> replaces;
    std::vector<Move> pagePushes;  // pushes on the navigator that shows the page
};

// Installs a recorder for the test's life; onPush may look at the world at push time.
class RecordedNavigation {
public:
    explicit RecordedNavigation(std::function<bool()> privateMode = [] { return false; }) {
        routing::installPageNavigation({
            .push = [this, privateMode](int id, const QString& name, const QVariant&) { record.pushes.push_back({id, name, privateMode()}); },
            .close = [this](QWidget* page, const QVariant& result) { record.closes.emplace_back(page, result); },
            .replace = [this](QWidget*, const QString& name, const QVariant& arguments) { record.replaces.push_back({name, arguments}); },
            .pushFrom = [this](QWidget*, const QString& name, const QVariant& arguments) { record.pagePushes.push_back({name, arguments}); },
        });
    }
    ~RecordedNavigation() { routing::installPageNavigation({}); }
    NavigationRecord record;
};

inline void saveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name;
    ASSERT_TRUE(widget.grab().save(file));
    EXPECT_EQ(QImage(file).size(), widget.size() * widget.devicePixelRatio());
}

}  // namespace iw::assistant::test
