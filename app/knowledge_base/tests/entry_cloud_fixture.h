#pragma once
// The entry processor against the fake cloud and a real app database: a private cloud takes the
// handwriting uploads into the cloud's objects, which its download route serves again. A second
// database stands for another device of the same user; its mark folder is the same folder, so a
// device switch empties it.

#include "handwriting_cloud_fixture.h"

#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/core/server_values.h"
#include "knowledge_base/sync/core/sync_dao.h"
#include "knowledge_base/sync/entity/single_entity_sync_executor.h"
#include "knowledge_base/sync/entity/single_knowledge_processor.h"

#include "lib_base/settings_service.h"

#include <QFile>

#include <map>

namespace iw::knowledge_base::test {

using Executor = SingleEntitySyncExecutor<db::KnowledgeData, SummaryEntity>;

class EntryCloudTest : public HandwritingCloudTest {
protected:
    void SetUp() override {
        HandwritingCloudTest::SetUp();
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        runTask(auth->setLastLoginUrl(cloud.baseUrl()).wait());
        cloud.withModel([](CloudModel& model) {
            model.upload.privateCloud = true;
            model.upload.fileServer.clear();
            for (auto& [user, store] : model.summary.byUser) store.summaries.clear();
        });
    }
    void TearDown() override {
        if (other) {
            useDatabase(database);
            runTask(other->close());
            other.reset();
            QDir(db::userDatabaseFolder(QStringLiteral("other"))).removeRecursively();
        }
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        HandwritingCloudTest::TearDown();
    }

    std::shared_ptr<SingleKnowledgeProcessor> processor() const {
        auto local = std::make_shared<LocalRepository>();
        return std::make_shared<SingleKnowledgeProcessor>(local, net, std::make_shared<FileSync>(local, net));
    }
    void execute(std::optional<db::KnowledgeData> local, std::optional<SummaryEntity> server) const {
        runTask(Executor(processor()).execute(std::move(local), std::move(server)));
    }
    // Every local row against the server's record of its id, then every server record no row
    // names, as a full sync pairs them.
    void fullSync() {
        std::map<qint64, SummaryEntity> server;
        for (const SummaryEntity& entry : serverEntries()) server.emplace(*entry.id, entry);
        for (const db::KnowledgeData& row : runTask(SyncDao().getAllKnowledge())) {
            std::optional<SummaryEntity> record;
            if (row.serviceId && server.contains(*row.serviceId)) record = server.extract(*row.serviceId).mapped();
            execute(row, record);
        }
        for (const auto& [id, record] : server) execute(runTask(SyncDao().getKnowledgeByServerId(id)), record);
    }

    std::vector<SummaryEntity> serverEntries() {
        return cloud.withModel([](CloudModel& model) {
            std::vector<SummaryEntity> entries;
            for (const auto& [user, store] : model.summary.byUser)
                for (const Json& entry : store.summaries) entries.push_back(SummaryEntity::fromJson(entry));
            return entries;
        });
    }
    std::optional<std::string> object(const QString& key) {
        return cloud.withModel([&](CloudModel& model) -> std::optional<std::string> {
            const auto found = model.objects.find(key.toStdString());
            if (found == model.objects.end()) return std::nullopt;
            return found->second;
        });
    }
    std::vector<std::string> requestPaths(std::size_t from) const {
        std::vector<std::string> paths;
        const std::vector<iw::test::RecordedRequest> all = cloud.requests();
        for (std::size_t i = from; i < all.size(); ++i) paths.push_back(all[i].method + ' ' + all[i].path);
        return paths;
    }

    // A row of the identifier, modified at the time (milliseconds), with an optional handwriting
    // file of that name and bytes in the mark folder.
    db::KnowledgeData entry(const QString& content, const QString& identifier, qint64 modified, std::optional<QString> handwriting = {},
                            const QByteArray& drawing = "a drawing here") {
        const QString metadata = QStringLiteral(R"({"unique_identifier":"%1"})").arg(identifier);
        const db::KnowledgeData made =
            add(content, NewKnowledge{.commentHandwriteName = handwriting, .lastModifiedTime = fromServerMilliseconds(modified), .metadata = metadata});
        if (handwriting) {
            QDir().mkpath(markFolder());
            QFile file(markFolder() + u'/' + *handwriting);
            if (file.open(QIODevice::WriteOnly)) file.write(drawing);
            const QString digest = QString::fromLatin1(QCryptographicHash::hash(drawing, QCryptographicHash::Md5).toHex());
            runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET handwrite_m_d5 = ?1 WHERE id = ?2"), {digest, made.id}));
        }
        return *stored(made.id);
    }
    void setServiceId(std::int64_t id, std::optional<std::int64_t> serviceId) const {
        runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET service_id = ?1 WHERE id = ?2"),
                                             {serviceId ? db::SqlValue(*serviceId) : db::SqlValue(), id}));
    }

    // The other device's database becomes the registered one (made at the first switch); its
    // mark folder starts empty.
    void switchToOther() {
        if (!other) {
            QDir(db::userDatabaseFolder(QStringLiteral("other"))).removeRecursively();
            other = std::make_shared<db::AppDatabase>(QStringLiteral("other"), db::DatabaseSettings{testPassphrase, {}});
            runTask(other->ready());
        }
        useDatabase(other);
        QDir(markFolder()).removeRecursively();
    }
    void switchToFirst() {
        useDatabase(database);
        QDir(markFolder()).removeRecursively();
    }
    static void useDatabase(const std::shared_ptr<db::AppDatabase>& device) {
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        DependencyRegistry::instance().put(device);
    }

    std::shared_ptr<NetRepository> net = std::make_shared<NetRepository>([] { return QStringLiteral("1"); });
    std::shared_ptr<db::AppDatabase> other;
    std::shared_ptr<SettingsService> settings;
};

}  // namespace iw::knowledge_base::test
