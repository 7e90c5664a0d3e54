// The capture page's controller and live-view state over the picture-file camera: the crop to
// the window, the torch, the library, the permission dialog and the application's lifecycle.

#include "core/copy_of.h"
#include "knowledge_base/module/take_photo/camera_session.h"
#include "knowledge_base/module/take_photo/photo_crop.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"

#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace iw::knowledge_base {
namespace {

using test::runTask;

// Both crops keep the window's aspect at the picture's full height or full width and centre the
// rest. A 4000x3000 picture is wider than a 1000x1500 window, so the height stays 3000, the width
// becomes 3000 * 1000 / 1500 = 2000 and the left edge (4000 - 2000) / 2 = 1000.
TEST(PhotoCrop, CutsThePictureToTheWindowsAspectInItsCentre) {
    EXPECT_EQ(windowCrop({4000, 3000}, {1000, 1500}), QRect(1000, 0, 2000, 3000));
    // Here the picture is the taller one, so the width stays: 3000 * 900 / 1600 = 1687.5 is cut to
    // 1687, and the half pixel in the top offset is dropped too, giving 1156.
    EXPECT_EQ(windowCrop({3000, 4000}, {1600, 900}), QRect(0, 1156, 3000, 1687));
    // A window without width has no aspect, and the answer is a null rectangle instead of a
    // division by zero.
    EXPECT_EQ(windowCrop({3000, 4000}, {0, 900}), QRect());
}

// The suffix goes in front of a closing ".jpg" only. A ".jpg" inside a folder's name must stay as
// it is, or the crop would land in a folder that does not exist. A picture with another ending
// keeps its path, so its crop takes its place.
TEST(PhotoCrop, TheCropGoesBesideThePictureUnderItsScreenName) {
    struct Row {
        const char* picture;
        const char* crop;
    };
    for (const Row& row : {Row{"/cache/picture_1.jpg", "/cache/picture_1_screen.jpg"}, Row{"/cache/photo.png", "/cache/photo.png"},
                           Row{"/cache/shots.jpg.d/picture.jpg", "/cache/shots.jpg.d/picture_screen.jpg"},
                           Row{"/cache/shots.jpg.d/picture.png", "/cache/shots.jpg.d/picture.png"}}) {
        EXPECT_EQ(screenPathOf(QString::fromLatin1(row.picture)), QString::fromLatin1(row.crop)) << row.picture;
    }
}

// A 400x300 picture cropped for a 100x150 window keeps its height of 300 and gets a width of 300 *
// 100 / 150 = 200.
TEST(PhotoCrop, WritesTheCropAsAJpeg) {
    const QTemporaryDir folder;
    // QImage::save creates no folders, so the one with ".jpg" in its name has to exist before the
    // first row is written.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("shots.jpg.d")));
    struct Row {
        const char* picture;
        const char* crop;
    };
    for (const Row& row : {Row{"shots.jpg.d/picture.jpg", "shots.jpg.d/picture_screen.jpg"}, Row{"photo.png", "photo.png"}}) {
        SCOPED_TRACE(row.picture);
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        // The format is named explicitly because photo.png would otherwise be encoded by its
        // suffix.
        ASSERT_TRUE(picture.save(folder.filePath(QString::fromLatin1(row.picture)), "JPEG"));
        EXPECT_EQ(cropToWindow(folder.filePath(QString::fromLatin1(row.picture)), {100, 150}), folder.filePath(QString::fromLatin1(row.crop)));
        QImageReader crop(folder.filePath(QString::fromLatin1(row.crop)));
        EXPECT_EQ(crop.format(), QByteArray("jpeg")) << "a crop over a picture without \".jpg\" replaces it";
        EXPECT_EQ(crop.size(), QSize(200, 300));
    }
    // A picture that cannot be read gives no path at all, so a caller can tell it from a finished
    // crop.
    EXPECT_EQ(cropToWindow(folder.filePath(QStringLiteral("missing.jpg")), {100, 150}), std::nullopt);
}

// Answers the permission questions from two flags and counts the visits to the settings. A refusal
// is never reported as permanent, so the tests reach the dialog through isDenied alone.
class TestPermissions : public camera::PermissionHandler {
public:
    bool deniedCamera = false;
    bool deniedPhotos = false;
    int settingsOpened = 0;
    bool isPermanentlyDenied(camera::Permission) override { return false; }
    bool isDenied(camera::Permission permission) override { return permission == camera::Permission::camera ? deniedCamera : deniedPhotos; }
    void openAppSettings() override { ++settingsOpened; }
};

// Stands in for the library: an empty answer is a cancelled pick, and fails turns the pick into an
// ImagePickError.
class TestPicker : public image_picker::ImagePicker {
public:
    std::optional<QString> answer;
    bool fails = false;
    QCoro::Task<std::optional<QString>> pickImage(image_picker::PickLimits limits) override {
        // The limits are stored before the failure is raised, so they can be checked whatever the
        // outcome. The exception travels in the task and reaches whoever awaits it.
        lastLimits = limits;
        if (fails) throw image_picker::ImagePickError(QStringLiteral("unreadable"));
        // The answer has to stay in the picker, since the library test compares the stored photo
        // path with it after the pick.
        co_return copyOf(answer);
    }
    image_picker::PickLimits lastLimits;
};

// Holds what a session needs and what a test looks at afterwards. The logic, permissions and
// picker are shared with the session, so a test can change them or read them while it runs. The
// session's callbacks point back into this object, so it must outlive the session; the tests
// declare it first, which destroys it last.
struct CaptureWorld {
    QTemporaryDir folder;
    std::shared_ptr<TakePhotoLogic> logic = std::make_shared<TakePhotoLogic>();
    std::shared_ptr<TestPermissions> permissions = std::make_shared<TestPermissions>();
    std::shared_ptr<TestPicker> picker = std::make_shared<TestPicker>();
    QSize window{1000, 1500};
    int dismissed = 0;
    QWidget dialogParent;

    // Writes a plain picture for the picture-file camera and returns its path. The file name is
    // fixed, so a second call in the same world replaces the first picture.
    QString picture(QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        const QString path = folder.filePath(QStringLiteral("scene.png"));
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // The window size is passed as a callback and read from the member when asked, so it is not
    // fixed at the moment the session is built.
    std::unique_ptr<CameraSession> session(std::shared_ptr<camera::CameraSource> cameras) {
        return std::make_unique<CameraSession>(logic, CameraServices{.cameras = std::move(cameras),
                                                                     .permissions = permissions,
                                                                     .picker = picker,
                                                                     .windowSize = [this] { return window; },
                                                                     .dismissFloatWidget = [this] { ++dismissed; }},
                                               &dialogParent);
    }
    // Gives the permission text of the dialog under dialogParent, or an empty string when there is
    // no dialog or no such label. An empty result is therefore how the tests state that no message
    // was shown.
    QString dialogText() const {
        const auto* dialog = dialogParent.findChild<ui::MessageDialog*>();
        const auto* text = dialog ? dialog->findChild<QLabel*>(QStringLiteral("permissionText")) : nullptr;
        return text ? text->text() : QString();
    }
};

// Follows a picture from the camera through the shutter to the logic's photoPath. Each row uses a
// new world, so that the dismissed count and the path start from nothing.
TEST(CameraSession, TheShutterCropsThePictureToTheWindow) {
    struct Row {
        QSize picture;
        QSize window;
        QSize crop;
    };
    for (const Row& row : {Row{{4000, 3000}, {1000, 1500}, {2000, 3000}}, Row{{3000, 4000}, {1600, 900}, {3000, 1687}}}) {
        CaptureWorld world;
        world.window = row.window;
        const auto session = world.session(camera::pictureFileCamera(world.picture(row.picture)));
        // A shutter press before initCamera must end without a photo; photoPath stays empty.
        runTask(session->takePhoto());
        EXPECT_EQ(world.logic->photoPath.value(), QString()) << "no camera open yet";
        runTask(session->initCamera());
        ASSERT_TRUE(session->isCameraReady.value());
        EXPECT_EQ(world.dismissed, 1);
        runTask(session->takePhoto());
        const QString photo = world.logic->photoPath.value();
        EXPECT_TRUE(photo.endsWith(QStringLiteral("_screen.jpg"))) << photo.toStdString();
        // The crop belongs in the logic's own photo folder, not beside the source picture in the
        // world's folder.
        EXPECT_EQ(QFileInfo(photo).absolutePath(), QDir(world.logic->photoFolder()).absolutePath());
        EXPECT_EQ(QImageReader(photo).size(), row.crop);
    }
}

// Without a controller the button must leave isFlashOn alone, or the page would show a lit torch
// that nothing drives. Once the camera is open, each press turns the state over.
TEST(CameraSession, TheTorchFollowsItsButtonOnlyWithACamera) {
    CaptureWorld world;
    const auto session = world.session(camera::pictureFileCamera(world.picture({40, 30})));
    runTask(session->toggleFlash());
    EXPECT_FALSE(world.logic->isFlashOn.value()) << "no controller yet";
    runTask(session->initCamera());
    runTask(session->toggleFlash());
    EXPECT_TRUE(world.logic->isFlashOn.value());
    // The label key names the same state as the flag, while the image's file name carries the
    // opposite one. Both are checked for both states, because deriving one from the other would
    // swap a pair.
    EXPECT_EQ(torchLabelKey(true), QStringLiteral("digest_camera_flash_on"));
    EXPECT_EQ(torchImage(true), QStringLiteral("assets/ic_flash_off.svg"));
    runTask(session->toggleFlash());
    EXPECT_FALSE(world.logic->isFlashOn.value());
    EXPECT_EQ(torchLabelKey(false), QStringLiteral("digest_camera_flash_off"));
    EXPECT_EQ(torchImage(false), QStringLiteral("assets/ic_flash_on.svg"));
}

// Leaving the foreground gives the camera up and returning opens it again under a new controller.
// Both the inactive and the hidden state have to do this.
TEST(CameraSession, TheApplicationsLifecycleReleasesAndReopensTheCamera) {
    CaptureWorld world;
    const auto session = world.session(camera::pictureFileCamera(world.picture({40, 30})));
    // Becoming active must not open a camera that initCamera never opened. The events are
    // processed so that queued work would have had its chance to create a controller.
    session->onApplicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
    EXPECT_EQ(session->controller(), nullptr) << "nothing before a camera was opened";
    runTask(session->initCamera());
    camera::CameraController* first = session->controller();
    for (Qt::ApplicationState away : {Qt::ApplicationInactive, Qt::ApplicationHidden}) {
        session->onApplicationStateChanged(away);
        // The state handler hands back no task to run, so the test polls the ready flag until the
        // release has finished.
        ASSERT_TRUE(test::waitUntil([&] { return !session->isCameraReady.value(); }));
        // The released controller can still be reached, so a caller has to ask whether it is
        // initialised and not only whether it is null.
        EXPECT_FALSE(session->controller()->isInitialized());
        session->onApplicationStateChanged(Qt::ApplicationActive);
        ASSERT_TRUE(test::waitUntil([&] { return session->isCameraReady.value(); }));
        EXPECT_NE(session->controller(), first) << "a new controller";
        // The next round must be compared with the controller just opened, not with the one from
        // the start.
        first = session->controller();
    }
}

// The picker's answer starts empty, so the first call is a cancel and photoPath stays as it was.
// The limits are already recorded by then. The second call stores the picked path exactly as
// given: picked_1.jpg is never written, and the path gets no "_screen" suffix.
TEST(CameraSession, ALibraryPickIsUsedUncroppedAndACancelChangesNothing) {
    CaptureWorld world;
    const auto session = world.session(camera::pictureFileCamera(world.picture({40, 30})));
    runTask(session->openGallery());
    EXPECT_EQ(world.logic->photoPath.value(), QString());
    EXPECT_EQ(world.picker->lastLimits.maxWidth, 1800);
    EXPECT_EQ(world.picker->lastLimits.maxHeight, 1800);
    EXPECT_EQ(world.picker->lastLimits.quality, 80);
    world.picker->answer = world.folder.filePath(QStringLiteral("picked_1.jpg"));
    runTask(session->openGallery());
    EXPECT_EQ(world.logic->photoPath.value(), *world.picker->answer);
}

// Camera and library both fail in each row; the permission flag alone decides whether a dialog
// follows. A null text in a row means that no message is expected.
TEST(CameraSession, ADeniedCameraOrLibraryOffersTheSettings) {
    struct Row {
        const char* name;
        bool denied;
        bool camera;
        const char* text;
    };
    for (const Row& row : {Row{"denied camera", true, true, "assistant_use_camera_description"},
                           Row{"camera failing otherwise", false, true, nullptr},
                           Row{"denied library", true, false, "assistant_use_photos_description"},
                           Row{"library failing otherwise", false, false, nullptr}}) {
        SCOPED_TRACE(row.name);
        CaptureWorld world;
        // Only the flag of the side under test is set, so a session asking about the wrong
        // permission would show no dialog and fail the row.
        world.permissions->deniedCamera = row.camera && row.denied;
        world.permissions->deniedPhotos = !row.camera && row.denied;
        world.picker->fails = true;
        // The missing picture makes opening the camera fail, as picker->fails does for the
        // library.
        const auto session = world.session(camera::pictureFileCamera(world.folder.filePath(QStringLiteral("missing.png"))));
        runTask(row.camera ? session->initCamera() : session->openGallery());
        QCoreApplication::processEvents();
        EXPECT_EQ(world.dialogText(), row.text ? tr(QString::fromLatin1(row.text)) : QString());
        EXPECT_FALSE(session->isCameraReady.value());
        EXPECT_EQ(world.dismissed, row.camera ? 1 : 0) << "after every opening of the camera, also a failed one";
        // Rows without a dialog skip this part. In the others, confirming must open the settings
        // exactly once.
        if (auto* dialog = world.dialogParent.findChild<ui::MessageDialog*>()) {
            static_cast<QAbstractButton*>(dialog->confirmButton())->click();
            EXPECT_TRUE(test::waitUntil([&] { return world.permissions->settingsOpened == 1; }));
        }
    }
}

// A machine without cameras is not a permission problem: no controller and no dialog appear, yet
// the floating widget is dismissed as after any other opening. With a camera attached the outcome
// would differ, so the test is skipped there.
TEST(CameraSession, TheQtMultimediaCamerasHereShowNoPreviewAndNoMessage) {
    CaptureWorld world;
    const std::shared_ptr<camera::CameraSource> cameras = camera::qtMultimediaCameras();
    if (!cameras->availableCameras().empty()) GTEST_SKIP() << "this machine has a camera";
    const auto session = world.session(cameras);
    runTask(session->initCamera());
    QCoreApplication::processEvents();
    EXPECT_FALSE(session->isCameraReady.value());
    EXPECT_EQ(session->controller(), nullptr);
    EXPECT_EQ(world.dialogText(), QString());
    EXPECT_EQ(world.dismissed, 1);
}

// The inner block ends the logic's life while the folder's path is kept outside it, so its removal
// can be checked afterwards.
TEST(TakePhotoLogic, KeepsItsPhotosInAPrivateFolderThatGoesWithIt) {
    QString folder;
    {
        TakePhotoLogic logic;
        folder = logic.photoFolder();
        ASSERT_TRUE(QFileInfo(folder).isDir());
        // The mask must come out as zero: the group and others may not read the folder, and others
        // may not enter it.
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther), 0);
        EXPECT_FALSE(logic.isFlashOn.value());
        EXPECT_EQ(logic.photoPath.value(), QString());
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
}  // namespace iw::knowledge_base
