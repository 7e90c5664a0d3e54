/*
 * Shows the titles as a scrolling column of rows with thin dividers, or a centred text when there
 * are none, and redraws from the controller's state on each updated() signal. It also defines the
 * three helpers that the other catalog fragments share: the empty text, the scroll area, and the
 * removal of old content before a rebuild.
 */
#include "plugin_note/activity/fragments/title_fragment.h"

#include "plugin_note/activity/widgets/title_item_widget.h"

#include "lib_base/translation.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::plugin_note {

// The fragments' emptyText() recognises this state by the content being a QLabel, so the return
// type matters to them.
QLabel* catalogEmptyText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("catalogEmptyText"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Accepts null, which covers a first build with no content yet. Detaching removes the widget from
// the layout and from findChildren() at once, while the late deletion lets a handler inside the
// old content finish. It is hidden first because a widget without a parent is a window of its own.
void discardCatalogContent(QWidget* content) {
    if (!content) return;
    content->hide();
    content->setParent(nullptr);
    content->deleteLater();
}

QWidget* catalogScrollArea(QWidget* parent, QWidget* content) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns background filling on for the content; otherwise the
    // panel behind would be covered.
    content->setAutoFillBackground(false);
    return scroll;
}

TitleFragment::TitleFragment(std::shared_ptr<TitleController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(controller_.get(), &CatalogTabController::updated, this, &TitleFragment::rebuild);
    rebuild();
}

void TitleFragment::rebuild() {
    discardCatalogContent(content_);
    const TitleState& state = controller_->state;
    if (state.titleList.isEmpty()) {
        content_ = catalogEmptyText(iw::tr(state.isLoading ? QStringLiteral("txt_loading") : QStringLiteral("txt_no_title")), this);
    } else {
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (qsizetype i = 0; i < state.titleList.size(); ++i) {
            // Dividers go between rows and not before the first: three titles get two.
            if (i > 0) {
                auto* divider = new QFrame(list);
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
                rows->addWidget(divider);
            }
            // Copied so that the click handler keeps its own title when the controller's list is
            // replaced.
            const note::TitleEntity title = state.titleList[i];
            TitleController* controller = controller_.get();
            rows->addWidget(new TitleItemWidget(title, [this, controller, title] { controller->onTitleClick(this, title); }, list));
        }
        // Absorbs the spare height, so a few rows keep their size at the top.
        rows->addStretch(1);
        content_ = catalogScrollArea(this, list);
    }
    layout()->addWidget(content_);
}

// Finds the rows of the current content alone, because rebuild() detaches the earlier ones.
QList<TitleItemWidget*> TitleFragment::rows() const { return findChildren<TitleItemWidget*>(); }

QString TitleFragment::emptyText() const {
    const auto* label = qobject_cast<const QLabel*>(content_);
    return label ? label->text() : QString();
}

}  // namespace iw::plugin_note
