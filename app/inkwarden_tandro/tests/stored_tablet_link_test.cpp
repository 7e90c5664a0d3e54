/*
 * Writes one paired device into the device database, reads it back through the link, hands its
 * address over as the target and probes the transfer port against a real local listener. The
 * device store, the port table and the keyboard-link controller are shared by the whole process,
 * so the test ends by emptying the first, resetting the second and removing the third.
 */
#include "assistant/device_manager/device_database.h"
#include "assistant/model/net/tablet_link_ports.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_logic.h"
#include "lib_base/dependency_registry.h"
#include "services/stored_tablet_link.h"
#include "test_support/run_task.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace iw::test {
namespace {

// The tray's keyboard entry reads the paired-device store and drives the keyboard-link controller.
TEST(StoredTabletLink, ListsTheStoreSetsTheTargetAndChecksTheTransferPort) {
    assistant::DeviceEntity device;
    device.deviceName = QStringLiteral("Tab");
    device.address = QStringLiteral("127.0.0.1");
    device.sn = QStringLiteral("SN1");
    device.token = QStringLiteral("t");
    runTask(assistant::DeviceDatabase::provider().writeKey({device}));
    shell::StoredTabletLink link;
    const std::vector<shell::PairedTablet> tablets = runTask(link.getDevices());
    ASSERT_EQ(tablets.size(), 1U);
    EXPECT_EQ(tablets[0].address, QStringLiteral("127.0.0.1"));

    link.setTargetAddress(tablets[0].address);
    EXPECT_EQ(assistant::keyboard_link::keyboardLinkLogic()->targetIp, QStringLiteral("127.0.0.1"));

    QTcpServer tablet;
    ASSERT_TRUE(tablet.listen(QHostAddress::LocalHost, 0));
    // Listening on port 0 lets the system pick a free port, so the shared table can be filled only
    // now, before checkPort looks at it.
    assistant::tabletLinkPorts().transfer = tablet.serverPort();
    EXPECT_TRUE(runTask(link.checkPort(QStringLiteral("127.0.0.1"))));
    tablet.close();
    EXPECT_FALSE(runTask(link.checkPort(QStringLiteral("127.0.0.1"))));
    assistant::tabletLinkPorts() = assistant::TabletLinkPorts{};
    runTask(assistant::DeviceDatabase::provider().writeKey({}));
    DependencyRegistry::instance().remove<assistant::keyboard_link::KeyboardLinkLogic>({}, RemoveMode::force);
}

}  // namespace
}  // namespace iw::test
