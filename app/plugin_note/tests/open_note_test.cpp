/*
 * Checks how a note is opened, from the use cases down to the library that reads the file. The
 * tests write good and damaged notes, run a use case's coroutine to its end and look at the
 * result, the log or the page cache. A wrapped data source lets a test replace single steps with
 * fakes and count calls; assigning a new wrapper drops the fakes and the counts. The cases cover
 * refusals, what a good open returns, the data folder derived for a note, and the clearing of that
 * folder's contents.
 */
#include <plugin_note/domain/usecases/open_note_usecase.h>

#include "note_open_fixture.h"

#include <plugin_note/common/utils/file_utils.h>

#include <lib_base/translation.h>
#include <test_support/log_tail.h>
#include <note_fixture/legacy_note.h>
#include <note_fixture/navigation_notes.h>
#include <note_fixture/note_file_builder.h>
#include <note_fixture/paged_note.h>
#include <note_fixture/picture_notes.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fstream>
#include <random>

namespace iw::note {
namespace {

using test_open::NoteOpenTest;

QCoro::Task<int> answer(int value) { co_return value; }
// The co_return is never reached, but it makes this a coroutine: the exception is kept in the task
// and comes out where the task is awaited, not at the call. The text is taken by value so that it
// lives in the coroutine's frame.
template <class T>
QCoro::Task<T> failing(QString text) {
    throw IwError(text);
    co_return T();
}

void writeBytes(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

// Parameters are made apart from the call: GCC 12 mishandles a braced list as a coroutine's argument.
OpenNoteParams opening(const std::optional<QString>& note, std::optional<int> page, const std::optional<QString>& source = {}) {
    OpenNoteParams params;
    params.notePath = note;
    params.pageNum = page;
    params.sourcePath = source;
    return params;
}

ClearNoteCacheParams clearing(const QString& thumbnails, const QString& titles) {
    ClearNoteCacheParams params;
    params.thumbnailsDir = thumbnails;
    params.titlePngDir = titles;
    return params;
}

// Works out the expected folder suffix apart from the code under test: the first 16 hex digits of
// the MD5 of the absolute path. It depends on where the note lies, not on its contents.
QString folderHash(const QString& path) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(), QCryptographicHash::Md5).toHex().left(16));
}

class OpenNoteTest : public NoteOpenTest {
protected:
    static QString noteData() { return test::runTask(Global::noteDataPath()); }
    // Gives the failure's message, or a fixed marker when the open succeeds, so that an unexpected
    // success shows up as a readable mismatch.
    QString openFailure(const OpenNoteParams& params) {
        OpenNoteUseCase useCase(repository);
        const Result<OpenNoteResponse> opened = test::runTask(useCase.call(params));
        drain();
        return opened.isFailure() ? opened.failureRef().message() : QStringLiteral("<opened>");
    }
    BaseNoteInfo baseInfo(const QString& note) {
        const Result<BaseNoteInfo> read = test::runTask(GetNoteBaseInfoUserCase(repository).call(note));
        // A fatal assertion can't be used in a function that returns a value, so a failed read is
        // reported and a default object goes back.
        EXPECT_TRUE(read.isValue());
        return read.isValue() ? read.valueRef() : BaseNoteInfo();
    }
    QString pics() {
        const QString note = path("pics.note");
        test::writePicturesNote(note.toStdString());
        return note;
    }
};

TEST_F(OpenNoteTest, RefusalsNameTheirReason) {
    const QString current = pics();
    // The preparation is a function because it must run in the loop, after the source was reset.
    // If it ran while the table is built, the hooks of several rows would be in force together.
    struct Row {
        const char* name;
        std::function<std::optional<QString>()> prepare;  // the path to open
        const char* key;  // a translation key, or the failure's own text after "="
    };
    const std::vector<Row> rows = {
        {"no path", [] { return std::nullopt; }, "txt_note_file_doesnt_exist"},
        {"missing file", [&] { return path("missing.note"); }, "txt_note_file_doesnt_exist"},
        {"legacy note",
         [&] {
             writeBytes(path("legacy.note"), test::buildLegacyNote({}));
             return path("legacy.note");
         },
         "txt_note_version_to_low_error"},
        {"text file", [&] { writeBytes(path("hello.note"), "hello"); return path("hello.note"); }, "txt_note_error"},
        {"last too old version",
         [&] {
             test::writeSimpleNote(path("old.note").toStdString(), "IW_FILE_VER_20200008", {}, {{}});
             return path("old.note");
         },
         "txt_note_version_to_low_error"},
        {"newer than the library",
         [&] {
             test::writeSimpleNote(path("new.note").toStdString(), "IW_FILE_VER_20990101", {}, {{}});
             return path("new.note");
         },
         "txt_app_version_to_low_error"},
        {"broken footer offset",
         [&] {
             QFile file(path("broken.note"));
             test::writePicturesNote(path("broken.note").toStdString());
             file.open(QIODevice::ReadWrite);
             // Overwrites the last four bytes. As a number they give 0x7f7f7f7f, or 2139062143, in
             // either byte order, far beyond the end of the file. The file closes when the lambda
             // returns, so the change is written before the open.
             file.seek(file.size() - 4);
             file.write("\x7f\x7f\x7f\x7f", 4);
             return path("broken.note");
         },
         "txt_note_error"},
        {"update check -1",
         [&] {
             source->updateCheck = [](QString) { return answer(-1); };
             return current;
         },
         "txt_note_error"},
        {"throwing update check",
         [&] {
             source->updateCheck = [](QString) { return failing<int>("check broke"); };
             return current;
         },
         "txt_note_error"},
        {"no pages",
         [&] {
             source->baseNoteModel = [this](QString note) -> QCoro::Task<BaseNoteModel> {
                 // Reads the real model and changes one value, so the page count is the sole
                 // reason to refuse. The captured pointer lives in the lambda object and not in
                 // the coroutine's frame, so the hook must stay in place until the task is done.
                 BaseNoteModel model = co_await library->getBaseNoteModel(note);
                 model.totalPageNum = 0;
                 co_return model;
             };
             return current;
         },
         "txt_note_error"},
        {"throwing page count",
         [&] {
             // This error keeps its own text, unlike a throw from the version read further down,
             // which turns into a general message.
             source->baseNoteModel = [](QString) { return failing<BaseNoteModel>("page count broke"); };
             return current;
         },
         "=page count broke"},
        {"layer information not an array",
         [&] {
             source->pageLayers = [](QString, int) -> QCoro::Task<std::optional<QList<LayerModel>>> {
                 // Well-formed JSON, but an object where a list of layers is expected.
                 co_return parseLayerInfo(QStringLiteral("{\"isVisible\": true}"));
             };
             return current;
         },
         "txt_open_failed"},
        {"throwing version read",
         [&] {
             source->noteVersion = [](QString) { return failing<QString>("library gone"); };
             return current;
         },
         "txt_open_failed"},
    };
    for (const Row& row : rows) {
        *source = fakes::WrappedNoteDataSource(library);
        const std::optional<QString> note = row.prepare();
        const QString key = QString::fromLatin1(row.key);
        const QString expected = key.startsWith('=') ? key.mid(1) : tr(key);
        const test::LogTail log;
        EXPECT_EQ(openFailure(opening(note, std::nullopt)), expected) << row.name;
        // A refusal leaves one line in the log, however many steps it passes through on its way
        // out.
        EXPECT_EQ(log.matching("open note failed: ").size(), 1) << row.name;
        if (QLatin1String(row.name) == QLatin1String("newer than the library")) {
            EXPECT_EQ(source->calls.value("verifyFileUseful"), 0) << "no validity check";
        }
    }

    *source = fakes::WrappedNoteDataSource(library);
    // A missing file gives -1 before the data source is asked; the count of zero calls proves it.
    EXPECT_EQ(test::runTask(GetNoteTotalPageNumUseCase(repository).call(path("missing.note"))), -1);
    EXPECT_EQ(source->calls.value("getNoteTotalPageNum"), 0);
    EXPECT_EQ(test::runTask(GetNoteTotalPageNumUseCase(repository).call(current)), 4);
}

TEST_F(OpenNoteTest, DamagedFilesSayDamagedAndLogOneLineWithTheirName) {
    // The fixed seed gives the same 4096 bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty.note", ""}, {"ten.note", "0123456789"}, {"noise.note", noise}};
    for (const auto& [name, bytes] : files) {
        const QString note = path(name);
        writeBytes(note, bytes);
        const test::LogTail log;
        EXPECT_EQ(openFailure(opening(note, std::nullopt)), tr("txt_note_error")) << name;
        const QStringList lines = log.matching("open note failed: ");
        ASSERT_EQ(lines.size(), 1) << name << ": " << log.lines().join('\n').toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromStdString("open note failed: " + name + ": "))) << lines[0].toStdString();
        // The line names the file but must not give away the folder it lies in.
        EXPECT_FALSE(lines[0].contains(QFileInfo(note).absolutePath())) << lines[0].toStdString();
    }
}

TEST_F(OpenNoteTest, AGoodOpenLoadsThePageWithItsLayersAndImages) {
    const QString note = pics();
    // The note has pages 1 to 4. Asking for 0, -1, 5 or no page falls back to page 1, while 3 is
    // kept. The -100 merely marks the absent page in a failure's output.
    for (const auto& [asked, shown] : std::vector<std::pair<std::optional<int>, int>>{
             {0, 1}, {-1, 1}, {5, 1}, {std::nullopt, 1}, {3, 3}}) {
        OpenNoteUseCase useCase(repository);
        const Result<OpenNoteResponse> opened = test::runTask(useCase.call(opening(note, asked)));
        drain();
        ASSERT_TRUE(opened.isValue());
        EXPECT_EQ(opened.valueRef().baseNoteInfo.currentPageNum, shown) << asked.value_or(-100);
    }

    OpenNoteUseCase useCase(repository);
    const Result<OpenNoteResponse> opened = test::runTask(useCase.call(opening(note, 1)));
    ASSERT_TRUE(opened.isValue());
    const OpenNoteResponse& response = opened.valueRef();
    EXPECT_EQ(response.sourcePath, note);
    const BaseNoteInfo& info = response.baseNoteInfo;
    EXPECT_EQ(info.totalPageNum, 4);
    EXPECT_EQ(info.fileDeviceType, 3);
    EXPECT_EQ(info.pageSize, QSize(1404, 1872));
    EXPECT_EQ(info.fileId, "pics");
    // The folder name joins the file id and the hash of the path; the backup and temporary files
    // repeat that name inside the folder.
    const QString name = QStringLiteral("pics_") + folderHash(note);
    EXPECT_EQ(info.thumbnailsDirPath, noteData() + "/" + name + "/");
    EXPECT_EQ(info.backupNotePath, info.thumbnailsDirPath + name + ".bak");
    EXPECT_EQ(info.tmpNoteFilePath, info.thumbnailsDirPath + name + ".tmp");

    ASSERT_EQ(response.layerList.size(), 2);
    EXPECT_EQ(response.layerList[0].name, "MAINLAYER");
    EXPECT_EQ(response.layerList[0].layerId, 0);
    EXPECT_TRUE(response.layerList[0].isCurrentLayer);
    EXPECT_EQ(response.layerList[1].name, "BGLAYER");
    EXPECT_EQ(response.layerList[1].layerId, -1);
    EXPECT_EQ(response.currentLayer, (QVariantMap{{"id", QVariant::fromValue<qint64>(0)}, {"name", "MAINLAYER"}}));

    const LayerImageList& images = *response.layerImageList;
    // There are more images than listed layers: layers 1 to 3 come first, then the background with
    // id -1. For k = 0 the layer is 1 and the index 2; for k = 2 the layer is 3 and the index 0.
    ASSERT_EQ(images.size(), 4);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(images[k]->layerId, k + 1);
        EXPECT_EQ(images[k]->index, 2 - k);
        EXPECT_TRUE(images[k]->isVisible);
        EXPECT_TRUE(images[k]->noteImage.has_value());
    }
    EXPECT_EQ(images[3]->layerId, -1);
    EXPECT_EQ(images[3]->index, 1);
    EXPECT_TRUE(images[3]->isVisible);
    EXPECT_EQ(images[3]->styleName, "style_lines");
    EXPECT_EQ(images[3]->styleMd5, "0");
    // The loop above ended on page 3, yet only page 1 is held, so opening the same note again also
    // clears the earlier pages.
    EXPECT_EQ(cache->pageNumbers(), QList<int>{1});
    EXPECT_EQ(cache->totalPageNum, 4);
    drain();

    // Opening another note clears what the first one left.
    const QString other = path("other.note");
    test::PagedNotePlan plan;
    plan.pages.resize(2);
    test::buildPagedNote(plan).file.writeFile(other.toStdString());
    ASSERT_TRUE(test::runTask(OpenNoteUseCase(repository).call(opening(other, 1, other))).isValue());
    EXPECT_EQ(cache->pageNumbers(), QList<int>{1});
    EXPECT_EQ(cache->totalPageNum, 2);
}

TEST_F(OpenNoteTest, BaseInformationOfDevicesRecognitionAndOlderNotes) {
    const QString heron = path("heron.note");
    // The equipment entry changes the page size from the 1404 x 1872 of the pictures note to 1920
    // x 2560.
    test::writeSimpleNote(heron.toStdString(), "IW_FILE_VER_20260016", {{"APPLY_EQUIPMENT", "HERON"}}, {{}});
    EXPECT_EQ(baseInfo(heron).pageSize, QSize(1920, 2560));

    for (const auto& [type, switchedOff] : std::vector<std::pair<const char*, int>>{{"0", 1}, {"1", 0}}) {
        const QString note = path(std::string("recogn") + type + ".note");
        test::writeSimpleNote(note.toStdString(), "IW_FILE_VER_20260016", {{"FILE_RECOGN_TYPE", type}}, {{}});
        // The counts start afresh for each note: type 0 leads to one changeRecognStatus call, type
        // 1 to none.
        libraryCalls.clear();
        EXPECT_EQ(baseInfo(note).noteMode, QString::fromLatin1(type).toInt());
        EXPECT_EQ(libraryCalls.value("changeRecognStatus"), switchedOff) << type;
    }

    const QString older = path("older.note");
    test::writeSimpleNote(older.toStdString(), "IW_FILE_VER_20230014", {}, {{}});
    // An answer of 1 doesn't stop the open, unlike the -1 among the refusals.
    EXPECT_EQ(test::runTask(repository->updateCheckNote(older)), 1);
    EXPECT_TRUE(test::runTask(OpenNoteUseCase(repository).call(opening(older, 1))).isValue());
}

TEST_F(OpenNoteTest, DataFoldersAreSafeAndOnePerCopy) {
    test::PagedNotePlan plan;
    plan.pages.resize(1);
    const QString first = path("a/copy.note");
    const QString second = path("b/copy.note");
    // Both copies have the same contents and so the same file id; the hash of the path alone keeps
    // their data folders apart.
    for (const QString& copy : {first, second}) {
        QDir().mkpath(QFileInfo(copy).absolutePath());
        test::buildPagedNote(plan).file.writeFile(copy.toStdString());
    }
    EXPECT_EQ(baseInfo(first).thumbnailsDirPath, noteData() + "/F-paged_" + folderHash(first) + "/");
    EXPECT_NE(baseInfo(first).thumbnailsDirPath, baseInfo(second).thumbnailsDirPath);
    EXPECT_EQ(baseInfo(first).thumbnailsDirPath, baseInfo(first).thumbnailsDirPath);

    const QString evil = path("evil.note");
    // Joined to the data path, this id would lead two levels up and out of it. The expected folder
    // has the MD5 of the file in its place, followed by the usual hash of the path.
    test::writeSimpleNote(evil.toStdString(), "IW_FILE_VER_20260016", {{"FILE_ID", "../../evil"}}, {{}});
    const QString md5 = test::runTask(FileUtils::getFileMD5(evil));
    EXPECT_EQ(baseInfo(evil).thumbnailsDirPath, noteData() + "/" + md5 + "_" + folderHash(evil) + "/");
}

TEST_F(OpenNoteTest, ClearingTheCacheDeletesOnlyFoldersInsideTheNoteData) {
    const BaseNoteInfo info = baseInfo(pics());
    const QString thumbnails = info.thumbnailsDirPath + "thumbnails/";
    const QString titles = info.thumbnailsDirPath + "title_png/";
    const QString outside = path("outside/");
    for (const QString& made : {thumbnails, titles, outside}) QDir().mkpath(made);
    EXPECT_TRUE(test::runTask(ClearNoteCacheUseCase().call(clearing(thumbnails, titles))));
    EXPECT_FALSE(QFileInfo::exists(thumbnails));
    EXPECT_FALSE(QFileInfo::exists(titles));
    // Neither path may be deleted. The first lies outside the note data. The second begins inside
    // it, written with backslashes, but climbs from thumbnails to the note's folder, to the note
    // data and on to its parent. The call still answers true, so a path that is passed over
    // doesn't count as a failure.
    EXPECT_TRUE(test::runTask(ClearNoteCacheUseCase().call(clearing(outside, QString(thumbnails).replace('/', '\\') + "../../.."))));
    EXPECT_TRUE(QFileInfo(outside).isDir());
    EXPECT_TRUE(QFileInfo(noteData()).isDir());
}

}  // namespace
}  // namespace iw::note
