#pragma once
// The world of an upload test: the fake clock, a fake object store that knows the key pair
// "test-id"/"test-secret", requests routed to it, the shared preferences and the files in a
// temporary folder, and the client's log lines collected.

#include "oss_client/oss_client.h"
#include "oss_client/oss_http.h"
#include "shared_prefs/shared_preferences.h"
#include "test_support/fake_clock.h"
#include "test_support/fake_object_store.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

namespace iw::test {

inline const QString testBucket = QStringLiteral("test-bucket");
inline const QString testEndpoint = QStringLiteral("oss.example.test");
// The fake clock's start, as the cloud API's "Date" header gives it.
inline const QString serverDate = QStringLiteral("Tue, 05 Mar 2024 09:07:01 GMT");

// Bytes from a seeded generator: the same file on every run.
inline QByteArray seededBytes(qint64 size, unsigned seed = 7) {
    std::mt19937 generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) bytes[i] = static_cast<char>(generator() & 0xff);
    return bytes;
}

class UploadFixture : public testing::Test {
protected:
    UploadFixture() {
        clock.install();
        store.addAccessKey("test-id", "test-secret");
        oss::OssHttp::setOriginMapForTests([origin = store.origin()](const QString&) { return origin; });
        prefs::useSharedPreferencesFile(prefsPath());
        oss::OssClient::setLogSink([this](const QString& line, std::source_location) { clientLog.append(line); });
    }
    ~UploadFixture() override {
        oss::OssClient::setLogSink({});
        prefs::useSharedPreferencesFile({});
        oss::OssHttp::setOriginMapForTests({});
        setClock(nullptr);
    }

    QString prefsPath() const { return folder.path() + QStringLiteral("/shared_preferences.json"); }

    QString writeFile(const QString& name, const QByteArray& bytes) const {
        const QString path = folder.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The stored record of the key as JSON, read from the preferences file itself.
    nlohmann::ordered_json storedRecord(const QString& uploadKey) const {
        QFile file(prefsPath());
        if (!file.open(QIODevice::ReadOnly)) return nullptr;
        const auto values = nlohmann::ordered_json::parse(file.readAll().toStdString());
        const auto found = values.find(uploadKey.toStdString());
        if (found == values.end()) return nullptr;
        return nlohmann::ordered_json::parse(found->get<std::string>());
    }

    std::vector<StoreRequest> requestsWhere(const std::function<bool(const StoreRequest&)>& test) const {
        std::vector<StoreRequest> found;
        for (const StoreRequest& request : store.requests())
            if (test(request)) found.push_back(request);
        return found;
    }

    FakeClock clock;
    FakeObjectStore store{clock};
    QTemporaryDir folder;
    QStringList clientLog;
};

}  // namespace iw::test
