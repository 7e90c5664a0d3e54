/*
 * Puts a client and a cloud that can talk to each other around a store fixture. SetUp() works from
 * the inside out: interceptors, the auth service, the base address, then the cloud's user and
 * object, and last the token that signs the client in. Tests change the cloud through withModel()
 * and judge the client by the requests the cloud recorded. The bytes and md5 members are the
 * common reference for object, summary and server record. TearDown() takes back the process-wide
 * parts before the base fixture goes.
 */
#pragma once
// A real app database and the fake cloud with the start-up interceptors and a signed-in user,
// whose summary 7 has the handwriting object "hw-1"; the signed-in user's mark folder is emptied
// around each test. Over the store's fixture, or over another fixture made on it.

#include "knowledge_store_fixture.h"
#include "start_up_interceptors.h"

#include "knowledge_base/generated/json/summary_records.h"

#include "core/app_paths.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/auth_service.h"
#include "lib_base/key_value_store.h"

#include <QCryptographicHash>

namespace iw::knowledge_base::test {

using namespace iw::test::fake_cloud;

// Server times are in milliseconds; fromServerMilliseconds() converts one before it is compared
// with a row's time.
constexpr qint64 kServerTime = 1'700'000'000'000;

// Base has to offer folder, database and add() besides SetUp() and TearDown(). They are reached
// through this-> because a template does not look up plain names in a base that depends on its
// parameter.
template <class Base>
class HandwritingCloudOver : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        installStartUpInterceptors();
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(this->folder.path()));
        runTask(auth->init());
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        // User, object, summary and token are made in one call, since the summary and the token
        // both need the new user's id.
        const std::string token = cloud.withModel([this](CloudModel& model) {
            const std::int64_t user = model.addUser({.email = "a@b.c", .userName = "Ada"}).userId;
            model.objects["hw-1"] = bytes;
            model.summary.byUser[user].summaries.push_back(Json{{"id", 7}, {"handwriteInnerName", "hw-1"}, {"handwriteMD5", md5.toStdString()}});
            return model.issueToken(user);
        });
        auth->setToken(QString::fromStdString(token));
        QDir(markFolder()).removeRecursively();
    }
    void TearDown() override {
        QDir(markFolder()).removeRecursively();
        // A save still under way is waited for before the service is removed and the base fixture
        // is torn down.
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        Base::TearDown();
    }
    static QString markFolder() { return applicationSupportDir() + QStringLiteral("/default/.mark_file"); }
    SummaryEntity serverRecord(const char* name) const {
        SummaryEntity server;
        server.id = 7;
        server.commentHandwriteName = QString::fromLatin1(name);
        server.handwriteMD5 = md5;
        server.handwriteInnerName = QStringLiteral("hw-1");
        server.lastModifiedTime = kServerTime;
        return server;
    }
    // An entry whose comment's handwriting is the mark in the cloud's summary 7.
    db::KnowledgeData entryWithMark(const std::string& mark) {
        const QString markMd5 = QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(mark), QCryptographicHash::Md5).toHex());
        cloud.withModel([&](CloudModel& model) {
            model.objects["hw-1"] = mark;
            // Changes the first summary of each user, so each needs at least one; SetUp() provides
            // it. Object and digest change together, or a download would fail its digest check.
            for (auto& [user, summaries] : model.summary.byUser) summaries.summaries.front()["handwriteMD5"] = markMd5.toStdString();
        });
        const db::KnowledgeData entry = this->add(QStringLiteral("e"));
        runTask(this->database->executor().execute(
            QStringLiteral("UPDATE knowledge SET service_id = 7, comment_handwrite_name = 'c.mark', handwrite_m_d5 = ?2 WHERE id = ?1"), {entry.id, markMd5}));
        // This is the entry as add() returned it, before the UPDATE. Its id is good for use, but
        // the service id, name and digest have to be read from the database.
        return entry;
    }
    std::size_t downloads() const {
        std::size_t count = 0;
        for (const iw::test::RecordedRequest& request : cloud.requests()) count += request.path.starts_with("/download/");
        return count;
    }

    FakeCloud cloud;
    std::shared_ptr<AuthService> auth;
    // Must stay above md5, which is computed from it: members are initialised in the order of
    // their declaration.
    const std::string bytes = "a drawing of the server";
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex());
};

using HandwritingCloudTest = HandwritingCloudOver<KnowledgeStoreTest>;

}  // namespace iw::knowledge_base::test
