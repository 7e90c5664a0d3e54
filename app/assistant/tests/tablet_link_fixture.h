#pragma once
// The world of the tablet-link tests: a config with a store password, a folder of the test's
// own with the client id store, the fake tablet's ports in place of the fixed ones.

#include "assistant/model/net/tablet_link_ports.h"
#include "cloud_fixture.h"
#include "fake_tablet/fake_tablet.h"
#include "lib_base/link_device_storage.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::assistant::test {

using iw::test::runTask;
using iw::test::waitUntil;

class TabletLinkTest : public ::testing::Test {
public:
    void SetUp() override {
        links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder.path()));
        runTask(links->init());
        tabletLinkPorts() = TabletLinkPorts{.discovery = responder.port(), .discoveryListen = 0, .transfer = peer.port(),
                                            .keyboard = 0, .clipboard = 0};
    }
    void TearDown() override {
        tabletLinkPorts() = TabletLinkPorts{};
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        QCoreApplication::sendPostedEvents();
    }

    QString clientId() { return links->_getClientId(); }

    ScopedConfig config{R"({"store.password": "tablet-link-test"})"};
    QTemporaryDir folder;
    std::shared_ptr<LinkDeviceStorage> links;
    iw::test::FakeDiscoveryResponder responder;
    iw::test::FakeTransferPeer peer;
};

}  // namespace iw::assistant::test
