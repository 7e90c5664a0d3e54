/*
 * Shows a sheet at the bottom of the main window that offers shared files to the transfer page or
 * to the file tab's import. openFileHandler opens it on the main navigator; the sheet resolves the
 * paths, then shows its entries, and a choice closes it with true and starts toTransfer or
 * toImport with a copy of the paths. The remembered shared media is cleared when the sheet is
 * dismissed without a choice, or once a transfer page pushed from here has closed.
 */
#include "share/share_file_dialog.h"

#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"
#include "file_explorer/file_entity.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "share/content_address_converter.h"
#include "ui/file_tab/file_tab_logic.h"
#include "ui/home/home_logic.h"
#include "ui/sign_in_state.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::shell {
namespace {

const QString kTransferIcon = QStringLiteral(":/inkwarden_tandro/assets/images/ic_transfer.svg");
const QString kImportIcon = QStringLiteral(":/file_explorer/assets/images/ic_upload.svg");
constexpr int kCornerRadius = 12;

bool isTransferRoute(const QString& route) {
    // Accepts the bare route or one with a query: "/transfer?a=1" matches, "/transferred" does
    // not.
    return route == QStringLiteral("/transfer") || route.startsWith(QStringLiteral("/transfer?"));
}

// A ring with a gap: the sheet is busy resolving.
class ProgressRing final : public QWidget {
public:
    explicit ProgressRing(QWidget* parent) : QWidget(parent) { setFixedSize(ShareFileDialog::kProgressSize, ShareFileDialog::kProgressSize); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ui::uiTheme().primary, 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: 90 * 16 =
        // 1440 starts at the top and 270 * 16 = 4320 ends at three o'clock, leaving the upper
        // right quarter open. The inset of 4 keeps the 4-wide pen inside the widget.
        painter.drawArc(rect().adjusted(4, 4, -4, -4), 90 * 16, 270 * 16);
    }
};

QToolButton* entry(QWidget* parent, const QString& objectName, const QString& icon, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(QIcon(QPixmap::fromImage(ui::tintedSvg(icon, 24 * 2, ui::uiTheme().primary))));
    button->setIconSize(QSize(24, 24));
    button->setText(QStringLiteral("  ") + text);
    button->setAutoRaise(true);
    button->setFixedHeight(56);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QToolButton{border:none;text-align:left;padding-left:16px;}"
                                         "QToolButton:hover{background:rgba(0,0,0,0.05);}"));
    return button;
}

// Takes the route by value, so the coroutine keeps it alive while the page is open.
QCoro::Task<> forgetWhenClosed(std::shared_ptr<RouteResult> route) {
    QCoro::Task<QVariant> closed = route->wait();
    co_await std::move(closed);
    QCoro::Task<> forgotten = clearSharedMedia();
    co_await std::move(forgotten);
}

}  // namespace

ShareFileDialog::ShareFileDialog(QStringList paths, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("shareFileDialog"));
    setWindowFlag(Qt::FramelessWindowHint);
    // Without this the corners outside the rounded shape of paintEvent would not be see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 16);
    layout->setSpacing(8);
    progress_ = new ProgressRing(this);
    layout->addWidget(progress_, 0, Qt::AlignCenter);
    entries_ = new QWidget(this);
    auto* column = new QVBoxLayout(entries_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new QLabel(entries_);
    title_->setObjectName(QStringLiteral("shareTitle"));
    title_->setAlignment(Qt::AlignCenter);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    column->addWidget(title_);
    column->addSpacing(12);
    transfer_ = entry(entries_, QStringLiteral("shareTransfer"), kTransferIcon, iw::tr(QStringLiteral("assistant_lan_transfer_title")));
    import_ = entry(entries_, QStringLiteral("shareImport"), kImportIcon, iw::tr(QStringLiteral("file_explorer_import")));
    column->addWidget(transfer_);
    column->addWidget(import_);
    layout->addWidget(entries_);
    connect(transfer_, &QToolButton::clicked, this, [this] { choose(false); });
    connect(import_, &QToolButton::clicked, this, [this] { choose(true); });
    render();
    // With no address to convert, resolve never suspends and runs to its end inside this call, so
    // the widgets that render uses must exist by now.
    startDetached(resolve(std::move(paths)));
}

QCoro::Task<> ShareFileDialog::resolve(QStringList paths) {
    // The sheet can be closed and deleted while a conversion is awaited; the guarded pointer is
    // then null and no member may be touched.
    QPointer<ShareFileDialog> self(this);
    QStringList resolvedPaths;
    for (const QString& path : paths) {
        if (!path.startsWith(QStringLiteral("content://"))) {
            resolvedPaths << path;
            continue;
        }
        QCoro::Task<std::optional<QString>> converting = contentAddressConverter().toFilePath(path);
        const std::optional<QString> converted = co_await std::move(converting);
        if (!self) co_return;
        // An address the platform cannot convert stops the resolution; the sheet stays busy.
        if (!converted) co_return;
        resolvedPaths << *converted;
    }
    // Both members are set before render, which reads them to switch from the ring to the entries.
    resolved_ = resolvedPaths;
    resolving_ = false;
    render();
    emit resolved();
}

void ShareFileDialog::render() {
    // An empty list counts as busy even after resolving, so the entries never appear for zero
    // files.
    const bool busy = resolving_ || resolved_.isEmpty();
    progress_->setVisible(busy);
    entries_->setVisible(!busy);
    title_->setText(iw::tr(QStringLiteral("file_explorer_multiple_files")).replace(QStringLiteral("%s"), QString::number(resolved_.size())));
    // Signed out, only the transfer is offered.
    import_->setVisible(isLogin());
    adjustSize();
    placeOnBottomEdge();
}

void ShareFileDialog::choose(bool import) {
    // Copied before the sheet closes, because the tasks started below go on without it.
    const QStringList paths = resolved_;
    // The true result tells openFileHandler that a choice was made, so it leaves the shared media
    // alone.
    ui::closeDialog(this, true);
    startDetached(import ? toImport(paths) : toTransfer(paths));
}

void ShareFileDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeOnBottomEdge();
}

void ShareFileDialog::placeOnBottomEdge() {
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (!host) {
        setFixedWidth(kMaxWidth);
        return;
    }
    const QRect area = host->geometry();
    // The width is fixed before the centring reads it. For a host at x 100, 1000 wide, and a sheet
    // 600 wide, x is 100 + 400 / 2 = 300; with the host's y at 50, its height 800 and a sheet
    // height of 200, y is 650.
    setFixedWidth(std::min(kMaxWidth, area.width()));
    const int height = sizeHint().height();
    resize(width(), height);
    move(area.x() + (area.width() - width()) / 2, area.y() + area.height() - height);
}

void ShareFileDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    // The shape reaches 12 pixels below the widget, so its lower rounded corners are cut off and
    // only the upper ones show.
    sheet.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kCornerRadius), kCornerRadius, kCornerRadius);
    painter.fillPath(sheet, ui::uiTheme().surface);
}

QCoro::Task<> openFileHandler(QString path) {
    Navigator* navigator = Navigator::withId(kMainNavigatorId);
    if (!navigator) co_return;
    QCoro::Task<std::optional<bool>> shown = navigator->showDialog(new ShareFileDialog({path}), ui::Dismissible::Yes);
    const std::optional<bool> result = co_await std::move(shown);
    // A result means that choose closed the sheet; none means it was dismissed, and the shared
    // media is forgotten.
    if (result) co_return;
    QCoro::Task<> forgotten = clearSharedMedia();
    co_await std::move(forgotten);
}

bool isPageOpened() { return DependencyRegistry::instance().isRegistered<assistant::DirectTransferLogic>(); }

bool isCurrentPage() {
    const Navigator* navigator = Navigator::withId(kMainNavigatorId);
    return navigator && isTransferRoute(navigator->currentRoute());
}

QCoro::Task<> toTransfer(QStringList paths) {
    Navigator* navigator = Navigator::withId(kMainNavigatorId);
    if (!navigator) co_return;
    // The page may be on top, or lie under other pages with its controller still registered;
    // either way it is reused rather than pushed twice.
    if (isCurrentPage() || isPageOpened()) {
        // Stopping at "/" as well keeps the home page when no transfer route is left on the stack.
        navigator->popUntil([](const QString& route) {
            return route.startsWith(QStringLiteral("/transfer")) || route == QStringLiteral("/");
        });
        // Asked again, since the pops may have closed the page that owned the controller.
        if (isPageOpened()) DependencyRegistry::instance().find<assistant::DirectTransferLogic>()->reloadSharePath(paths);
        co_return;
    }
    // Detached, so this task ends at once while the clean-up waits for the page to close.
    startDetached(forgetWhenClosed(navigator->push(QStringLiteral("/transfer"), paths)));
}

QCoro::Task<> toImport(QStringList paths) {
    CallbackResult home = FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome"));
    QCoro::Task<QVariant> arrived = home.outcome();
    // Home must be reached before the tab is switched and the move mode begins; the outcome's
    // value is not used.
    co_await std::move(arrived);
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<HomeLogic>()) registry.find<HomeLogic>()->updateTabIndex(0);
    std::vector<file_explorer::FileEntity> entries;
    for (const QString& path : paths) entries.push_back(file_explorer::FileEntity::fromPath(path));
    // The file tab is there whenever a signed-in home window shows it.
    if (!registry.isRegistered<FileTabLogic>()) co_return;
    registry.find<FileTabLogic>()->container().enterMoveMode(std::move(entries), true, true);
}

}  // namespace iw::shell
