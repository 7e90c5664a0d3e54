/*
 * Lets a tester drive the crash logger by hand: cards show the platform, the report files, the
 * crash buttons and the latest crash text, drawn from the page's fields. Loading, refreshing and
 * clearing are coroutines that ask _crashLogger, store the answer in those fields and call
 * rebuild(), which replaces the cards. They hold a QPointer to the page and check it after a wait
 * before they touch a field. The constructor draws the cards once with default values, then starts
 * initPlatformState(), which continues into initializeCrashLogger().
 */
#include "assistant/ui/page/crash_test/crash_logger_test_page.h"

#include "crash_logger/crash_logger_debug.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/toast_util.h"
#include "method_channels/method_channel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

// The colour goes into the style sheet as it is, so it must be valid there, such as "#d32f2f".
QPushButton* coloured(const QString& text, const char* colour) {
    auto* button = new QPushButton(text);
    button->setMinimumHeight(36);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; }").arg(QLatin1String(colour)));
    return button;
}

}  // namespace

// The console function is moved into print_, so _crashLogger is built from print_ and not from the
// emptied parameter. Members are initialised in the order of their declaration, so print_ must
// stay declared before _crashLogger.
CrashLoggerTestPage::CrashLoggerTestPage(crash_logger::NativeCrashSimulator simulator, ConsolePrinter print, QWidget* parent)
    : QWidget(parent), simulator_(simulator), print_(std::move(print)), _crashLogger(print_) {
    _crashTypes = crash_logger::NativeCrashSimulator::getSupportedCrashTypes();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("崩溃日志捕获插件示例"));
    title->setContentsMargins(16, 12, 16, 12);
    QFont heading = title->font();
    heading.setPixelSize(18);
    heading.setBold(true);
    title->setFont(heading);
    layout->addWidget(title);
    // The order matters: rebuild() reads _crashTypes and adds to layout(), so both are set up
    // above, and it runs before the coroutine so that the page has content while the platform call
    // is pending.
    rebuild();
    startDetached(initPlatformState());
}

// Frames body under a bold heading; the layout makes body a child of the frame, so deleting the
// card deletes both. The "#card" selector limits background and border to the frame, as a rule
// without a selector would also style the labels and buttons inside.
QWidget* CrashLoggerTestPage::card(const QString& heading, QWidget* body) {
    auto* frame = new QWidget();
    frame->setObjectName(QStringLiteral("card"));
    frame->setStyleSheet(QStringLiteral("#card { background: white; border: 1px solid #e0e0e0; border-radius: 8px; }"));
    auto* column = new QVBoxLayout(frame);
    auto* title = new QLabel(heading);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    column->addWidget(title);
    column->addWidget(body);
    return frame;
}

// Draws the whole content anew from the current fields, so a changed field shows up only after a
// call to this. Afterwards typeBox_, platform_ and latestCard_ point into the new content;
// pointers a caller took earlier belong to the old one and dangle once it is deleted. The new
// scroll area starts at the top again.
void CrashLoggerTestPage::rebuild() {
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        // The old content may hold the very button whose click led here, so it is deleted later
        // from the event loop and not in the middle of its signal. Until then it is still a child
        // of the page, which is why it is hidden and taken out of the layout first.
        content_->deleteLater();
    }
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget();
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(16);

    auto* platform = new QWidget();
    auto* platformColumn = new QVBoxLayout(platform);
    platformColumn->setContentsMargins(0, 0, 0, 0);
    platform_ = new QLabel(QStringLiteral("运行平台: ") + _platformVersion);
    platformColumn->addWidget(platform_);
    if (!_crashLogPath.isEmpty()) {
        auto* path = new QLabel(QStringLiteral("崩溃日志路径: ") + _crashLogPath);
        // With an ignored width hint a long path is cut off instead of widening the column, which
        // has no horizontal scroll bar to reach the rest; the tooltip gives the full path.
        path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        path->setToolTip(_crashLogPath);
        platformColumn->addWidget(path);
        // Blank during the first rebuild() of initializeCrashLogger(), because reportedPath_ is
        // filled only by the second path query.
        auto* used = new QLabel(reportedPath_.isEmpty() ? QString() : QStringLiteral("使用") + reportedPath_ + QStringLiteral("目录"));
        used->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        used->setStyleSheet(QStringLiteral("color: #1976d2; font-style: italic; font-size: 11px;"));
        platformColumn->addWidget(used);
    }
    column->addWidget(card(QStringLiteral("平台信息"), platform));

    auto* reports = new QWidget();
    auto* reportColumn = new QVBoxLayout(reports);
    reportColumn->setContentsMargins(0, 0, 0, 0);
    auto* reportButtons = new QHBoxLayout();
    QPushButton* refresh = coloured(QStringLiteral("刷新日志"), "#1976d2");
    QPushButton* clear = coloured(QStringLiteral("清理日志"), "#d32f2f");
    connect(refresh, &QPushButton::clicked, this, [this] { startDetached(refreshCrashLogs()); });
    connect(clear, &QPushButton::clicked, this, [this] { startDetached(clearCrashLogs()); });
    reportButtons->addWidget(refresh);
    reportButtons->addWidget(clear);
    reportColumn->addLayout(reportButtons);
    reportColumn->addWidget(new QLabel(QStringLiteral("崩溃日志文件数量: ") + QString::number(files_.size())));
    if (!files_.isEmpty()) {
        reportColumn->addWidget(new QLabel(QStringLiteral("崩溃日志文件:")));
        for (const QString& path : files_) {
            auto* row = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), path + QStringLiteral("  ›"));
            row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            row->setToolTip(path);
            row->setFlat(true);
            row->setObjectName(QStringLiteral("reportRow"));
            row->setStyleSheet(QStringLiteral("text-align: left;"));
            // The row keeps its own copy of the path: the loop variable only refers into files_,
            // which a refresh or a clear replaces.
            connect(row, &QPushButton::clicked, this, [this, path] { startDetached(readCrashFile(path)); });
            reportColumn->addWidget(row);
        }
    }
    column->addWidget(card(QStringLiteral("崩溃日志管理"), reports));

    auto* crashes = new QWidget();
    auto* crashColumn = new QVBoxLayout(crashes);
    crashColumn->setContentsMargins(0, 0, 0, 0);
    typeBox_ = new QComboBox();
    for (const crash_logger::CrashType& type : _crashTypes) typeBox_->addItem(type.name, type.id);
    // Restores the choice made before the rebuild by its id and not by its position. An id that is
    // not in the list gives -1, which leaves the box without a selection.
    typeBox_->setCurrentIndex(typeBox_->findData(_selectedCrashType));
    // activated is emitted only when the user picks an entry, so filling the box and setting its
    // index above cannot overwrite _selectedCrashType.
    connect(typeBox_, &QComboBox::activated, this, [this](int index) {
        const QVariant id = typeBox_->itemData(index);
        _selectedCrashType = id.isValid() ? id.toInt() : 1;
    });
    crashColumn->addWidget(typeBox_);
    // A null right side becomes a stretch with the same share, so a single button keeps about half
    // the width, like those in the full rows.
    const auto pair = [crashColumn](QPushButton* left, QPushButton* right) {
        auto* row = new QHBoxLayout();
        row->addWidget(left, 1);
        if (right) row->addWidget(right, 1);
        else row->addStretch(1);
        crashColumn->addLayout(row);
    };
    QPushButton* ffi = coloured(QStringLiteral("触发FFI C崩溃"), "#d32f2f");
    QPushButton* native = coloured(QStringLiteral("触发原生层崩溃"), "#f57c00");
    connect(ffi, &QPushButton::clicked, this, &CrashLoggerTestPage::triggerFFICrash);
    connect(native, &QPushButton::clicked, this, [this] { startDetached(triggerTestCrash()); });
    pair(ffi, native);
    QPushButton* debug = coloured(QStringLiteral("调试信息"), "#1976d2");
    QPushButton* create = coloured(QStringLiteral("创建测试日志"), "#388e3c");
    connect(debug, &QPushButton::clicked, this, [print = print_] { startDetached(crash_logger::CrashLoggerDebug::printDebugInfo(print)); });
    connect(create, &QPushButton::clicked, this, [this] {
        QPointer<CrashLoggerTestPage> self(this);
        // This lambda captures nothing on purpose: a coroutine copies its parameters into its own
        // frame, but captures would stay in run, which is destroyed when the click handler
        // returns, possibly while the task is still waiting. The page comes as a QPointer, so the
        // message is skipped if the page has gone by then.
        auto run = [](QPointer<CrashLoggerTestPage> page, ConsolePrinter print) -> QCoro::Task<> {
            auto pendingCreateTestCrashLog = crash_logger::CrashLoggerDebug::createTestCrashLog(print);
            const bool made = co_await std::move(pendingCreateTestCrashLog);
            if (page) page->showSnackBar(made ? QStringLiteral("测试日志创建成功") : QStringLiteral("测试日志创建失败"));
        };
        startDetached(run(self, print_));
    });
    pair(debug, create);
    QPushButton* overflow = coloured(QStringLiteral("Buffer Overflow测试"), "#f57c00");
    QPushButton* check = coloured(QStringLiteral("检查Buffer日志"), "#7b1fa2");
    connect(overflow, &QPushButton::clicked, this, [this] {
        startDetached(crash_logger::BufferOverflowDebug::testBufferOverflowWithDebug(simulator_, print_));
    });
    connect(check, &QPushButton::clicked, this, [print = print_] { startDetached(crash_logger::BufferOverflowDebug::checkBufferOverflowLogs(print)); });
    pair(overflow, check);
    QPushButton* full = coloured(QStringLiteral("完整Buffer测试"), "#d32f2f");
    connect(full, &QPushButton::clicked, this, [this] {
        startDetached(crash_logger::BufferOverflowDebug::runFullBufferOverflowTest(simulator_, print_));
    });
    pair(full, nullptr);
    auto* warning = new QLabel(QStringLiteral("警告: 点击这些按钮将导致应用崩溃！"));
    warning->setStyleSheet(QStringLiteral("color: #d32f2f; font-weight: bold; font-size: 11px;"));
    crashColumn->addWidget(warning);
    column->addWidget(card(QStringLiteral("FFI C崩溃测试"), crashes));

    // The old card goes away with the old content, so the pointer is reset first and stays null
    // while latest_ is empty.
    latestCard_ = nullptr;
    if (!latest_.isEmpty()) {
        auto* text = new QLabel(latest_);
        text->setStyleSheet(QStringLiteral("background: #f5f5f5; font-family: monospace; font-size: 11px; padding: 8px;"));
        text->setWordWrap(true);
        latestCard_ = card(QStringLiteral("最新崩溃信息"), text);
        column->addWidget(latestCard_);
    }
    column->addStretch(1);
    scroll->setWidget(list);
    content_ = scroll;
    layout()->addWidget(content_);
}

// Looks through the current content only, by exact text, and returns the first match or null.
// Report rows are buttons too, but their text ends in "  ›", so the bare path does not find them.
QPushButton* CrashLoggerTestPage::button(const QString& text) const {
    for (QPushButton* candidate : content_->findChildren<QPushButton*>())
        if (candidate->text() == text) return candidate;
    return nullptr;
}

// The signal carries the same text as the toast, so listeners can follow the messages without
// reading the screen.
void CrashLoggerTestPage::showSnackBar(const QString& text) {
    ui::toast_util::showLongToast(text);
    emit snackBar(text);
}

// Both a missing version and a failed channel call end as a text in the local variable. The field
// is written only after the check of self, since the page may have been destroyed during the wait.
QCoro::Task<> CrashLoggerTestPage::initPlatformState() {
    QPointer<CrashLoggerTestPage> self(this);
    QString platform;
    try {
        auto pendingGetPlatformVersion = _crashLogger.getPlatformVersion();
        const std::optional<QString> version = co_await std::move(pendingGetPlatformVersion);
        platform = version.value_or(QStringLiteral("Unknown platform version"));
    } catch (const channels::PlatformChannelError&) {
        platform = QStringLiteral("Failed to get platform version.");
    }
    if (!self) co_return;
    _platformVersion = platform;
    rebuild();
    auto pendingInitializeCrashLogger = initializeCrashLogger();
    co_await std::move(pendingInitializeCrashLogger);
}

// Runs its steps in a fixed order: set the callback, read the path and the files, rebuild, then
// read the path again for the folder line and rebuild once more. An error ends the remaining steps
// but keeps what was stored before it; a path stored just before the file query fails becomes
// visible only at the next rebuild().
QCoro::Task<> CrashLoggerTestPage::initializeCrashLogger() {
    QPointer<CrashLoggerTestPage> self(this);
    try {
        print_(QStringLiteral("崩溃捕获器初始化成功"));
        // The callback holds the guarded pointer and not a plain one, so a call after the page is
        // gone does nothing. Each new text replaces the one before, so the card shows only the
        // last.
        QCoro::Task<> installing = _crashLogger.setCrashCallback([self](const QString& info) {
            if (!self) return;
            self->latest_ = info;
            self->rebuild();
            self->print_(QStringLiteral("收到崩溃信息: ") + info);
        });
        co_await std::move(installing);
        if (!self) co_return;
        auto pendingGetCrashLogPath = _crashLogger.getCrashLogPath();
        const std::optional<QString> path = co_await std::move(pendingGetCrashLogPath);
        if (!self) co_return;
        // No path becomes an empty string, which makes rebuild() leave out both path lines.
        _crashLogPath = path.value_or(QString());
        auto pendingGetCrashLogFiles = _crashLogger.getCrashLogFiles();
        const QStringList files = co_await std::move(pendingGetCrashLogFiles);
        if (!self) co_return;
        files_ = files;
        rebuild();
        auto pendingGetCrashLogPath2 = _crashLogger.getCrashLogPath();
        const std::optional<QString> reported = co_await std::move(pendingGetCrashLogPath2);
        if (!self) co_return;
        reportedPath_ = reported.value_or(QString());
        rebuild();
    } catch (...) {
        if (self) print_(QStringLiteral("初始化崩溃捕获器时出错: ") + errorText(std::current_exception()));
    }
}

// files_ changes only after the new list has arrived, so a failed query leaves the old rows in
// place. The handler below checks self as well, because the error can also arrive after the page
// has gone.
QCoro::Task<> CrashLoggerTestPage::refreshCrashLogs() {
    QPointer<CrashLoggerTestPage> self(this);
    try {
        auto pendingGetCrashLogFiles2 = _crashLogger.getCrashLogFiles();
        const QStringList files = co_await std::move(pendingGetCrashLogFiles2);
        if (!self) co_return;
        files_ = files;
        rebuild();
    } catch (...) {
        if (self) print_(QStringLiteral("刷新崩溃日志时出错: ") + errorText(std::current_exception()));
    }
}

// The list and the latest text are emptied only when the logger reports success; on a refusal or
// an error the page keeps showing what it had. After a success the files are not queried again,
// the empty list is taken as the result.
QCoro::Task<> CrashLoggerTestPage::clearCrashLogs() {
    QPointer<CrashLoggerTestPage> self(this);
    try {
        auto pendingClearCrashLogs = _crashLogger.clearCrashLogs();
        const bool cleared = co_await std::move(pendingClearCrashLogs);
        if (!self) co_return;
        if (cleared) {
            files_.clear();
            latest_.clear();
            rebuild();
            showSnackBar(QStringLiteral("崩溃日志已清理"));
        } else {
            showSnackBar(QStringLiteral("清理崩溃日志失败"));
        }
    } catch (...) {
        if (self) print_(QStringLiteral("清理崩溃日志时出错: ") + errorText(std::current_exception()));
    }
}

QCoro::Task<> CrashLoggerTestPage::triggerTestCrash() {
    try {
        auto pendingTriggerTestCrash = _crashLogger.triggerTestCrash();
        co_await std::move(pendingTriggerTestCrash);
    } catch (...) {
        print_(QStringLiteral("触发测试崩溃时出错: ") + errorText(std::current_exception()));
    }
}

void CrashLoggerTestPage::triggerFFICrash() {
    try {
        // Ids start at 1 and the table at 0, so id 3 reads entry 2; the name fits only while the
        // table is ordered by id without gaps. Id 0 would wrap to a huge index, at which at()
        // throws, so the error is printed and the simulator is not called.
        const std::size_t index = static_cast<std::size_t>(_selectedCrashType - 1);
        // Printed before the trigger, because a crash that works leaves no chance to print
        // afterwards.
        print_(QStringLiteral("触发 ") + _crashTypes.at(index).name + QStringLiteral(" 崩溃..."));
        simulator_.triggerCrashByType(_selectedCrashType);
    } catch (...) {
        print_(QStringLiteral("触发FFI崩溃时出错: ") + errorText(std::current_exception()));
    }
}

// Contains no co_await, so it runs through in one go and needs no guard on the page. A file that
// is missing, perhaps deleted since it was listed, gets its own message; a failed open is thrown
// to the handler below, which both prints and shows it.
QCoro::Task<> CrashLoggerTestPage::readCrashFile(QString path) {
    try {
        QFile file(path);
        if (!QFileInfo::exists(path)) {
            showSnackBar(QStringLiteral("文件不存在"));
            co_return;
        }
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
        // The title is the part after the last slash: "reports/a.log" gives "a.log", and a path
        // without a slash is used whole. Bytes that are not valid UTF-8 appear as replacement
        // characters.
        _showCrashLogDialog(path.section(QLatin1Char('/'), -1), QString::fromUtf8(file.readAll()));
    } catch (...) {
        const QString error = errorText(std::current_exception());
        print_(QStringLiteral("读取崩溃文件时出错: ") + error);
        showSnackBar(QStringLiteral("读取文件失败: ") + error);
    }
}

// open() returns at once while the dialog stays up, so the dialog lives on the heap and
// WA_DeleteOnClose frees it. As a child of the page it is also destroyed with the page.
void CrashLoggerTestPage::_showCrashLogDialog(const QString& fileName, const QString& text) {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("crashLogDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QSize screen = (window()->screen() ? window()->screen()->size() : QSize(1280, 800));
    // Multiplying before dividing matters in integers, as 9 / 10 alone is 0. The fallback size of
    // 1280 by 800 gives 1152 by 640.
    dialog->resize(screen.width() * 9 / 10, screen.height() * 8 / 10);
    auto* column = new QVBoxLayout(dialog);
    auto* header = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("🐞 崩溃日志: ") + fileName);
    title->setObjectName(QStringLiteral("dialogTitle"));
    auto* close = new QPushButton(QStringLiteral("✕"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    header->addWidget(title, 1);
    header->addWidget(close);
    column->addLayout(header);
    auto* copy = new QPushButton(QStringLiteral("复制全部"));
    // Copies text, because the parameter is a reference that may be gone by the time of the click.
    // close() only schedules the deletion, so the message after it can still be shown from here.
    connect(copy, &QPushButton::clicked, dialog, [this, dialog, text] {
        QApplication::clipboard()->setText(text);
        dialog->close();
        showSnackBar(QStringLiteral("已复制到剪贴板"));
    });
    column->addWidget(copy, 0, Qt::AlignLeft);
    auto* body = new QPlainTextEdit(text);
    body->setObjectName(QStringLiteral("dialogText"));
    body->setReadOnly(true);
    body->setStyleSheet(QStringLiteral("background: #f5f5f5; border: 1px solid #bdbdbd; font-family: monospace;"));
    column->addWidget(body, 1);
    auto* bottom = new QPushButton(QStringLiteral("关闭"));
    bottom->setFlat(true);
    connect(bottom, &QPushButton::clicked, dialog, &QDialog::close);
    column->addWidget(bottom, 0, Qt::AlignRight);
    dialog->open();
}

}  // namespace iw::assistant
