/*
 * Lists the controller's languages in a small white card, drawn inside a frameless see-through
 * dialog that covers the parent's whole window and so catches presses beside the card. rebuild()
 * makes one entry widget per list item; it runs once from the constructor and again whenever the
 * controller emits its rebuild signal. A tap reaches tapEntry() with the entry's index, which
 * closes the dialog first and then starts the controller's work detached. The last item of the
 * list is handled apart: it leads to adding a language, not to choosing one.
 */
#include <plugin_note/activity/dialogs/select_lang_dialog.h>

#include <plugin_note/activity/controllers/select_lang_controller.h>

#include <lib_base/guarded_context.h>
#include <lib_base/translation.h>
#include <lib_base/ui/dialog_presenter.h>
#include <lib_base/ui/tinted_icon.h>

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::plugin_note {
namespace {

constexpr int kDotSize = 7;
constexpr int kArrowSize = 16;
constexpr int kInset = 10;

// An entry that reports its taps.
class LangEntryWidget : public QWidget {
public:
    explicit LangEntryWidget(std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setFixedHeight(SelectLangDialog::kEntryHeight);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt sends the release to the widget that took the press, so sliding off the entry before
        // letting go cancels the tap. onTap_ stays the last step because it closes the dialog that
        // holds this entry.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace

SelectLangDialog::SelectLangDialog(std::shared_ptr<SelectLangController> controller, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), controller_(std::move(controller)) {
    setObjectName(QStringLiteral("SelectLangDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("selectLangCard"));
    // The name selector keeps the background and radius on the card itself; a bare rule would
    // cascade to the labels and dots inside it.
    card_->setStyleSheet(QStringLiteral("#selectLangCard { background: white; border-radius: 7px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(card_);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 60));
    card_->setGraphicsEffect(shadow);
    auto* scroll = new QScrollArea(card_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    list_ = new QWidget();
    auto* listLayout = new QVBoxLayout(list_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    scroll->setWidget(list_);
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(0, 4, 0, 4);
    cardLayout->addWidget(scroll);
    // The dialog is the context object, so the connection ends with it even if the controller
    // lives on.
    connect(controller_.get(), &SelectLangController::rebuild, this, &SelectLangDialog::rebuild);
    rebuild();
}

void SelectLangDialog::rebuild() {
    for (QWidget* entry : entries_) {
        // Hiding takes the old entry out of the layout at once, while deletion waits for the event
        // loop, so a rebuild that runs inside an entry's own tap handler does not destroy that
        // entry under it.
        entry->hide();
        entry->deleteLater();
    }
    entries_.clear();
    const QList<note::LangEntity>& list = controller_->state()->langList;
    for (int index = 0; index < list.size(); ++index) {
        const note::LangEntity& entity = list[index];
        const bool last = index == list.size() - 1;
        // The entry keeps its index and not a copy of the language, so a tap reads the list as it
        // is at that moment.
        auto* entry = new LangEntryWidget([this, index] { tapEntry(index); });
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(kInset, 0, kInset, 0);
        auto* name = new QLabel(iw::tr(entity.value));
        name->setStyleSheet(QStringLiteral("color: #1f1f1f; background: transparent;"));
        row->addWidget(name, 1);
        // Being last wins over isCurrent: the last entry gets the arrow and no dot, even when it
        // is the sole entry.
        if (last) {
            auto* arrow = new QLabel();
            arrow->setObjectName(QStringLiteral("arrow"));
            arrow->setPixmap(QPixmap::fromImage(ui::renderSvg(QStringLiteral(":/plugin_note/assets/icons/ic_arrow_right.svg"),
                                                              QSize(kArrowSize, kArrowSize), devicePixelRatioF(), std::nullopt)));
            row->addWidget(arrow);
        } else if (entity.isCurrent) {
            auto* dot = new QWidget();
            dot->setObjectName(QStringLiteral("currentDot"));
            dot->setFixedSize(kDotSize, kDotSize);
            dot->setStyleSheet(QStringLiteral("background: black; border-radius: 3px;"));
            row->addWidget(dot);
        }
        static_cast<QVBoxLayout*>(list_->layout())->addWidget(entry);
        entries_.push_back(entry);
    }
    // The 8 is the card layout's top and bottom margin of 4 each, so three languages need 3 *
    // kEntryHeight + 8. Beyond kMaxHeight the list scrolls.
    const int height = std::min(kMaxHeight, static_cast<int>(list.size()) * kEntryHeight + 8);
    card_->setFixedSize(kWidth, height);
    placeOverWindow();
}

void SelectLangDialog::tapEntry(int index) {
    const QList<note::LangEntity> list = controller_->state()->langList;
    // The list may have shrunk since the entries were built, so a stale index is dropped and the
    // dialog stays open.
    if (index < 0 || index >= list.size()) return;
    // The code after closeDialog() works on this pointer and the list copy above, and so reads no
    // member of a dialog that is already closing.
    const std::shared_ptr<SelectLangController> controller = controller_;
    ui::closeDialog(this, std::nullopt);
    // With four items, index 3 adds a language and index 1 selects list[1].
    if (index == list.size() - 1) {
        startDetached(controller->addLang());
    } else {
        startDetached(controller->setCurrentLang(list[index]));
    }
}

void SelectLangDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The parent's window may have moved or changed size since the constructor placed the dialog.
    placeOverWindow();
}

void SelectLangDialog::mousePressEvent(QMouseEvent* event) {
    // The transparent barrier: a press beside the card closes the list.
    if (!card_->geometry().contains(event->position().toPoint())) ui::closeDialog(this, std::nullopt);
    QDialog::mousePressEvent(event);
}

void SelectLangDialog::placeOverWindow() {
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window) {
        // Without a parent there is no window to cover, so the dialog shrinks to the card and has
        // no barrier around it.
        resize(card_->size());
        card_->move(0, 0);
        return;
    }
    // The dialog covers the window (the barrier); the card sits at its top right.
    setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    // Placed through global coordinates: the platform may shift the dialog's own origin.
    card_->move(mapFromGlobal(window->mapToGlobal(QPoint(window->width() - kRight - card_->width(), kTop))));
}

}  // namespace iw::plugin_note
