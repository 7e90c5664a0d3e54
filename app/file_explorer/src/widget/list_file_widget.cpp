#include "file_explorer/list_file_widget.h"

#include "file_explorer/file_icon.h"
#include "file_explorer/file_sync_badge.h"
#include "file_explorer/file_texts.h"

#include "lib_base/guarded_context.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace iw::file_explorer {
namespace {

QLabel* cell(int width, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedWidth(width);
    return label;
}

}  // namespace

ListFileWidget::ListFileWidget(FileEntity entity, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), entity_(std::move(entity)), onTap_(std::move(onTap)) {
    setMinimumHeight(kMinHeight);
    setFont(ui::uiTheme().bodyMedium);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(new FileIcon(entity_, 20, this));
    name_ = new MiddleElidedLabel(entity_.name(), this);
    row->addWidget(name_, 1);
    auto* status = new QWidget(this);
    status->setFixedWidth(kStatusWidth);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(new FileSyncStatusBadge(entity_, 16, status));
    statusRow->addStretch();
    row->addWidget(status);
    size_ = cell(kSizeWidth, this);
    size_->setText(QStringLiteral("--"));
    row->addWidget(size_);
    row->addSpacing(2);  // 10 before the time
    time_ = cell(kTimeWidth, this);
    row->addWidget(time_);
    startDetached(loadStat());
}

QString ListFileWidget::nameText() const { return name_->text(); }
QString ListFileWidget::sizeText() const { return size_->text(); }
QString ListFileWidget::timeText() const { return time_->text(); }

QCoro::Task<> ListFileWidget::loadStat() {
    QPointer<ListFileWidget> self(this);
    const FileEntity entity = entity_;
    FileStat stat;
    try {
        QCoro::Task<FileStat> reading = entity.stat();
        stat = co_await std::move(reading);
    } catch (...) {
        co_return;  // "--" and no time stay
    }
    if (!self) co_return;
    if (entity.isFile()) size_->setText(formatBytes(stat.size));
    time_->setText(formatToYMDHms(stat.modified));
}

void ListFileWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (onTap_ && event->button() == Qt::LeftButton) return onTap_();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace iw::file_explorer
