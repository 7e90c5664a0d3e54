/*
 * Turns a file entry into text rows once, in the constructor, and lays them out in a scrollable
 * card; nothing updates them afterwards. The rows come from the static detailLines, which needs no
 * page, and are kept in lines_ so they can be read back. The page registers a controller when
 * built and removes it when destroyed.
 */
#include "assistant/ui/page/file_detail/file_detail_page.h"

#include "assistant/common/format_util.h"
#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/widget/asset_icon.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

QString labelled(const char* key, const QString& value) { return iw::tr(QString::fromLatin1(key)) + QStringLiteral(": ") + value; }

// Tests for presence, not for value: a time of 0 is formatted like any other, and only an absent
// one reads "null".
QString timeText(const std::optional<qint64>& time) { return time ? formatToYMDHms(*time) : QStringLiteral("null"); }

}  // namespace

// Gives five rows in a fixed order. The name differs from the rest: it has no label, and when
// missing it shows a translated placeholder instead of "null".
QStringList FileDetailPage::detailLines(const FileEntity& entry) {
    return {entry.fileName ? entry.name().value_or(QString()) : iw::tr(QStringLiteral("assistant_null_or_empty")),
            labelled("assistant_file_label_format", entry.suffix()),
            labelled("assistant_file_label_size", entry.size ? nFormatter(*entry.size) : QStringLiteral("null")),
            labelled("assistant_file_label_create_time", timeText(entry.createTime)),
            labelled("assistant_file_label_modify_time", timeText(entry.updateTime))};
}

FileDetailPage::FileDetailPage(const QVariant& arguments, QWidget* parent) : QWidget(parent) {
    DependencyRegistry::instance().put(std::make_shared<FileDetailLogic>());
    auto* card = new QWidget();
    card->setObjectName(QStringLiteral("detailCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector confines the style to the card; a bare background or border-radius would
    // also apply to the labels inside it.
    card->setStyleSheet(QStringLiteral("#detailCard { background: %1; border-radius: 7px; }").arg(ui::uiTheme().surface.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(18);
    // Without this test, value() on another type would return a default FileEntity and the card
    // would show rows for a file that does not exist.
    if (arguments.metaType() == QMetaType::fromType<FileEntity>()) {
        const FileEntity entry = arguments.value<FileEntity>();
        auto* icon = new QLabel();
        icon->setPixmap(assetIcon(entry.icon()).pixmap(40, 40));
        column->addWidget(icon, 0, Qt::AlignLeft);
        auto* line = new QFrame();
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
        lines_ = detailLines(entry);
        for (const QString& text : lines_) {
            auto* label = new QLabel(text);
            label->setWordWrap(true);
            column->addWidget(label);
        }
    }
    auto* holder = new QWidget();
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(16, 16, 16, 16);
    holderColumn->addWidget(card);
    // Keeps the card at the height of its content, at the top of the page.
    holderColumn->addStretch(1);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(iw::tr(QStringLiteral("assistant_file_detail_title")), scroll, BasePageWidget::TitleAlignment::centre));
}

// Undoes the put() at the start of the constructor; both use no tag, and they must keep matching.
FileDetailPage::~FileDetailPage() { DependencyRegistry::instance().remove<FileDetailLogic>({}, RemoveMode::force); }

}  // namespace iw::assistant
