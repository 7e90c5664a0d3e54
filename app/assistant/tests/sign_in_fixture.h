#pragma once
// The world of the sign-in tests: the cloud fixture with the settings store, the com flavour,
// and api.prodComUrl and api.prodCnUrl pointing at two fake clouds (the second one, `cn`, for
// the region switch); a fake clock; toasts cleared before and after.

#include "cloud_fixture.h"
#include "lib_base/flavor.h"
#include "lib_base/settings_service.h"
#include "lib_base/ui/easy_float.h"
#include "page_fixture.h"
#include "test_support/fake_clock.h"
#include "test_support/wait_until.h"

#include <optional>

namespace iw::assistant::test {

using iw::test::RecordedRequest;

class SignInTest : public CloudTest {
public:
    void SetUp() override {
        CloudTest::SetUp();
        const QByteArray json = QByteArray(R"({"logUpload.signingKey": ")") + FakeCloud::testSigningKey + R"(", "api.prodComUrl": ")" +
                                cloud.baseUrl().toUtf8() + R"(", "api.prodCnUrl": ")" + cn.baseUrl().toUtf8() + R"("})";
        regions.emplace(json);
        savedFlavor = flavor();
        setFlavor(Flavor::com);
        clock.install();
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        ui::EasyFloat::instance().dismiss();
    }
    void TearDown() override {
        ui::EasyFloat::instance().dismiss();
        runTask(settings->setUrlIndex(std::nullopt).wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        setClock(nullptr);
        setFlavor(savedFlavor);
        regions.reset();
        CloudTest::TearDown();
    }

    // A user of a fake cloud with a password and a file server.
    static std::int64_t addUser(FakeCloud& where, CloudUser user) {
        return where.withModel([&](CloudModel& model) { return model.addUser(std::move(user)).userId; });
    }
    // Lets a controller just registered take its onReady (the next turn of the loop).
    static void settle() { QCoreApplication::sendPostedEvents(); }
    QString base() const { return HttpManager::_getInstance().client().options().baseUrl; }
    // The recorded requests from the index on, and their paths with "/api/" cut off.
    static std::vector<RecordedRequest> sentSince(const FakeCloud& where, std::size_t from) {
        std::vector<RecordedRequest> all = where.requests();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())));
        return all;
    }
    static std::vector<std::string> paths(const FakeCloud& where, std::size_t from = 0) {
        std::vector<std::string> list;
        for (const RecordedRequest& request : sentSince(where, from)) list.push_back(request.path.substr(5));
        return list;
    }

    FakeCloud cn;
    std::optional<ScopedConfig> regions;
    std::optional<Flavor> savedFlavor;
    iw::test::FakeClock clock;
    std::shared_ptr<SettingsService> settings;
};

}  // namespace iw::assistant::test
