#include "assistant/device_manager/device_database.h"
#include "tablet_link_fixture.h"

#include <QDirIterator>

namespace iw::assistant::test {
namespace {

DeviceEntity device(const char* sn, std::optional<QString> token, const char* name = "Tab") {
    DeviceEntity made;
    made.deviceName = QString::fromLatin1(name);
    made.address = QStringLiteral("192.168.1.20");
    made.port = 8100;
    made.sn = QString::fromLatin1(sn);
    made.version = 12;
    made.token = std::move(token);
    return made;
}

QStringList serials(const std::vector<DeviceEntity>& devices) {
    QStringList sns;
    for (const DeviceEntity& stored : devices) sns << stored.sn.value_or(QString());
    return sns;
}

class DeviceDatabaseTest : public TabletLinkTest {
public:
    StorageDeviceDatabaseImpl database{QStringLiteral("link"), QStringLiteral("devices"), folder.path()};
};

TEST_F(DeviceDatabaseTest, StoresEncryptedJsonInFieldOrderWithUnsetFieldsAsNull) {
    DeviceEntity partial;
    partial.sn = QStringLiteral("SN1");
    runTask(database.addDevice(partial));
    const std::shared_ptr<KeyValueStore> store =
        runTask(KeyValueStore::open(QStringLiteral("link"), folder.path(), QStringLiteral("tablet-link-test")));
    runTask(store->lastSave().wait());
    EXPECT_EQ(store->read(QStringLiteral("devices")).dump(),
              R"([{"deviceName":null,"address":null,"port":null,"sn":"SN1","version":null,"token":null}])");

    int files = 0;
    for (QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (!file.fileName().contains(QLatin1String("link")) || file.fileName().contains(QLatin1String("link_devices"))) continue;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++files;
        EXPECT_FALSE(file.readAll().contains("SN1")) << file.fileName().toStdString();
    }
    EXPECT_GT(files, 0);
}

TEST_F(DeviceDatabaseTest, AddingAStoredSerialMovesItLastWithTheNewFields) {
    runTask(database.addDevice(device("A", QStringLiteral("t1"))));
    runTask(database.addDevice(device("B", QStringLiteral("t2"))));
    runTask(database.addDevice(device("A", std::nullopt, "Renamed")));
    const std::vector<DeviceEntity> devices = runTask(database.getDevices());
    EXPECT_EQ(serials(devices), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(devices.back().deviceName, QStringLiteral("Renamed"));
    EXPECT_EQ(devices.back().token, std::nullopt);
}

TEST_F(DeviceDatabaseTest, RemovesByTokenAndBySerial) {
    runTask(database.addDevice(device("A", QStringLiteral("t"))));
    runTask(database.addDevice(device("B", QString())));
    runTask(database.addDevice(device("C", std::nullopt)));
    runTask(database.removeNoToken());
    EXPECT_EQ(serials(runTask(database.getDevices())), QStringList{QStringLiteral("A")});
    runTask(database.removeDevice(QStringLiteral("A")));
    EXPECT_TRUE(runTask(database.getDevices()).empty());
}

TEST_F(DeviceDatabaseTest, OperationsStartedTogetherNeverLoseAnUpdate) {
    // Started without waiting, as pages do: each read-modify-write must see the previous one's list.
    QCoro::Task<int> first = database.addDevice(device("A", QStringLiteral("t")));
    QCoro::Task<int> second = database.addDevice(device("B", QStringLiteral("t")));
    QCoro::Task<int> third = database.removeDevice(QStringLiteral("A"));
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(std::move(third));
    EXPECT_EQ(serials(runTask(database.getDevices())), QStringList{QStringLiteral("B")});
}

TEST_F(DeviceDatabaseTest, DevicesAreTheSameBySerialOnly) {
    EXPECT_TRUE(sameDevice(device("A", QStringLiteral("x"), "One"), device("A", std::nullopt, "Two")));
    EXPECT_FALSE(sameDevice(device("A", QStringLiteral("x")), device("B", QStringLiteral("x"))));
}

}  // namespace
}  // namespace iw::assistant::test
