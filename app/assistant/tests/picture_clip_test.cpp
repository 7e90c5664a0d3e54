// The avatar crop: the editor's view of an EXIF-turned photo, the render of its square at full
// resolution (also when shown downscaled), turns, mirror and reset, the file in the cache
// folder and its upload, the JPEG's form, a failed write and a file that is not a picture.

#include "account_fixture.h"
#include "assistant/ui/page/picture_clip/crop_editor.h"
#include "assistant/ui/page/picture_clip/picture_clip_logic.h"
#include "assistant/ui/page/picture_clip/picture_clip_page.h"
#include "assistant/ui/page/user_info/user_info_logic.h"
#include "picture_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace iw::assistant::test {
namespace {

// Pure primaries lie far apart in each channel, so near() with its tolerance of 39 per channel
// can't take one band for another even after JPEG has shifted the values.
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);

class PictureClipTest : public AccountTest {
public:
    // Returns the path once the file is complete: the local QFile closes on return and so flushes
    // its buffer before a caller opens the path. An existing file of that name is truncated.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Runs the crop on the editor's current state and decodes the bytes, so the checks see what a
    // reader of the file would. The missing state is reported with EXPECT and answered with a null
    // image, because ASSERT can't be used in a function that returns a value.
    static QImage render(CropEditor& editor, const QString& extension = QStringLiteral(".jpg")) {
        const std::optional<CropEditorState> state = editor.state();
        EXPECT_TRUE(state.has_value());
        if (!state) return {};
        // The decoder goes by the bytes' own header; the extension steers just the encoding side.
        return QImage::fromData(runTask(cropImageData(extension, *state)));
    }
};

// Orientation 6 turns the stored picture a quarter clockwise, so its left edge becomes the top and
// the red, green and blue columns become rows of a 2000 × 3000 picture. The editor shows it at a
// fifth, 400 × 600, which takes 400 · 600 · 4 = 960000 bytes. Crop rectangles are given in those
// shown pixels, while the result has to come from the full picture.
TEST_F(PictureClipTest, TheSquareAsShownAtFullResolution) {
    // Stored 3000 × 2000 with red, green and blue thirds from left to right; shown turned.
    const QString photo = write(QStringLiteral("photo.jpg"), jpegWithOrientation(bands({3000, 2000}, {red, green, blue}, true), 6));
    CropEditor editor;
    editor.resize(400, 500);
    ASSERT_TRUE(editor.load(photo));
    const QImage& shown = editor.shownImage();
    EXPECT_EQ(shown.size() * 5, QSize(2000, 3000)) << "upright, downscaled under 1 MiB";
    EXPECT_LE(qint64(shown.width()) * shown.height() * 4, CropEditor::kMaxShownBytes);
    EXPECT_TRUE(rowsMatch(shown, {{0, 199, red}, {200, 399, green}, {400, 599, blue}}));

    // Row numbers are those of the 2000 × 2000 result. The untouched crop is the centred square,
    // full rows 500 to 2499: 500 rows of red, 1000 of green, 500 of blue. A crop from shown row
    // 200 starts at full row 1000, where green begins.
    struct Case {
        const char* name;
        std::function<void(CropEditor&)> edit;
        std::vector<RowBand> rows;
    };
    const Case cases[] = {
        {"untouched", [](CropEditor&) {}, {{0, 499, red}, {500, 1499, green}, {1500, 1999, blue}}},
        {"the lower square", [](CropEditor& e) { e.setCropRect(QRectF(0, 200, 400, 400)); }, {{0, 999, green}, {1000, 1999, blue}}},
        {"two turns right",
         [](CropEditor& e) { e.rotateRight(), e.rotateRight(); },
         {{0, 499, blue}, {500, 1499, green}, {1500, 1999, red}}},
        {"four turns",
         [](CropEditor& e) {
             // Four quarter turns must add up to none, with the same centred square as before.
             for (int i = 0; i < 4; ++i) e.rotateRight();
         },
         {{0, 499, red}, {500, 1499, green}, {1500, 1999, blue}}},
        {"a turn left", [](CropEditor& e) { e.rotateLeft(); }, {}},
        {"reset",
         [](CropEditor& e) { e.setCropRect(QRectF(0, 0, 100, 100)), e.rotateLeft(), e.flip(), e.reset(); },
         {{0, 499, red}, {500, 1499, green}, {1500, 1999, blue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one editor, so without this a turn or crop would carry over into the
        // next case.
        editor.reset();
        c.edit(editor);
        const QImage result = render(editor);
        EXPECT_EQ(result.size(), QSize(2000, 2000));
        if (!c.rows.empty()) {
            EXPECT_TRUE(rowsMatch(result, c.rows));
        } else {
            // A left turn brings the top to the left, so the bands stand upright and a row range
            // can't describe them. Two probes in the middle row do: red covers columns 0 to 499,
            // blue 1500 to 1999.
            EXPECT_TRUE(near(result.pixel(250, 1000), red) && near(result.pixel(1750, 1000), blue)) << "red left, blue right";
        }
    }
    editor.reset();
    saveScreenshot(editor, QStringLiteral("crop_editor.png"));
}

TEST_F(PictureClipTest, MirrorSwapsTheBandsOfAPng) {
    const QString picture = write(QStringLiteral("bands.png"), encoded(bands({90, 60}, {red, blue}, true), "PNG"));
    CropEditor editor;
    editor.resize(300, 300);
    ASSERT_TRUE(editor.load(picture));
    // The bands are 45 columns wide, so this square holds 45 red columns and 15 blue ones. The
    // uneven split makes a wrong order of mirror and turn visible below.
    editor.setCropRect(QRectF(0, 0, 60, 60));
    const QImage plain = render(editor, QStringLiteral(".png"));
    EXPECT_TRUE(near(plain.pixel(5, 30), red) && near(plain.pixel(55, 30), blue));
    editor.flip();
    const QImage mirrored = render(editor, QStringLiteral(".png"));
    // The 15 blue columns now come first, so column 5 is blue and column 55 red.
    EXPECT_TRUE(near(mirrored.pixel(5, 30), blue) && near(mirrored.pixel(55, 30), red));
    // Mirror after a quarter turn is still the view's left-right.
    editor.rotateRight();
    // The expected picture is turned first and mirrored second: red rows 0 to 44, blue rows 45 to
    // 59. Mirroring before the turn would put blue on top instead.
    const QImage turned = render(editor, QStringLiteral(".png"));
    const QImage expected = plain.transformed(QTransform().rotate(90)).mirrored(true, false);
    // PNG is lossless, so the pixels can be compared exactly. Both sides go to one format first,
    // since QImage counts pictures of different formats as unequal.
    EXPECT_EQ(turned.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PictureClipTest, OkWritesTheCacheFileAndUploadsIt) {
    const std::int64_t id = signInUser({.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
    auto profile = DependencyRegistry::instance().put(std::make_shared<UserInfoLogic>());
    settle();
    // The profile must be there before the page confirms, as the later wait reads through
    // userInfo() without checking it.
    ASSERT_TRUE(iw::test::waitUntil([&] { return profile->userInfo().has_value(); }));
    const QString picture = write(QStringLiteral("a.png"), encoded(bands({40, 60}, {red, green, blue}, false), "PNG"));
    PictureClipPage page(picture);
    page.resize(393, 600);
    EXPECT_EQ(page.logic().targetPath(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("a.png.jpg")));
    // A file left by an earlier run would otherwise satisfy the read below.
    QFile::remove(page.logic().targetPath());
    saveScreenshot(page, QStringLiteral("picture_clip_page.png"));
    page.confirmButton()->click();
    // The click returns before the upload is done; the avatar address appearing in the profile
    // marks the end of the chain.
    ASSERT_TRUE(iw::test::waitUntil([&] { return profile->userInfo()->avatarsUrl.has_value(); }));
    ASSERT_EQ(nav.names(), QStringList{QStringLiteral("close ")});
    QFile written(page.logic().targetPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The name ends in .jpg, yet the format follows the source's own extension.
    EXPECT_TRUE(bytes.startsWith("\x89PNG")) << "a PNG source keeps PNG bytes";
    const std::string stored =
        cloud.withModel([&](CloudModel& model) { return model.objects["avatar-" + std::to_string(id) + "-a.png.jpg"]; });
    EXPECT_EQ(stored, bytes.toStdString()) << "the part is named a.png.jpg";
    // The .update name is the intermediate file, which must be gone once the target is in place.
    EXPECT_FALSE(QFileInfo::exists(page.logic().targetPath() + QStringLiteral(".update")));
    // The registry outlives the test, so the logic is taken out by hand.
    DependencyRegistry::instance().remove<UserInfoLogic>({}, RemoveMode::force);
}

TEST_F(PictureClipTest, TheJpegIsBaselineWithHalvedChroma) {
    const QString photo = write(QStringLiteral("p.jpg"), encoded(bands({64, 64}, {red, green}, true), "JPEG"));
    CropEditor editor;
    ASSERT_TRUE(editor.load(photo));
    const QByteArray jpeg = runTask(cropImageData(QStringLiteral(".jpg"), *editor.state()));
    // The byte holds the horizontal factor in its high half and the vertical in its low half: 2
    // and 2 for luma, which leaves chroma at half size both ways. A progressive file would give
    // -1.
    EXPECT_EQ(baselineLumaSampling(jpeg), 0x22);
}

// Both failures must end alike: one console line, the cropping flag down again, no navigation, no
// file under either name and no request.
TEST_F(PictureClipTest, AFailedWriteOrABrokenPictureUploadsNothing) {
    const QString picture = write(QStringLiteral("b.png"), encoded(bands({40, 40}, {red}, false), "PNG"));
    const QString broken = write(QStringLiteral("c.jpg"), QByteArray("not a picture at all"));
    for (const bool writeFails : {true, false}) {
        SCOPED_TRACE(writeFails);
        nav.moves.clear();
        PictureClipPage page(writeFails ? picture : broken);
        QStringList console;
        page.logic().console = [&](const QString& line) { console << line; };
        // Returning false makes the write fail after the crop, at the step before the rename.
        page.logic().beforeRename = [] { return false; };
        QFile::remove(page.logic().targetPath());
        // Counted after the page is built, so that requests of its construction don't matter.
        const std::size_t before = cloud.requests().size();
        CropEditorState state;
        // The broken file gives the editor nothing to crop, so a state with the same undecodable
        // bytes is made by hand to reach the decoding inside confirm().
        if (!writeFails) state = CropEditorState{.rawData = "not a picture at all", .shownSize = {10, 10}, .cropRect = {0, 0, 10, 10}};
        runTask(page.logic().confirm(writeFails ? page.editor()->state() : std::optional(state)));
        EXPECT_EQ(console, QStringList{QStringLiteral("error")});
        EXPECT_FALSE(page.logic().cropping.value());
        EXPECT_TRUE(nav.moves.empty()) << "the page stays";
        EXPECT_FALSE(QFileInfo::exists(page.logic().targetPath()));
        EXPECT_FALSE(QFileInfo::exists(page.logic().targetPath() + QStringLiteral(".update")));
        EXPECT_EQ(cloud.requests().size(), before);
        if (!writeFails) {
            EXPECT_FALSE(page.editor()->isLoaded());
        }
    }
}

}  // namespace
}  // namespace iw::assistant::test
