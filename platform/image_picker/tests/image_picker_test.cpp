// The file-dialog picker, answered the way a user does, and the fitted copies.

#include "image_picker/image_picker.h"

#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace iw::image_picker {
namespace {

QFileDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// Runs the pick while `answer` acts on the dialog once it shows.
std::optional<QString> pickAnswering(FileDialogImagePicker& picker, const std::function<void(QFileDialog*)>& answer) {
    std::optional<std::optional<QString>> result;
    auto picking = [&]() -> QCoro::Task<> { result = co_await picker.pickImage({1800, 1800, 80}); };
    QCoro::Task<> running = picking();
    EXPECT_TRUE(test::waitUntil([] { return openDialog() != nullptr; }));
    if (QFileDialog* dialog = openDialog()) answer(dialog);
    EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    return result.value_or(std::nullopt);
}

TEST(FileDialogImagePicker, APickedPhotoIsCopiedAsAFittedJpeg) {
    const QTemporaryDir folder;
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString path = folder.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(photo.save(path));
    FileDialogImagePicker picker(folder.path());
    const std::optional<QString> copy = pickAnswering(picker, [&](QFileDialog* dialog) {
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as the Open button does
    });
    ASSERT_TRUE(copy.has_value());
    QImageReader reader(*copy);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(1800, 1350));
}

// A second press of the button that opened the picker must not open another.
TEST(FileDialogImagePicker, TheProgramsWindowsTakeNoClicksWhileThePickerShows) {
    const QTemporaryDir folder;
    QPushButton button(QStringLiteral("Album"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    int presses = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++presses; });
    const auto clickButton = [&] { QTest::mouseClick(button.windowHandle(), Qt::LeftButton, {}, button.rect().center()); };
    clickButton();
    ASSERT_EQ(presses, 1);
    FileDialogImagePicker picker(folder.path());
    pickAnswering(picker, [&](QFileDialog* dialog) {
        clickButton();
        EXPECT_EQ(presses, 1);
        dialog->reject();
    });
    clickButton();
    EXPECT_EQ(presses, 2) << "the window takes clicks again once the picker closed";
}

TEST(FileDialogImagePicker, ACancelGivesNothing) {
    const QTemporaryDir folder;
    FileDialogImagePicker picker(folder.path());
    EXPECT_EQ(pickAnswering(picker, [](QFileDialog* dialog) { dialog->reject(); }), std::nullopt);
}

TEST(FittedPicture, ScalesDownToFitAndNeverUp) {
    struct Row {
        QSize picture;
        QSize copy;
    };
    for (const Row& row : {Row{{4000, 3000}, {1800, 1350}}, Row{{1000, 4000}, {450, 1800}}, Row{{800, 600}, {800, 600}},
                           Row{{1800, 1800}, {1800, 1800}}}) {
        QImage picture(row.picture, QImage::Format_RGB32);
        EXPECT_EQ(fitted(picture, {1800, 1800, 80}).size(), row.copy);
    }
}

}  // namespace
}  // namespace iw::image_picker
