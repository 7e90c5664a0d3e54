// The picture-file camera, the Qt Multimedia cameras of this machine, and the Linux permissions
// over a device folder the test makes.

#include "camera/camera.h"
#include "camera/permissions.h"

#include "test_support/run_task.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace iw::camera {
namespace {

using test::runTask;

TEST(PictureFileCamera, ShowsThePictureAndTakesJpegCopiesOfIt) {
    const QTemporaryDir folder;
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = folder.filePath(QStringLiteral("scene.png"));
    ASSERT_TRUE(picture.save(path));
    const auto source = pictureFileCamera(path);
    ASSERT_EQ(source->availableCameras().size(), 1u);
    const auto controller = source->createController(source->availableCameras().front(), folder.path());
    EXPECT_EQ(controller->previewSize(), std::nullopt);
    QSignalSpy frames(controller.get(), &CameraController::previewFrame);
    runTask(controller->initialize());
    EXPECT_TRUE(controller->isInitialized());
    EXPECT_EQ(controller->previewSize(), QSize(400, 300));
    ASSERT_EQ(frames.size(), 1);
    const QString taken = runTask(controller->takePicture());
    EXPECT_TRUE(taken.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(QImage(taken).size(), QSize(400, 300));
    EXPECT_NE(runTask(controller->takePicture()), taken) << "each picture has its own file";
    runTask(controller->dispose());
    runTask(controller->dispose());
    EXPECT_FALSE(controller->isInitialized());
    EXPECT_THROW(runTask(controller->takePicture()), CameraError);
}

TEST(PictureFileCamera, AnUnreadablePictureFailsTheOpening) {
    const QTemporaryDir folder;
    const auto source = pictureFileCamera(folder.filePath(QStringLiteral("missing.png")));
    const auto controller = source->createController(source->availableCameras().front(), folder.path());
    EXPECT_THROW(runTask(controller->initialize()), CameraError);
    EXPECT_FALSE(controller->isInitialized());
}

TEST(QtMultimediaCameras, ListsTheMachinesVideoInputs) {
    const auto source = qtMultimediaCameras();
    if (!source->availableCameras().empty()) GTEST_SKIP() << "this machine has a camera";
    EXPECT_THROW(source->createController({QStringLiteral("no such"), QStringLiteral("none")}, QString()), CameraError);
}

TEST(LinuxPermissions, TheCameraIsDeniedWhenAVideoDeviceRefusesTheUser) {
    struct Row {
        const char* name;
        QStringList devices;
        int openError;
        bool denied;
    };
    for (const Row& row : {Row{"no video device", {QStringLiteral("null")}, EACCES, false},
                           Row{"a device that opens", {QStringLiteral("video0")}, 0, false},
                           Row{"a device that refuses", {QStringLiteral("video0"), QStringLiteral("video1")}, EACCES, true},
                           Row{"a device that is busy", {QStringLiteral("video0")}, EBUSY, false}}) {
        SCOPED_TRACE(row.name);
        const QTemporaryDir devices;
        for (const QString& device : row.devices) {
            QFile file(devices.filePath(device));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QStringList opened;
        LinuxPermissions permissions(devices.path(), [&](const QString& path) {
            opened.append(path.section(u'/', -1));
            return row.openError;
        });
        EXPECT_EQ(permissions.isDenied(Permission::camera), row.denied);
        EXPECT_EQ(permissions.isPermanentlyDenied(Permission::camera), row.denied);
        EXPECT_FALSE(permissions.isDenied(Permission::photos));
        EXPECT_FALSE(opened.contains(QStringLiteral("null")));
    }
}

}  // namespace
}  // namespace iw::camera
