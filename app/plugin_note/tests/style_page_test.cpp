#include <plugin_note/activity/pages/style_page.h>

#include <lib_base/dependency_registry.h>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace iw::note {
namespace {

TEST(StylePageTest, ShowsEveryButtonKindRegistersItsControllerAndChangesNothing) {
    {
        StylePage page;
        page.resize(480, 900);
        page.show();
        EXPECT_TRUE(DependencyRegistry::instance().isRegistered<StyleLogic>());

        QStringList buttons;
        for (QPushButton* button : page.findChildren<QPushButton*>()) buttons.append(button->text());
        EXPECT_EQ(buttons, (QStringList{"TextButton", "ElevatedButton", "ElevatedButton.icon", "FilledButton",
                                        "FilledButton.icon", "FilledButton.tonal", "OutlinedButton", "OutlinedButton.icon"}));
        for (QPushButton* button : page.findChildren<QPushButton*>()) button->click();
        const QList<QCheckBox*> boxes = page.findChildren<QCheckBox*>();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_FALSE(boxes[0]->isChecked());
        EXPECT_TRUE(boxes[1]->isChecked());

        QDir().mkpath(QStringLiteral("screenshots"));
        const QImage shot = page.grab().toImage();
        EXPECT_EQ(shot.size(), page.size() * page.devicePixelRatio());
        EXPECT_TRUE(shot.save(QStringLiteral("screenshots/style_page.png")));
    }
    DependencyRegistry::instance().remove<StyleLogic>();
    StylePage rebuilt;
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<StyleLogic>()) << "every build registers one";
    DependencyRegistry::instance().remove<StyleLogic>();
}

}  // namespace
}  // namespace iw::note
