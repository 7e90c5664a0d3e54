#pragma once
// Starting the built program the way the smoke tests do: a fresh data folder of its own (the
// XDG folders point into it), offscreen unless a display is given, and its day's log.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <utility>

namespace iw::test {

struct ProgramOptions {
    QString display;  // empty: the offscreen platform
    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel;
    QStringList configEntries;  // extra "key": value pairs of the program's configuration file
    QString executable = {};    // empty: the program itself
    QList<std::pair<QString, QString>> environment = {};  // variables set over the test's own
};

QString appSupport(const QTemporaryDir& data);
QString logFileOf(const QTemporaryDir& data);
// The day's log, empty while there is none.
QString logText(const QTemporaryDir& data);
// The log line of the main window's first frame with a user signed in.
inline const QString kSignedInFrame = QStringLiteral("main first frame route=/ isLogin=true");
// How long a start may take: a sanitizer build on a loaded machine starts slowly.
inline constexpr std::chrono::seconds kStartBound{90};
// The welcome of a first start is a modal page, in front of which the window's close button does
// nothing, as over any modal dialog; starts after this come after it was seen.
void markWelcomeSeen(const QTemporaryDir& data);
void startProgram(QProcess& program, const QTemporaryDir& data, const QStringList& arguments,
                  const ProgramOptions& options = {});

}  // namespace iw::test
