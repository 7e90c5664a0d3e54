// The fake cloud's own rules, spoken to with a bare Qt client: the device-header check, the
// object store, the file sync's channel check, the numbered faults and the stop with a stalled
// answer.

#include "fake_cloud/fake_cloud.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <gtest/gtest.h>

#include <memory>

namespace iw::test::fake_cloud {
namespace {

// The status stays 0 when no HTTP answer came, for instance on a broken connection.
struct Reply {
    int status = 0;
    QByteArray body;
};

// Sends one request and waits for its end through waitUntil, so a test reads like a run of plain
// calls. A timeout is reported as a failure but does not end the test.
Reply send(QNetworkAccessManager& network, const QByteArray& method, const QString& url, const QByteArray& body = {},
           const QList<std::pair<QByteArray, QByteArray>>& headers = {}) {
    QNetworkRequest request{QUrl(url)};
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    // Takes the method as text, so one helper serves every verb used here. The pointer owns the
    // reply and frees it on return.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

TEST(FakeCloud, DriveNamesCompareIgnoringLetterCaseAndKeepTheirOwn) {
    CloudModel model;
    model.seedSyncRoots();
    model.addFileAt("/NOTE/Note/a.note", "a");
    // Every part of the path differs in case from what was stored, while the entry has to keep the
    // name it was given.
    const DriveEntry* found = model.entryAt("/note/NOTE/A.Note");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->fileName, "a.note");
    // Compares addresses: adding a folder that exists under another letter case must return that
    // entry, not make a second one.
    EXPECT_EQ(&model.addFolders("/note/note"), model.entryAt("/NOTE/Note"));
}

TEST(FakeCloud, RefusesAnApiRequestWithoutDeviceHeadersAndKeepsStoredObjects) {
    FakeCloud cloud;
    QNetworkAccessManager network;
    // Without device headers the answer is 400, not 401, so that check comes before the one for
    // the token.
    const Reply bare = send(network, "POST", cloud.baseUrl() + QStringLiteral("user/query"), "{}");
    EXPECT_EQ(bare.status, 400);
    EXPECT_EQ(Json::parse(bare.body.toStdString())["errorCode"], "E0400");

    const QList<std::pair<QByteArray, QByteArray>> device{
        {"version", "202407"}, {"equipmentNo", "WINDOWS_0f8fad5b-d9cb-469f-a165-70867728950e"}, {"platform", "WINDOWS"}};
    // The same request with the headers gets past the first check and fails on the missing token
    // instead.
    EXPECT_EQ(send(network, "POST", cloud.baseUrl() + QStringLiteral("user/query"), "{}", device).status, 401);

    const QString object = QString::fromStdString(cloud.origin()) + QStringLiteral("/store/a/b.bin");
    // The length is given because the data starts with a zero byte, at which a plain literal would
    // end. It shows that objects are kept as bytes, not as text.
    EXPECT_EQ(send(network, "PUT", object, QByteArray("\0\1bytes", 7)).status, 200);
    const Reply back = send(network, "GET", object);
    EXPECT_EQ(back.status, 200);
    EXPECT_EQ(back.body, QByteArray("\0\1bytes", 7));
    EXPECT_EQ(send(network, "OPTIONS", object).status, 200);
    // The object's key is the path after "/store/", with its inner slash kept.
    EXPECT_EQ(cloud.withModel([](CloudModel& model) { return model.objects.count("a/b.bin"); }), 1u);
    // Two POSTs, one PUT, one GET and one OPTIONS: refused requests are recorded too.
    EXPECT_EQ(cloud.requests().size(), 5u);
}

TEST(FakeCloud, AnAppliedObjectTakesOnlyItsPutAuthorizationAndTheProbeNeedsNoHeaders) {
    FakeCloud cloud;
    QNetworkAccessManager network;
    const std::string authorization = cloud.withModel([](CloudModel& model) {
        // Puts an application straight into the model, so the rule is tested without the apply
        // call. Its key is the object name used below, and its last field is the authorization the
        // PUT must carry.
        model.uploads.push_back({"upload-7", "a.pdf", "0", "md5", 3, "secret-7"});
        return model.uploads.back().putAuthorization;
    });
    const QString object = QString::fromStdString(cloud.origin()) + QStringLiteral("/store/upload-7");
    // No header and a wrong one are both refused; the exact value then passes with the same body,
    // so the header alone makes the difference.
    EXPECT_EQ(send(network, "PUT", object, "abc").status, 403);
    EXPECT_EQ(send(network, "PUT", object, "abc", {{"Authorization", "secret-8"}}).status, 403);
    EXPECT_EQ(send(network, "PUT", object, "abc", {{"Authorization", QByteArray::fromStdString(authorization)}}).status, 200);

    // Sent without device headers, which would bring a 400 on an ordinary API call.
    EXPECT_EQ(send(network, "GET", cloud.baseUrl() + QStringLiteral("official/user/account/login/new")).status, 200);
    // A scripted fault takes the place of the normal answer just seen on the same path.
    cloud.setFault("GET", "official/user/account/login/new", {.status = 405});
    EXPECT_EQ(send(network, "GET", cloud.baseUrl() + QStringLiteral("official/user/account/login/new")).status, 405);
}

TEST(FakeCloud, FileSyncCallsNeedAChannelAndEquipmentNoOfTheirOwnDevice) {
    FakeCloud cloud;
    const std::string token = cloud.withModel([](CloudModel& model) {
        model.seedSyncRoots();
        return model.issueToken(model.addUser({.email = "a@b.c"}).userId);
    });
    const QByteArray device = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // The channel is made of the token, the platform joined to the device id, and a number, with
    // underscores between the three.
    const QByteArray goodChannel = QByteArray::fromStdString(token) + "_WINDOWS" + device + "_123";
    // The two values under test are parameters and the rest of the request is fixed, so a refusal
    // can be traced to one of them. Note the device id's prefix: "WINDOWS_" in the header, but
    // "WINDOWS-" in the body.
    const auto query = [&](const QByteArray& channel, const QByteArray& equipmentNo) {
        QNetworkAccessManager network;
        return send(network, "POST", cloud.baseUrl() + QStringLiteral("file/3/files/query/by/path_v3"),
                    R"({"path":"/NOTE/Note","equipmentNo":")" + equipmentNo + "\"}",
                    {{"version", "202407"}, {"equipmentNo", "WINDOWS_" + device}, {"platform", "WINDOWS"},
                     {"x-access-token", QByteArray::fromStdString(token)}, {"channel", channel}});
    };
    // The accepted case comes first; without it the refusals below could have some other cause.
    const Reply good = query(goodChannel, "WINDOWS-" + device);
    EXPECT_EQ(good.status, 200);
    EXPECT_EQ(Json::parse(good.body.toStdString())["entriesVO"]["path_display"], "/NOTE/Note");
    // Each case breaks one thing: a channel without its closing number, a channel with a foreign
    // token, and a body whose equipment number has an underscore where the dash belongs.
    for (const auto& [channel, equipmentNo] : {std::pair(QByteArray::fromStdString(token) + "_WINDOWS" + device + "_", "WINDOWS-" + device),
                                               std::pair("other_WINDOWS" + device + "_123", "WINDOWS-" + device),
                                               std::pair(goodChannel, QByteArray("WINDOWS_") + device)}) {
        const Reply refused = query(channel, equipmentNo);
        EXPECT_EQ(refused.status, 400) << channel.toStdString() << " " << equipmentNo.toStdString();
        EXPECT_EQ(Json::parse(refused.body.toStdString())["errorCode"], "E0402");
    }
}

TEST(FakeCloud, RefusesToMoveAFolderIntoItselfOrBelowItself) {
    FakeCloud cloud;
    const auto [token, folderId] = cloud.withModel([](CloudModel& model) {
        model.seedSyncRoots();
        model.addFolders("/NOTE/Note/A/B");
        // The folder's id is read before any move, since the call names the folder by id and its
        // path changes later.
        return std::pair(model.issueToken(model.addUser({.email = "a@b.c"}).userId), model.entryAt("/NOTE/Note/A")->id);
    });
    const QByteArray device = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const auto move = [&](const QByteArray& target) {
        QNetworkAccessManager network;
        return send(network, "POST", cloud.baseUrl() + QStringLiteral("file/3/files/move_v3"),
                    R"({"id":")" + QByteArray::fromStdString(folderId) + R"(","to_path":")" + target + R"(","equipmentNo":"WINDOWS-)" + device + "\"}",
                    {{"version", "202407"}, {"equipmentNo", "WINDOWS_" + device}, {"platform", "WINDOWS"},
                     {"x-access-token", QByteArray::fromStdString(token)},
                     {"channel", QByteArray::fromStdString(token) + "_WINDOWS" + device + "_123"}});
    };
    // The first target lies in the folder's child B, the second directly in the folder itself.
    // Either would cut the folder off from the root.
    for (const QByteArray& target : {QByteArray("/NOTE/Note/A/B/A"), QByteArray("/NOTE/Note/A/A")}) {
        const Reply refused = move(target);
        // The error code is checked rather than the status, as a refusal can come with status 200.
        EXPECT_EQ(Json::parse(refused.body.toStdString())["errorCode"], "E0323") << target.toStdString();
    }
    // A move within the same parent works as a rename, and it also shows that the refused moves
    // left the folder usable.
    EXPECT_EQ(Json::parse(move("/NOTE/Note/C").body.toStdString())["entriesVO"]["path_display"], "/NOTE/Note/C");
    // B was never moved itself but has to be found below the new name.
    EXPECT_EQ(cloud.withModel([](CloudModel& model) { return model.pathOf(*model.entryAt("/NOTE/Note/C/B")); }), "/NOTE/Note/C/B");
}

TEST(FakeCloud, StopsAfterReleasingAStalledAnswer) {
    QNetworkAccessManager network;
    // Declared outside the block so that the client and its reply outlive the cloud.
    std::unique_ptr<QNetworkReply> reply;
    {
        FakeCloud cloud;
        cloud.setFault("GET", "/store/", {.stall = true}, Times::always);
        reply.reset(network.get(QNetworkRequest(QUrl(QString::fromStdString(cloud.origin()) + QStringLiteral("/store/x")))));
        // Leaving the block before the request has arrived would stop an idle cloud and prove
        // nothing.
        ASSERT_TRUE(waitUntil([&] { return cloud.stalledCount() == 1; }));
    }
    // The cloud is gone by now, so the reply can end only if stopping let go of the stalled
    // answer.
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
}

// The numbered faults on the object store's routes, whose PUT the model applies: the k-th
// request of every route or of one, failed, cut, held before or after the model took it.
TEST(FakeCloud, NumberedFaultsMeetTheirRequestAndHoldUntilReleased) {
    FakeCloud cloud;
    QNetworkAccessManager network;
    const QString base = QString::fromStdString(cloud.origin()) + QStringLiteral("/store/");
    // Counts the key in the model itself, so the check sends no request that would be counted
    // towards a fault.
    const auto stored = [&](const std::string& key) { return cloud.withModel([&](CloudModel& model) { return model.objects.count(key); }); };

    // With k = 2 the PUT of "a" passes, the first PUT of "b" fails, and its repeat, the third
    // request, passes again: the fault fires once.
    cloud.setNumberedFault({.kind = NumberedFault::Kind::status, .k = 2, .status = 500});
    EXPECT_EQ(send(network, "PUT", base + QStringLiteral("a"), "aaaa").status, 200);
    EXPECT_EQ(send(network, "PUT", base + QStringLiteral("b"), "bbbb").status, 500);
    EXPECT_EQ(stored("b"), 0u) << "a failed request never reaches the model";
    EXPECT_EQ(send(network, "PUT", base + QStringLiteral("b"), "bbbb").status, 200);

    // Counted on the GET route alone: the PUT in between passes.
    cloud.setNumberedFault({.kind = NumberedFault::Kind::cut, .k = 2, .method = "GET", .path = "/store/", .cutAfter = 2});
    // The first GET counted, which passes whole.
    EXPECT_EQ(send(network, "GET", base + QStringLiteral("a")).body, "aaaa");
    EXPECT_EQ(send(network, "PUT", base + QStringLiteral("c"), "cccc").status, 200);
    // The second GET, so it is cut after 2 of its 4 bytes. The PUT before it did not count, as its
    // method differs.
    const Reply cut = send(network, "GET", base + QStringLiteral("b"));
    // Checks just that the body is not whole, since how much a client sees of a cut answer may
    // vary.
    EXPECT_NE(cut.body, "bbbb");
    // One for the status fault and one for the cut: setting a new fault does not reset this count.
    EXPECT_EQ(cloud.firedNumbered(), 2);

    // One held PUT: where it is held, what releaseNumbered is told, whether the object is stored
    // during the hold and after it, and the status the client gets.
    struct Row {
        NumberedFault::Kind kind;
        bool apply;
        bool storedWhileHeld;
        bool storedAfter;
        int status;
    };
    // Held before the model, the PUT is not stored yet, and the release decides: false gives 503
    // and no object, true stores it. Held after the model, the object is there while the client
    // still waits for its answer.
    const Row rows[] = {{NumberedFault::Kind::holdBefore, false, false, false, 503},
                        {NumberedFault::Kind::holdBefore, true, false, true, 200},
                        {NumberedFault::Kind::holdAfter, true, true, true, 200}};
    int n = 0;
    for (const Row& row : rows) {
        // A fresh key for each row, so an object stored by an earlier row cannot make a later
        // check pass.
        const std::string key = "held" + std::to_string(++n);
        cloud.setNumberedFault({.kind = row.kind, .k = 1});
        std::unique_ptr<QNetworkReply> reply(network.put(QNetworkRequest(QUrl(base + QString::fromStdString(key))), QByteArray("held")));
        // The request arrives through the event loop, so the model may be looked at only once the
        // hold is reported.
        ASSERT_TRUE(waitUntil([&] { return cloud.heldNumbered() == 1; })) << n;
        EXPECT_EQ(stored(key), row.storedWhileHeld ? 1u : 0u) << n;
        // The client must still be waiting, whether or not the model already has the object.
        EXPECT_FALSE(reply->isFinished()) << n;
        cloud.releaseNumbered(row.apply);
        ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); })) << n;
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), row.status) << n;
        EXPECT_EQ(stored(key), row.storedAfter ? 1u : 0u) << n;
        // A hold left over would be counted in the next row's wait and let it go on too early.
        EXPECT_EQ(cloud.heldNumbered(), 0) << n;
    }
}

// Differs from the stalled case in that the request has not reached the model and releaseNumbered
// is never called, so stopping has to end the hold by itself.
TEST(FakeCloud, StopsWhileARequestIsHeldBeforeTheModel) {
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply;
    {
        FakeCloud cloud;
        cloud.setNumberedFault({.kind = NumberedFault::Kind::holdBefore, .k = 1});
        reply.reset(network.get(QNetworkRequest(QUrl(QString::fromStdString(cloud.origin()) + QStringLiteral("/store/x")))));
        // Makes sure the request is really held when the cloud is destroyed at the end of the
        // block.
        ASSERT_TRUE(waitUntil([&] { return cloud.heldNumbered() == 1; }));
    }
    // Any end of the reply will do, an error included; what counts is that neither the stop nor
    // the client hangs.
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
}

}  // namespace
}  // namespace iw::test::fake_cloud
