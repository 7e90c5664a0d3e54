#pragma once
// The world of the account-change page tests: the sign-in world, a recorder of every page
// move (with the predicate of a pop and a scripted result for a push that waits for one), and
// helpers that ask the fake cloud for a code and type the one its outbox holds.

#include "assistant/ui/page/valid_code/code_form_page.h"
#include "assistant/ui/widget/valid_code_view.h"
#include "sign_in_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace iw::assistant::test {

struct AccountMoves {
    struct Move {
        QString kind;  // "push", "replace", "close", "pushFrom"
        QString name;
        QVariant arguments;
        QWidget* page = nullptr;
    };
    std::vector<Move> moves;
    std::function<bool(const QString&)> popPredicate;
    QVariant resultOfNextPush;

    QStringList names() const {
        QStringList list;
        for (const Move& move : moves) list << move.kind + QLatin1Char(' ') + move.name;
        return list;
    }
};

class AccountTest : public SignInTest {
public:
    void SetUp() override {
        SignInTest::SetUp();
        routing::installPageNavigation({
            .push =
                [this](int, const QString& name, const QVariant& arguments) {
                    nav.moves.push_back({"push", name, arguments});
                },
            .close =
                [this](QWidget* page, const QVariant&) {
                    nav.moves.push_back({"close", {}, {}, page});
                },
            .replace =
                [this](QWidget* page, const QString& name, const QVariant& arguments) {
                    nav.moves.push_back({"replace", name, arguments, page});
                },
            .pushFrom =
                [this](QWidget* page, const QString& name, const QVariant& arguments) {
                    nav.moves.push_back({"pushFrom", name, arguments, page});
                },
            .pushForResult = [this](int, const QString& name, const QVariant& arguments) -> QCoro::Task<QVariant> {
                nav.moves.push_back({"push", name, arguments});
                return answer(nav.resultOfNextPush);
            },
            .popUntil = [this](int, const std::function<bool(const QString&)>& predicate) { nav.popPredicate = predicate; },
        });
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("delayToLogin"), [this] { ++delayToLogin; });
    }
    void TearDown() override {
        routing::installPageNavigation({});
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("delayToLogin"), [] {});
        SignInTest::TearDown();
    }

    // The code the fake cloud sent last.
    std::string lastCode() {
        return cloud.withModel([](CloudModel& model) { return model.sentCodes.empty() ? std::string() : model.sentCodes.back().code; });
    }
    // Asks for a code on the page and types the one that came.
    void requestAndType(CodeFormPage& page, const std::string& code = {}) {
        runTask(page.codeView()->requestCode());
        QTest::keyClicks(page.codeView()->field(), QString::fromStdString(code.empty() ? lastCode() : code));
    }
    // Waits for the newest toast to read the text (a toast shows a turn of the loop later).
    static bool toastShows(const QString& text) {
        return iw::test::waitUntil([&] { return lastToastText() == plain(text); });
    }
    int sentTo(const std::string& path, std::size_t from = 0) const {
        const std::vector<std::string> all = paths(cloud, from);
        return static_cast<int>(std::count(all.begin(), all.end(), path));
    }
    // The body of the last request to the path, empty when none.
    std::string lastBody(const std::string& path) const {
        std::string body;
        for (const RecordedRequest& request : cloud.requests())
            if (request.path.substr(5) == path) body = request.body;
        return body;
    }
    // A user of the fake cloud signed in on the client.
    std::int64_t signInUser(CloudUser user) { return signInUser(cloud, std::move(user)); }
    // The same on a private server: the second fake cloud, the sign-in's address.
    std::int64_t signInPrivately(CloudUser user) {
        HttpManager::_getInstance().setBaseUrl(cn.baseUrl());
        runTask(auth->setLastLoginUrl(cn.baseUrl()).wait());
        return signInUser(cn, std::move(user));
    }
    std::int64_t signInUser(FakeCloud& where, CloudUser user) {
        const auto [id, token] = where.withModel([&](CloudModel& model) {
            const std::int64_t userId = model.addUser(std::move(user)).userId;
            return std::pair{userId, model.issueToken(userId)};
        });
        auth->setToken(QString::fromStdString(token));
        return id;
    }

    AccountMoves nav;
    int delayToLogin = 0;

private:
    static QCoro::Task<QVariant> answer(QVariant value) { co_return value; }
};

}  // namespace iw::assistant::test
