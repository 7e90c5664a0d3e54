#pragma once
// The crash logger test page ("/crash_test", a diagnostics page with fixed texts): the
// platform and the report folder, the reports (listed, opened, cleared), a test report, and
// the buttons that crash the process in several ways. Every action catches its own errors
// and prints them to the console. UI thread only.

#include "crash_logger/crash_logger.h"
#include "crash_logger/native_crash_simulator.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace iw::assistant {

class CrashLoggerTestPage : public QWidget {
    Q_OBJECT
public:
    // simulator: the native crash simulator (the process's trigger beside the program by
    // default); print: the console (standard output by default).
    explicit CrashLoggerTestPage(crash_logger::NativeCrashSimulator simulator = crash_logger::NativeCrashSimulator(),
                                 ConsolePrinter print = printToStdout, QWidget* parent = nullptr);

    QPushButton* button(const QString& text) const;
    QComboBox* crashTypes() const { return typeBox_; }
    const QStringList& crashLogFiles() const { return files_; }
    const QString& latestCrashInfo() const { return latest_; }
    // The card of the latest "onCrash" text; null while there is none.
    QWidget* latestCrashCard() const { return latestCard_; }
    QLabel* platformLabel() const { return platform_; }

    QCoro::Task<> initPlatformState();
    QCoro::Task<> refreshCrashLogs();
    QCoro::Task<> clearCrashLogs();
    QCoro::Task<> triggerTestCrash();
    void triggerFFICrash();
    QCoro::Task<> readCrashFile(QString path);

signals:
    void snackBar(const QString& text);

private:
    QCoro::Task<> initializeCrashLogger();
    void rebuild();
    void showSnackBar(const QString& text);
    void _showCrashLogDialog(const QString& fileName, const QString& text);
    QWidget* card(const QString& heading, QWidget* body);

    crash_logger::NativeCrashSimulator simulator_;
    ConsolePrinter print_;
    crash_logger::CrashLogger _crashLogger;
    std::vector<crash_logger::CrashType> _crashTypes;
    QString _platformVersion = QStringLiteral("Unknown");
    QString _crashLogPath;
    QString reportedPath_;
    QStringList files_;
    QString latest_;
    int _selectedCrashType = 1;
    QWidget* content_ = nullptr;
    QComboBox* typeBox_ = nullptr;
    QWidget* latestCard_ = nullptr;
    QLabel* platform_ = nullptr;
};

}  // namespace iw::assistant
