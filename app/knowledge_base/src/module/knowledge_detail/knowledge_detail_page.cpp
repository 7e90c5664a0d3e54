/*
 * Builds the view of one knowledge entry, as a page of its own or inside a panel, and binds it to
 * a controller that holds the entry's state. User actions change the controller's observables or
 * call its methods, and the show functions redraw from them on each change signal. The text fields
 * edit the controller's documents directly. Focus moves are reported to the controller, which
 * locks, unlocks and saves by them. Leaving runs from leave through handleBack to closeRequested,
 * whose handler closes the route. The destructor detaches the fields before the controller is
 * removed.
 */
#include "knowledge_base/module/knowledge_detail/knowledge_detail_page.h"

#include "knowledge_base/components/author_edit_dialog.h"
#include "knowledge_base/components/confirm_delete.h"
#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/export/export_page.h"
#include "knowledge_base/module/knowledge_detail/detail_decorations.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_logic.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_panel.h"
#include "knowledge_base/module/knowledge_detail/web_meta_info.h"
#include "knowledge_base/module/select_base/select_base_page.h"
#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/core/source_type_count.h"
#include "knowledge_base/widgets/popup_menu_item_widget.h"

#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/date_texts.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/full_screen_image.h"
#include "lib_base/ui/loading_spinner.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/popup_menu/popup_menu_button.h"
#include "lib_base/ui/toast_util.h"
#include "lib_base/ui/ui_theme.h"
#include "sync_base/utils/string_extension.h"
#include "url_launcher/url_launcher.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace iw::knowledge_base {
namespace {

constexpr int kBodyPadding = 16;

// A row or text that runs an action when it is clicked.
class Tappable final : public QLabel {
public:
    explicit Tappable(QWidget* parent) : QLabel(parent) {}
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The position is relative to the label, so dragging off it before letting go cancels the
        // tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
    }
};

// A multi-line field as high as its text (at most maxLines lines when set); the page scrolls.
class GrowingTextEdit final : public QTextEdit {
public:
    explicit GrowingTextEdit(QTextDocument* document, QWidget* parent) : QTextEdit(parent) {
        // The edit does not own this document; it belongs to the controller. The page must detach
        // it before the controller is destroyed.
        setDocument(document);
        setAcceptRichText(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Fits the height on each edit. Width changes arrive through resizeEvent instead, since
        // they alter the wrapping without altering the text.
        connect(document, &QTextDocument::contentsChanged, this, [this] { fitHeight(); });
    }
    void setMaxLines(std::optional<int> lines) {
        maxLines_ = lines;
        fitHeight();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTextEdit::resizeEvent(event);
        fitHeight();
    }

private:
    void fitHeight() {
        // The document has to wrap at the visible width first, otherwise the size read below would
        // belong to another layout.
        document()->setTextWidth(viewport()->width());
        int height = qCeil(document()->size().height());
        // With a limit of 5 lines, a line spacing of 20 and a margin of 4, the field stops at 5 *
        // 20 + 2 * 4 = 108 pixels. A text 60 pixels high keeps its 60.
        if (maxLines_) height = std::min(height, *maxLines_ * fontMetrics().lineSpacing() + 2 * qCeil(document()->documentMargin()));
        // An empty field stays at least one line high, so there is something to click.
        height = std::max(height, fontMetrics().lineSpacing());
        // Setting the height leads back here through resizeEvent. With the frame removed by
        // noBorderInputDecoration, that second pass finds the height already right and does
        // nothing.
        if (height != this->height()) setFixedHeight(height + 2 * frameWidth());
    }

    std::optional<int> maxLines_;
};

QString bold(const QString& text, bool underline) {
    // The result goes into a rich text label, so the text is escaped before the tags are added. A
    // file named "a<b" then shows as written instead of being read as markup.
    const QString escaped = text.toHtmlEscaped();
    return underline ? QStringLiteral("<b><u>%1</u></b>").arg(escaped) : QStringLiteral("<b>%1</b>").arg(escaped);
}

// "docs/a.pdf" gives "a.pdf". Without a slash lastIndexOf gives -1, the start becomes 0 and the
// whole text is returned.
QString lastComponent(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// Only web addresses leave the program through the system's handler.
bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !url.host().isEmpty();
}

// An address is unique among pages alive at the same time, which is all the registry key needs. It
// can be reused later, so a page has to take its controller out of the registry when it goes.
QString tagOf(const void* page) { return QString::number(reinterpret_cast<quintptr>(page)); }

QLabel* labelText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(detailContentFont());
    return label;
}

}  // namespace

KnowledgeDetailPage::KnowledgeDetailPage(bool isFullPage, std::optional<std::int64_t> initId, std::optional<QString> uniqueId, QWidget* parent)
    : QWidget(parent), isFullPage_(isFullPage), tag_(tagOf(this)) {
    setObjectName(QStringLiteral("knowledgeDetailPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#knowledgeDetailPage { background: %1; }").arg(ui::uiTheme().pageBackground.name()));
    // The tag keeps the controllers of several open pages apart. The page also holds its own
    // shared pointer, so its controller does not depend on the registry alone.
    logic_ = DependencyRegistry::instance().put(std::make_shared<KnowledgeDetailLogic>(initId, std::move(uniqueId), DatabaseRepo::instance()), {.tag = tag_});

    // Created before the app bar because buildAppBar places it there in panel mode. On a full page
    // the bar shows a title, and this line becomes the first row of the body.
    auto* source = new Tappable(this);
    source->setObjectName(QStringLiteral("detailSourceLine"));
    source->setFont(detailContentFont());
    source->setTextFormat(Qt::RichText);
    source->onTap = [this] { tapSource(); };
    sourceLine_ = source;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());

    body_ = new QStackedWidget(this);
    message_ = new QLabel(body_);
    message_->setObjectName(QStringLiteral("detailBodyMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    // The message has to be added first: it takes index 0 and the scroll area index 1, which
    // showBody selects by number.
    body_->addWidget(message_);

    auto* scroll = new QScrollArea(body_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("detailColumn"));
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(kBodyPadding, 8, kBodyPadding, kBodyPadding);
    rows->setSpacing(12);
    if (isFullPage_) rows->addWidget(sourceLine_);
    auto* baseRow = new Tappable(column);
    baseRow->setObjectName(QStringLiteral("detailBaseRow"));
    baseRow->setMinimumHeight(32);
    auto* baseLine = new QHBoxLayout(baseRow);
    baseLine->setContentsMargins(0, 0, 0, 0);
    baseLine->addWidget(labelText(iw::tr(QStringLiteral("digest_knowledge_label_category")), baseRow));
    baseText_ = labelText(QString(), baseRow);
    baseText_->setObjectName(QStringLiteral("detailBaseName"));
    baseLine->addWidget(baseText_, 1);
    auto* baseIcon = new QLabel(baseRow);
    baseIcon->setPixmap(assetSvg(QStringLiteral("assets/ic_group_editor.svg"), std::nullopt, 20, devicePixelRatioF()));
    baseLine->addWidget(baseIcon);
    baseRow->onTap = [this] { startDetached(chooseBase()); };
    rows->addWidget(baseRow);

    auto* authorRow = new Tappable(column);
    authorRow->setObjectName(QStringLiteral("detailAuthorRow"));
    authorRow->setMinimumHeight(32);
    auto* authorLine = new QHBoxLayout(authorRow);
    authorLine->setContentsMargins(0, 0, 0, 0);
    authorLine->addWidget(labelText(iw::tr(QStringLiteral("digest_knowledge_label_author")), authorRow));
    authorText_ = labelText(QString(), authorRow);
    authorText_->setObjectName(QStringLiteral("detailAuthorName"));
    authorLine->addWidget(authorText_, 1);
    auto* authorIcon = new QLabel(authorRow);
    authorIcon->setPixmap(assetSvg(QStringLiteral("assets/ic_author_editor.svg"), std::nullopt, 20, devicePixelRatioF()));
    authorLine->addWidget(authorIcon);
    authorRow->onTap = [this] { startDetached(editAuthor()); };
    rows->addWidget(authorRow);

    lastUpdate_ = new QLabel(column);
    lastUpdate_->setObjectName(QStringLiteral("detailLastUpdate"));
    lastUpdate_->setFont(ui::bodyFontAt(13));
    rows->addWidget(lastUpdate_);
    rows->addWidget(buildContentCard());
    rows->addWidget(buildCommentSection());
    rows->addStretch(1);
    scroll->setWidget(column);
    // Lets eventFilter see presses on the free space between the rows, which should end editing.
    // The filter recognises the column by its object name.
    column->installEventFilter(this);
    body_->addWidget(scroll);
    layout->addWidget(body_, 1);

    // The signal reports focus moves of the whole application. When focus goes to another widget
    // or to none, both flags are false, and the controller unlocks the entry and schedules a save.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        logic_->setFieldFocus(now && now == contentField_, now && now == commentField_);
    });
    connect(logic_.get(), &KnowledgeDetailLogic::unfocusRequested, this, [this] {
        contentField_->clearFocus();
        commentField_->clearFocus();
    });
    connect(logic_.get(), &KnowledgeDetailLogic::closeRequested, this, [this](bool deleted) {
        QWidget* route = isFullPage_ ? static_cast<QWidget*>(this) : parentWidget();
        // In panel mode the widget to close is an ancestor. The loop has no early exit, so the
        // outermost KnowledgeDetailPanel wins, and the direct parent is used if there is none.
        for (QWidget* up = parentWidget(); up && !isFullPage_; up = up->parentWidget()) {
            if (qobject_cast<KnowledgeDetailPanel*>(up)) route = up;
        }
        // Whoever opened the page gets true only after a deletion; leaving in the ordinary way
        // returns an empty value.
        routing::closePage(route, deleted ? QVariant(true) : QVariant());
    });
    // Both observables feed showBody because it picks between the deleted message, the absent
    // message and the entry by looking at the two together.
    for (ui::ObservableNotifier* notifier : {logic_->currentKnowledge.notifier(), logic_->isDeleted.notifier()}) {
        connect(notifier, &ui::ObservableNotifier::changed, this, [this] { showBody(); });
    }
    for (ui::ObservableNotifier* notifier : {logic_->isExpanded.notifier(), logic_->contentHasFocus.notifier()}) {
        connect(notifier, &ui::ObservableNotifier::changed, this, [this] { showContentState(); });
    }
    connect(logic_->authorName.notifier(), &ui::ObservableNotifier::changed, this, [this] { showAuthor(); });
    connect(logic_->currentBase.notifier(), &ui::ObservableNotifier::changed, this, [this] { showBase(); });
    connect(logic_->showTextComment.notifier(), &ui::ObservableNotifier::changed, this, [this] { showComment(); });
    connect(logic_->markFilePath.notifier(), &ui::ObservableNotifier::changed, this, [this] { startDetached(showHandwriting()); });
    // A read the worker ends at once resumes without a turn of the loop: the entry may have loaded
    // while the logic was made, before these connections.
    showAuthor();
    showBase();
    showBody();
    showContentState();
    showComment();
    // Without a path there is no picture to fetch, so the spinner is not started. A path found
    // later arrives through the connection above.
    if (logic_->markFilePath.value()) startDetached(showHandwriting());
}

KnowledgeDetailPage::~KnowledgeDetailPage() {
    // Deleting the fields moves the focus; the controller must not hear of it any more.
    disconnect(qApp, nullptr, this, nullptr);
    // The fields show the controller's texts: they let go of them before the controller goes.
    contentField_->setDocument(nullptr);
    commentField_->setDocument(nullptr);
    DependencyRegistry& registry = DependencyRegistry::instance();
    // Removes the registered controller only if it is the one this page made, so another one
    // stored under the same tag would be left in place.
    if (registry.isRegistered<KnowledgeDetailLogic>(tag_) && registry.find<KnowledgeDetailLogic>(tag_) == logic_) {
        registry.remove<KnowledgeDetailLogic>(tag_, RemoveMode::force);
    }
}

QWidget* KnowledgeDetailPage::buildAppBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("detailAppBar"));
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("detailBackButton"));
    back->setAutoRaise(true);
    back->setIcon(QIcon(QStringLiteral(":/lib_base/assets/images/arrow_back.svg")));
    back->setIconSize(QSize(24, 24));
    connect(back, &QToolButton::clicked, this, [this] { leave(); });
    row->addWidget(back);
    if (isFullPage_) {
        auto* title = new QLabel(iw::tr(QStringLiteral("digest_detail_title")), bar);
        title->setObjectName(QStringLiteral("detailTitle"));
        title->setFont(ui::bodyFontAt(18));
        title->setAlignment(Qt::AlignCenter);
        row->addWidget(title, 1);
    } else {
        row->addWidget(sourceLine_, 1);
    }
    more_ = new ui::PopupMenuProButton(
        {.itemBuilder = [this](QWidget*) {
             QList<ui::PopupMenuProItem> items;
             // The entry is looked up when the builder runs, not when the button is made, so the
             // menu follows reloads and is empty without an entry.
             if (!logic_->currentKnowledge.value()) return items;
             using Source = PopupMenuItemWidget::IconSource;
             const auto item = [](const char* icon, const char* key, std::optional<QColor> colour) {
                 // The inner function runs after this one has returned, so it captures copies. The
                 // two pointers refer to string literals, which last as long as the program.
                 return [icon, key, colour] {
                     auto* content = new PopupMenuItemWidget(QString::fromLatin1(icon), iw::tr(QString::fromLatin1(key)), colour, Source::knowledgeBase);
                     content->setMinimumWidth(180 - 24);
                     return static_cast<QWidget*>(content);
                 };
             };
             items.append({.onTap = [this] { exportEntry(); }, .child = item("assets/ic_export.svg", "assistant_file_share", std::nullopt)});
             items.append({.onTap = [this] { copyContent(); }, .child = item("assets/ic_copy.svg", "digest_knowledge_copy_digest", std::nullopt)});
             items.append({.onTap = [this] { startDetached(confirmAndDelete()); },
                           .child = item("assets/ic_delete.svg", "assistant_buttons_delete", ui::uiTheme().error)});
             return items;
         },
         .icon = QIcon(QStringLiteral(":/file_explorer/assets/images/ic_more.svg"))},
        bar);
    more_->setObjectName(QStringLiteral("detailMoreButton"));
    row->addWidget(more_);
    return bar;
}

QWidget* KnowledgeDetailPage::buildContentCard() {
    contentCard_ = new QWidget;
    contentCard_->setObjectName(QStringLiteral("detailContentCard"));
    contentCard_->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(contentCard_);
    column->setContentsMargins(kBodyPadding, 12, kBodyPadding, 12);
    // The field works on the controller's document itself. Typing therefore changes what saveData
    // reads, with no copying between the two.
    auto* field = new GrowingTextEdit(&logic_->contentController, contentCard_);
    contentField_ = field;
    contentField_->setObjectName(QStringLiteral("detailContentField"));
    contentField_->setFont(detailContentFont());
    noBorderInputDecoration(contentField_);
    // Mouse presses on a text edit arrive at its viewport, so a filter on the field itself would
    // miss them.
    contentField_->viewport()->installEventFilter(this);
    limitField(contentField_, KnowledgeDetailLogic::kMaxContentUnits);
    column->addWidget(contentField_);

    // A child of the field and in no layout, because it lies over the end of the folded text.
    // showContentState places it, and the filled background keeps the text underneath from showing
    // through.
    auto* expand = new Tappable(contentField_);
    expand_ = expand;
    expand->setObjectName(QStringLiteral("detailExpand"));
    expand->setTextFormat(Qt::RichText);
    expand->setAutoFillBackground(true);
    expand->setText(QStringLiteral("…") + iw::tr(QStringLiteral("digest_buttons_expand")).toHtmlEscaped() + QStringLiteral(" ▾"));
    // Opening by this link leaves the field without focus, for reading. A press on the folded text
    // opens it through eventFilter instead and then goes on to the field, where it can start
    // editing.
    expand->onTap = [this] {
        logic_->isExpanded.setValue(true);
        contentField_->clearFocus();
    };
    auto* collapse = new Tappable(contentCard_);
    collapse_ = collapse;
    collapse->setObjectName(QStringLiteral("detailCollapse"));
    collapse->setText(iw::tr(QStringLiteral("digest_buttons_collapse")) + QStringLiteral(" ▴"));
    collapse->setAlignment(Qt::AlignRight);
    collapse->onTap = [this] {
        logic_->isExpanded.setValue(false);
        // If the field had the focus, losing it reaches the controller through focusChanged, which
        // unlocks the entry and schedules a save.
        contentField_->clearFocus();
    };
    column->addWidget(collapse);
    return contentCard_;
}

QWidget* KnowledgeDetailPage::buildCommentSection() {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(labelText(iw::tr(QStringLiteral("digest_comment_title")), section));
    auto* card = new QWidget(section);
    card->setObjectName(QStringLiteral("detailCommentCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#detailCommentCard { background: %1; border-radius: 8px; }").arg(ui::uiTheme().surface.name()));
    auto* inside = new QVBoxLayout(card);
    auto* switchRow = new QHBoxLayout;
    auto* text = new QPushButton(iw::tr(QStringLiteral("digest_detail_text")), card);
    auto* handwriting = new QPushButton(iw::tr(QStringLiteral("digest_comment_handwriting")), card);
    text->setObjectName(QStringLiteral("detailTextTab"));
    handwriting->setObjectName(QStringLiteral("detailHandwritingTab"));
    textTab_ = text;
    handwritingTab_ = handwriting;
    // The tabs only set the observable; showComment does the switching and the styling when it
    // changes.
    connect(text, &QPushButton::clicked, this, [this] { logic_->showTextComment.setValue(true); });
    connect(handwriting, &QPushButton::clicked, this, [this] {
        logic_->showTextComment.setValue(false);
        // The text view is about to be hidden, so editing ends here and the entry does not stay
        // locked by a field nobody can see.
        contentField_->clearFocus();
        commentField_->clearFocus();
    });
    switchRow->addWidget(text);
    switchRow->addWidget(handwriting);
    switchRow->addStretch(1);
    inside->addLayout(switchRow);
    commentViews_ = new QStackedWidget(card);
    commentField_ = new GrowingTextEdit(&logic_->commentController, commentViews_);
    commentField_->setObjectName(QStringLiteral("detailCommentField"));
    commentField_->setFont(detailContentFont());
    noBorderInputDecoration(commentField_, 8);
    limitField(commentField_, KnowledgeDetailLogic::kMaxCommentUnits);
    // The text field must be added before the handwriting view, since showComment picks them as
    // index 0 and 1.
    commentViews_->addWidget(commentField_);
    handwriting_ = new QWidget(commentViews_);
    handwriting_->setObjectName(QStringLiteral("detailHandwriting"));
    handwriting_->setMinimumHeight(120);
    auto* pictureColumn = new QVBoxLayout(handwriting_);
    auto* picture = new Tappable(handwriting_);
    handwritingPicture_ = picture;
    picture->setObjectName(QStringLiteral("detailHandwritingPicture"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setWordWrap(true);
    picture->onTap = [this] { openHandwriting(); };
    pictureColumn->addWidget(picture);
    commentViews_->addWidget(handwriting_);
    inside->addWidget(commentViews_);
    column->addWidget(card);
    return section;
}

void KnowledgeDetailPage::limitField(QTextEdit* field, int maxUnits) {
    // Only the user's edits are cut: the program sets texts only into fields without focus.
    connect(field, &QTextEdit::textChanged, this, [field, maxUnits] {
        // An input method or a paste also ends up here, as long as the field has the focus.
        if (!field->hasFocus()) return;
        const QString text = field->toPlainText();
        if (ui::ByteLengthFormatter::measure(text, ui::ByteMeasure::Utf16Units) <= maxUnits) return;
        const ui::ByteLengthFormatter formatter(maxUnits, {}, ui::ByteMeasure::Utf16Units);
        const ui::TextEditValue cut = formatter.formatEditUpdate({}, {text, text.size(), text.size()});
        // Setting the text fires textChanged again, and the length check above ends that nested
        // pass, so the cut text has to fit the limit. It also puts the cursor at the start, hence
        // the move to the end.
        field->setPlainText(cut.text);
        field->moveCursor(QTextCursor::End);
    });
}

void KnowledgeDetailPage::showBody() {
    const std::optional<db::KnowledgeData>& entry = logic_->currentKnowledge.value();
    // onRow sets isDeleted before it clears the entry, so for a moment both hold. Testing the flag
    // first gives the deleted message in that moment too.
    if (logic_->isDeleted.value() || !entry) {
        message_->setText(iw::tr(logic_->isDeleted.value() ? QStringLiteral("digest_modify_hint_deleted") : QStringLiteral("digest_knowledge_not_exist")));
        body_->setCurrentWidget(message_);
    } else {
        body_->setCurrentIndex(1);
        const auto modified = std::chrono::duration_cast<std::chrono::milliseconds>(entry->lastModifiedTime.time_since_epoch());
        lastUpdate_->setText(iw::tr(QStringLiteral("digest_knowledge_last_update_label")) + formatToYMDHms(QDateTime::fromMSecsSinceEpoch(modified.count())));
    }
    more_->setVisible(entry.has_value());
    showSource();
    // The border and the read-only state depend on the entry's source type, so they are redrawn
    // whenever the entry changes.
    showContentState();
}

bool KnowledgeDetailPage::canOpenSource() const {
    const std::optional<db::KnowledgeData>& entry = logic_->currentKnowledge.value();
    if (!entry || entry->sourcePath.value_or(QString()).isEmpty()) return false;
    // A note is opened by its ids and not by its path, so both must be non-empty strings in the
    // metadata. Other sources need an existing file; a folder does not count.
    if (KnowledgeExtension::isNote(*entry)) {
        const nlohmann::ordered_json meta = KnowledgeExtension::metaMap(*entry);
        const auto filled = [&meta](const char* key) {
            const auto found = meta.find(key);
            // Looks the key up with find because the metadata may lack it or hold another type,
            // and reading it directly as a string would then throw.
            return found != meta.end() && found->is_string() && !found->get<std::string>().empty();
        };
        return filled("note_fileId") && filled("note_pageId");
    }
    try {
        // Turning the stored path into an absolute one can throw. The source then counts as not
        // openable and is shown without the underline.
        return QFileInfo(sync_base::StringExtension::getAbsoluteRootPath(*entry->sourcePath)).isFile();
    } catch (const IwError&) {
        return false;
    }
}

void KnowledgeDetailPage::showSource() {
    const std::optional<db::KnowledgeData>& entry = logic_->currentKnowledge.value();
    // The line is centred only in a panel without an entry, where it stands in for the title. The
    // condition is the whole "entry or full page", since the conditional operator binds more
    // loosely than the or.
    sourceLine_->setAlignment(entry || isFullPage_ ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (!entry) {
        sourceLine_->setText(iw::tr(QStringLiteral("digest_detail_title")).toHtmlEscaped());
        return;
    }
    const QString from = iw::tr(QStringLiteral("digest_detail_from")).toHtmlEscaped();
    switch (entry->sourceType) {
    case 1:
    case 2: {
        // Checked once for the whole line, so the file name and the page number are underlined
        // together. The underline tells the user that a tap will open something.
        const bool openable = canOpenSource();
        QString line = from + bold(lastComponent(entry->sourcePath.value_or(QString())), openable);
        if (const std::optional<std::int64_t> page = KnowledgeExtension::parsePage(*entry)) {
            // Pages are stored from 0 and shown from 1: a stored 4 appears as page 5.
            line += QStringLiteral(" - ") + bold(KnowledegStrings::pageNumber(QString::number(*page + 1)), openable);
        }
        sourceLine_->setText(line);
        return;
    }
    case 4: sourceLine_->setText(from + bold(SourceTypeCount::fromSourceType(4).sourceName.value_or(QString()), false)); return;
    case 5: {
        const WebMetaInfo web = WebMetaInfo::fromJson(KnowledgeExtension::metaMap(*entry));
        // The site name comes from the entry's metadata and goes into a rich text label, so it is
        // escaped like the names above.
        sourceLine_->setText(QStringLiteral("🔗 ") + from + web.siteName.value_or(QString()).toHtmlEscaped());
        return;
    }
    default: sourceLine_->setText(QString());
    }
}

void KnowledgeDetailPage::tapSource() {
    // Copied because the entry is passed on to a detached task, while the observable may be
    // changed by a reload.
    const std::optional<db::KnowledgeData> entry = logic_->currentKnowledge.value();
    if (!entry) return;
    if (entry->sourceType == 5) {
        const QUrl url(WebMetaInfo::fromJson(KnowledgeExtension::metaMap(*entry)).url, QUrl::StrictMode);
        if (isWebAddress(url)) {
            url::urlLauncher().launch(url);
        } else if (!url.isEmpty()) {
            // Only the scheme is logged, which keeps the address itself out of the log.
            ALog(QStringLiteral("knowledge web source not opened, no web address: ") + url.scheme(), ALogMode::warning);
        }
        return;
    }
    // Checked again at the tap, because the file may have been moved or deleted since the line was
    // drawn.
    if ((entry->sourceType == 1 || entry->sourceType == 2) && canOpenSource()) {
        startDetached(openFile(KnowledgeExtension::parsePage(*entry), *entry, DatabaseRepo::instance()));
    }
}

void KnowledgeDetailPage::showContentState() {
    const std::optional<db::KnowledgeData>& entry = logic_->currentKnowledge.value();
    // Content of source types 1 and 2 can be read but not edited here, and it gets no border.
    // Without an entry the field counts as editable.
    const bool editableType = !entry || (entry->sourceType != 1 && entry->sourceType != 2);
    const std::optional<bool> expanded = logic_->isExpanded.value();
    const bool focused = logic_->contentHasFocus.value();
    QString border = QStringLiteral("border: none;");
    if (editableType) {
        QColor primary = ui::uiTheme().primary;
        if (focused) primary.setAlphaF(0.8f);
        border = QStringLiteral("border: %1px solid %2;").arg(focused ? 2 : 1).arg(primary.name(QColor::HexArgb));
    }
    contentCard_->setStyleSheet(QStringLiteral("QWidget#detailContentCard { background: %1; border-radius: 8px; %2 }").arg(ui::uiTheme().surface.name(), border));
    // Comparing the optional with false is true only for a folded text, so a short one, which has
    // no value, stays editable. Folded text is read-only until it is opened.
    contentField_->setReadOnly(!(editableType && expanded != false));
    // The cast holds because buildContentCard creates this field as a GrowingTextEdit. The new
    // limit changes the height at once, which the placing of the link below depends on.
    static_cast<GrowingTextEdit*>(contentField_)->setMaxLines(expanded == false ? std::optional(KnowledgeDetailLogic::kFoldedLines) : std::nullopt);
    expand_->setVisible(expanded == false && !focused);
    collapse_->setVisible(expanded == true);
    if (expand_->isVisible()) {
        expand_->adjustSize();
        // Puts the link in the lower right corner: in a field of 300 by 100, a link of 60 by 20
        // goes to (240, 80). adjustSize has to come first so that its own size is known.
        expand_->move(contentField_->width() - expand_->width(), contentField_->height() - expand_->height());
        expand_->raise();
    }
}

void KnowledgeDetailPage::showAuthor() {
    const QString author = logic_->authorName.value();
    authorText_->setText(author.isEmpty() ? iw::tr(QStringLiteral("digest_knowledge_authorUnSet")) : author);
}

void KnowledgeDetailPage::showBase() {
    const std::optional<db::KnowledgeBaseData>& base = logic_->currentBase.value();
    baseText_->setText(base ? KnowledgeBaseExtension::trName(*base) : QString());
}

void KnowledgeDetailPage::showComment() {
    const bool text = logic_->showTextComment.value();
    commentViews_->setCurrentIndex(text ? 0 : 1);
    const QString chosen = QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px; padding: 4px 12px; }");
    const QString other = QStringLiteral("QPushButton { background: transparent; border: none; padding: 4px 12px; }");
    textTab_->setStyleSheet(text ? chosen.arg(ui::uiTheme().secondary.name(), ui::uiTheme().primary.name()) : other);
    handwritingTab_->setStyleSheet(!text ? chosen.arg(ui::uiTheme().secondary.name(), ui::uiTheme().primary.name()) : other);
}

QCoro::Task<> KnowledgeDetailPage::showHandwriting() {
    QPointer<KnowledgeDetailPage> self(this);
    const std::optional<QString> path = logic_->markFilePath.value();
    // Cleared before loading so that a tap in the meantime opens nothing, rather than the previous
    // picture.
    handwritingPng_.clear();
    handwritingPicture_->setPixmap(QPixmap());
    handwritingPicture_->setText(QString());
    auto* spinner = new ui::LoadingSpinner(handwriting_);
    spinner->move((handwriting_->width() - spinner->sizeHint().width()) / 2, 40);
    spinner->show();
    std::optional<QString> png;
    QString failure;
    try {
        QCoro::Task<std::optional<QString>> loading = logic_->loadMarkData(path);
        png = co_await std::move(loading);
    } catch (...) {
        // The error is turned into text here and shown in place of the picture, after the spinner
        // has been removed. The coroutine is detached, so no caller could handle it.
        failure = errorHelp(std::current_exception());
    }
    // Checked before the spinner is deleted: it is a child of the handwriting view, so it has
    // already gone if the page has.
    if (!self) co_return;
    delete spinner;
    if (!failure.isEmpty()) {
        handwritingPicture_->setText(failure);
        co_return;
    }
    if (!png) co_return;
    handwritingPng_ = *png;
    // The result of loadMarkData is the path of an image file, not image data. It is also kept in
    // handwritingPng_ for the full screen view.
    const QPixmap picture(*png);
    // Fits the picture into the view, at most 361 by 400. In a view of 500 by 120 the box is 361
    // by 120, so a picture of 400 by 400 is drawn at 120 by 120.
    handwritingPicture_->setPixmap(picture.scaled(handwriting_->size().boundedTo(QSize(361, 400)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void KnowledgeDetailPage::openHandwriting() {
    if (handwritingPng_.isEmpty()) return;
    auto* image = new ui::FullScreenImage(handwritingPng_, window(), 0.95);
    image->setObjectName(QStringLiteral("detailFullScreenImage"));
    // Nobody keeps a pointer to this window, so it frees itself when closed.
    image->setAttribute(Qt::WA_DeleteOnClose);
    image->show();
}

void KnowledgeDetailPage::exportEntry() {
    const std::optional<db::KnowledgeData>& entry = logic_->currentKnowledge.value();
    if (!entry) return;
    startDetached(ExportPage::show(this, {entry->id}, std::nullopt));
}

void KnowledgeDetailPage::copyContent() {
    const std::optional<db::KnowledgeData>& entry = logic_->currentKnowledge.value();
    if (!entry || entry->content.isEmpty()) return;
    // Copies the content as last loaded from the database; text typed since then is not included.
    QGuiApplication::clipboard()->setText(entry->content);
    ui::toast_util::showSuccess(iw::tr(QStringLiteral("digest_knowledge_copy_success")));
}

QCoro::Task<> KnowledgeDetailPage::confirmAndDelete() {
    QPointer<KnowledgeDetailPage> self(this);
    QCoro::Task<bool> asking = confirmDelete(this, iw::tr(QStringLiteral("digest_knowledge_detail_confirm_delete")));
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed) co_return;
    // Nothing is closed here. After a successful delete the controller emits closeRequested, and a
    // failed one leaves the page open.
    QCoro::Task<> deleting = logic_->deleteCurrent();
    co_await std::move(deleting);
}

QCoro::Task<> KnowledgeDetailPage::editAuthor() {
    QPointer<KnowledgeDetailPage> self(this);
    QCoro::Task<std::optional<QString>> asking = AuthorEditDialog::show(this, logic_->authorName.value());
    const std::optional<QString> author = co_await std::move(asking);
    // No value means the dialog gave no answer and the author stays. An empty text is an answer
    // and clears the author.
    if (!self || !author) co_return;
    // saveData takes the author from this observable, so it is set first. Passing true sends the
    // sync notice right after the write, without waiting for the page to close.
    logic_->authorName.setValue(*author);
    QCoro::Task<std::int64_t> saving = logic_->saveData(true);
    co_await std::move(saving);
}

QCoro::Task<> KnowledgeDetailPage::chooseBase() {
    QPointer<KnowledgeDetailPage> self(this);
    const std::optional<db::KnowledgeBaseData> current = logic_->currentBase.value();
    QCoro::Task<std::optional<db::KnowledgeBaseData>> choosing =
        SelectBasePage::show(this, current ? std::optional(current->uniqueAttribute) : std::nullopt);
    const std::optional<db::KnowledgeBaseData> chosen = co_await std::move(choosing);
    // Choosing the base that was current when the dialog opened is no move, so nothing is written
    // and no notice is sent.
    if (!self || !chosen || (current && chosen->uniqueAttribute == current->uniqueAttribute)) co_return;
    logic_->moveSelect(*chosen);
}

QCoro::Task<bool> KnowledgeDetailPage::handleBack() {
    // Returns true when the page may close. Without an entry there is nothing to save, so leaving
    // needs no question.
    if (!logic_->currentKnowledge.value()) co_return true;
    QPointer<KnowledgeDetailPage> self(this);
    // This copy keeps the controller alive until the save has ended, even if the page is destroyed
    // while waiting.
    const std::shared_ptr<KnowledgeDetailLogic> logic = logic_;
    // Holds back the delayed save that losing the focus would trigger, so it does not run beside
    // the one below. It is reset if the page stays open.
    logic->isLeaving = true;
    bool saved = false;
    try {
        QCoro::Task<std::int64_t> saving = logic->saveData();
        saved = co_await std::move(saving) > 0;
    } catch (...) {
        saved = false;
    }
    if (saved || !self) co_return true;
    logic->isLeaving = false;
    auto* text = new QLabel(iw::tr(QStringLiteral("digest_knowledge_force_exit")));
    text->setWordWrap(true);
    ui::MessageDialog* dialog = ui::messageDialog(text);
    dialog->setObjectName(QStringLiteral("knowledgeForceExitDialog"));
    const std::optional<bool> answer = co_await ui::showDialog(this, dialog, ui::Dismissible::Yes);
    // Dismissing the dialog without an answer gives no value, which is not equal to true, so the
    // page stays open.
    co_return answer == true;
}

void KnowledgeDetailPage::leave() {
    // Pressing back again while the save or the question is still running does nothing, so there
    // is never a second dialog.
    if (leaving_) return;
    leaving_ = true;
    // The page is passed as a parameter and not captured. Parameters are kept in the coroutine's
    // own frame, while captures would vanish with the temporary lambda at the first suspension.
    startDetached([](QPointer<KnowledgeDetailPage> self) -> QCoro::Task<> {
        QCoro::Task<bool> asking = self->handleBack();
        const bool mayClose = co_await std::move(asking);
        if (!self) co_return;
        // Reset before the signal, so that a page whose user chose to stay can be left again
        // later.
        self->leaving_ = false;
        if (mayClose) emit self->logic_->closeRequested(false);
    }(this));
}

bool KnowledgeDetailPage::allowPop() {
    // The answer to whether the page may close comes only after a save and perhaps a dialog. The
    // pop is therefore always refused here, and leave closes the route itself once it may.
    leave();
    return false;
}

bool KnowledgeDetailPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Only a folded text reacts, since a short one has no value to compare equal to false. The
        // press is not swallowed: the base class returns false, and the field still receives it.
        if (watched == contentField_->viewport() && logic_->isExpanded.value() == false) logic_->isExpanded.setValue(true);
        if (watched->objectName() == QStringLiteral("detailColumn")) emit logic_->unfocusRequested();
    }
    return QWidget::eventFilter(watched, event);
}

void KnowledgeDetailPage::mousePressEvent(QMouseEvent* event) {
    // Catches presses that reach the page itself. Those on the scrolled column are noticed in
    // eventFilter.
    emit logic_->unfocusRequested();
    QWidget::mousePressEvent(event);
}

}  // namespace iw::knowledge_base
