#pragma once
// The real program's home window on a private 1280 x 800 X server, signed out, as the tab smoke
// tests drive it: started over a data folder the test prepared, with the pointer and keys of a
// user and grabs read at window positions.

#include "program_run.h"
#include "test_support/x_display.h"
#include "x_actions.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace iw::test {

class HomeWindowSmoke : public ::testing::Test {
protected:
    // How long the program may take to show what an action changed: a hang guard, as long on a
    // busy machine as on a quiet one.
    static constexpr std::chrono::seconds kShowBound{60};
    // The home window: the 48-px rail, then the knowledge tab's 210-px base column.
    static constexpr int kRail = 48;
    static constexpr int kColumn = 210;

    // Starts the program over `data` and waits for its window; fails the test when it does not show.
    void startProgramWindow();
    // Ends the program as the system would at shutdown, so its stores are written.
    void stopProgram();

    // A pause for the program to take an action in (the pointer and keys reach it at once).
    static void pause(std::chrono::milliseconds time = std::chrono::milliseconds(600));
    QPoint at(int x, int y) const { return {place.x + x, place.y + y}; }
    void clickAt(int x, int y);
    void type(const QString& text);
    void key(const QString& name);
    // The screen saved as screenshots/<prefix>_<name>.png.
    QImage grab(const QString& name);
    QColor pixel(const QImage& image, int x, int y) const { return image.pixelColor(place.x + x, place.y + y); }

    // A dialog window of the program (a top-level window beside its main window).
    struct Dialog {
        QString id;
        WindowGeometry place;
    };
    // The program's one dialog window beside the known ones once it shows; none (and a test
    // failure) when it does not within the bound.
    std::optional<Dialog> dialogShown(const QString& name, const QStringList& known = {});
    // True once the program shows no dialog window, within the bound.
    bool dialogsGone();

    QString grabPrefix;
    // Where the dialog probe, preloaded when this is set before the start, writes the program's
    // message dialogs (probed_dialog.h).
    QString probeFolder;
    QTemporaryDir state;
    QTemporaryDir data;
    std::unique_ptr<XDisplay> display;
    QProcess program;
    QString window;
    WindowGeometry place;
};

}  // namespace iw::test
