/*
 * Shows a title as a plain label with a menu button or as an inline text field, two pages of one
 * stacked layout. setTitle decides whether editing is allowed at all, and setEdit switches the
 * page and watches the whole application for presses while the field is open. Enter and loss of
 * focus both end in submitTitle, which reports a changed title through a callback and closes the
 * field. The displayed title changes only when setTitle is called again.
 */
#include "calendar/app/views/fragment_title.h"

#include "calendar/app/theme/todo_look.h"
#include "calendar/widgets/popup_menu_item_widget.h"
#include "lib_base/translation.h"
#include "lib_base/ui/popup_menu/popup_menu_button.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedLayout>

namespace iw::calendar {
namespace {

constexpr int kTitleHeight = 56;
constexpr int kTitleSize = 20;
constexpr int kInset = 24;

// The child function builds a new widget at each call and looks the label up then, so the text
// follows the translation in force when the menu is built.
ui::PopupMenuProItem menuEntry(const QString& icon, const QString& labelKey, QColor colour, std::function<void()> action) {
    return {.onTap = std::move(action), .height = 48, .child = [icon, labelKey, colour] {
                return new PopupMenuItemWidget(QStringLiteral("assets/icons/") + icon, iw::tr(labelKey), colour);
            }};
}

}  // namespace

FragmentTitle::FragmentTitle(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kTitleHeight);
    looks_ = new QStackedLayout(this);

    plain_ = new QWidget(this);
    auto* line = new QHBoxLayout(plain_);
    line->setContentsMargins(kInset, 0, kInset, 0);
    label_ = new QLabel(plain_);
    label_->setObjectName(QStringLiteral("fragmentTitle"));
    look::styleLabel(label_, look::text, kTitleSize);
    // An explicit minimum replaces the label's text width as the layout's lower bound, so a long
    // title is cut off instead of forcing the view wider.
    label_->setMinimumWidth(1);
    label_->installEventFilter(this);
    line->addWidget(label_, 1);
    menuButton_ = new ui::PopupMenuProButton(
        {.itemBuilder =
             [this](QWidget*) {
                 return QList<ui::PopupMenuProItem>{
                     menuEntry(QStringLiteral("ic_rename.svg"), QStringLiteral("to_do_rename"), Qt::black, [this] { setEdit(true); }),
                     menuEntry(QStringLiteral("ic_delete.svg"), QStringLiteral("to_do_delete"), look::alert, [this] {
                         if (onDelete_) onDelete_();
                     }),
                 };
             },
         .icon = QIcon(look::iconPath(QStringLiteral("ic_pop_more.svg"))),
         .color = Qt::white,
         .offset = QPoint(0, 42)},
        plain_);
    menuButton_->setObjectName(QStringLiteral("titleMenuButton"));
    line->addWidget(menuButton_);
    looks_->addWidget(plain_);

    auto* editBox = new QWidget(this);
    auto* editLine = new QHBoxLayout(editBox);
    editLine->setContentsMargins(kInset, 0, kInset, 0);
    field_ = new QLineEdit(editBox);
    field_->setObjectName(QStringLiteral("titleField"));
    field_->setFont(look::font(kTitleSize));
    look::applyInputRules(field_);
    field_->installEventFilter(this);
    // textEdited fires for typing but not for setText, so editText_ stays empty until the user
    // changes something.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { editText_ = text; });
    connect(field_, &QLineEdit::returnPressed, this, [this] { submitTitle(field_->text()); });
    editLine->addWidget(field_);
    looks_->addWidget(editBox);
    setTitle({});
}

void FragmentTitle::setTitle(const QString& title, bool isUserTaskGroup) {
    title_ = title;
    isUserTaskGroup_ = isUserTaskGroup;
    label_->setText(title);
    label_->setCursor(isUserTaskGroup ? Qt::PointingHandCursor : Qt::ArrowCursor);
    menuButton_->setVisible(isUserTaskGroup);
    if (!isUserTaskGroup) setEdit(false);
}

void FragmentTitle::setEdit(bool edit) {
    // A title that is not a user task group can never enter edit mode, whoever asks.
    edit = edit && isUserTaskGroup_;
    if (edit == isEdit_) return;
    isEdit_ = edit;
    if (edit) {
        field_->setText(title_);
        looks_->setCurrentIndex(1);
        field_->setFocus();
        // A press anywhere else ends the edit, also on a widget that takes no focus.
        qApp->installEventFilter(this);
    } else {
        // isEdit_ is already false here, so the focus loss caused by hiding the field does not
        // submit a second time.
        qApp->removeEventFilter(this);
        looks_->setCurrentIndex(0);
    }
}

// Blank or unchanged text closes the field without a callback. With title_ "Work", both "  Work "
// and "   " are dropped, while " Home " is reported as "Home".
void FragmentTitle::submitTitle(const QString& text) {
    const QString trimmed = text.trimmed();
    if (onChangeTitle_ && !trimmed.isEmpty() && trimmed != title_) onChangeTitle_(trimmed);
    editText_.clear();
    setEdit(false);
}

bool FragmentTitle::eventFilter(QObject* watched, QEvent* event) {
    // isAncestorOf does not count the field itself, hence the extra comparison. Clearing the focus
    // sends FocusOut, which the last check below turns into a submit.
    if (isEdit_ && event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        !field_->isAncestorOf(static_cast<QWidget*>(watched)) && watched != field_)
        field_->clearFocus();
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        setEdit(true);
    // Enter has ended the edit already when the field hides and loses the focus.
    if (watched == field_ && event->type() == QEvent::FocusOut && isEdit_) submitTitle(editText_);
    // Nothing is swallowed, so the press that ends an edit still reaches the widget under it.
    return false;
}

}  // namespace iw::calendar
