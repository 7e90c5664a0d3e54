// The summary API test page against the fake cloud: an answer with its
// prefix, a refused call with its failure prefix while the page stays usable, and the upload
// application's credentials masked. The page's grab goes to screenshots/knowledge_test_api_page.png.

#include "summary_cloud_fixture.h"

#include "knowledge_base/module/test_api/test_api_page.h"

#include "test_support/wait_until.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

namespace iw::knowledge_base::test {
namespace {

class TestApiPageTest : public SummaryCloudTest {
protected:
    // Clicks the button and waits for a text of the given start.
    QString press(TestApiPage& page, const QString& label, const QString& start) {
        QPushButton* button = page.button(label);
        EXPECT_NE(button, nullptr) << label.toStdString();
        if (button == nullptr) return {};
        button->click();
        EXPECT_TRUE(iw::test::waitUntil([&] { return page.result()->toPlainText().startsWith(start); })) << page.result()->toPlainText().toStdString();
        return page.result()->toPlainText();
    }
};

TEST_F(TestApiPageTest, ShowsAnswersAndFailuresWithTheirPrefixesAndMasksCredentials) {
    TestApiPage page;
    page.resize(900, 600);
    EXPECT_EQ(page.findChildren<QPushButton*>().size(), 16);

    const QString queried = press(page, QStringLiteral("测试查询摘要"), QStringLiteral("查询摘要成功: "));
    EXPECT_TRUE(queried.contains(QStringLiteral("\"success\"")));

    // Without a token the cloud refuses the call; the next one still works.
    auth->setToken(QString());
    const QString refused = press(page, QStringLiteral("测试查询所有摘要库"), QStringLiteral("查询所有摘要库失败: "));
    EXPECT_GT(refused.size(), QStringLiteral("查询所有摘要库失败: ").size());
    auth->setToken(QString::fromStdString(token));

    const QString applied = press(page, QStringLiteral("测试摘要文件上传申请"), QStringLiteral("摘要文件上传申请"));
    EXPECT_TRUE(applied.startsWith(QStringLiteral("摘要文件上传申请成功: "))) << applied.toStdString();
    const Json answer = Json::parse(applied.mid(QStringLiteral("摘要文件上传申请成功: ").size()).toStdString());
    for (const char* credential : {"accessKeyId", "accessKeySecret", "securityToken"}) {
        ASSERT_TRUE(answer.contains(credential)) << credential;
        EXPECT_TRUE(answer.at(credential).is_null() || answer.at(credential) == "***") << credential;
    }

    page.show();
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage shot = page.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(900, 600));
    EXPECT_TRUE(shot.save(QStringLiteral("screenshots/knowledge_test_api_page.png")));
}

}  // namespace
}  // namespace iw::knowledge_base::test
