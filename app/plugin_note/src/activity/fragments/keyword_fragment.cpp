/*
 * Shows the keywords as clickable chips in sections, grouped by page or by keyword text, under a
 * bar of radio buttons that picks the grouping. A change of grouping or of data takes the same
 * path: the controller's updated() signal runs rebuild(), which replaces the whole content, and
 * buildBody() fills the sections. ChipFlow wraps the chips of one section into rows, and each
 * KeywordChip measures, draws and cuts its own text. The lookup methods at the end find widgets by
 * object name, so those names are part of how the code works.
 */
#include "plugin_note/activity/fragments/keyword_fragment.h"

#include "plugin_note/activity/fragments/title_fragment.h"

#include "lib_base/translation.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::plugin_note {
namespace {

constexpr int chipHeight = 30;
constexpr int chipPadding = 20;
// Includes the padding on both sides, which leaves 130 - 40 = 90 for the text.
constexpr int chipMaxWidth = 130;
constexpr int flowGap = 20;
constexpr int flowTop = 10;
constexpr int flowBottom = 20;
constexpr int flowMaxWidth = 340;
constexpr int sortBarHeight = 45;

QFont sized(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The chips of one section in rows, 20 apart both ways, 20 from the sides.
class ChipFlow final : public QWidget {
public:
    explicit ChipFlow(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("keywordChips"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void add(KeywordChip* chip) { chips_.append(chip); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return QSize(flowMaxWidth, place(flowMaxWidth, false)); }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Walks the chips from left to right and returns the height used, moving them just when move
    // is true. At width 340 the right limit is 320: chips of 130, 130 and 100 put the first two at
    // x 20 and 170, and the third wraps to x 20, y 60, for a height of 60 + 30 + 20 = 110.
    int place(int width, bool move) const {
        // Space beyond 340 stays unused, however wide the panel is.
        const int right = std::min(width, flowMaxWidth) - flowGap;
        int x = flowGap;
        int y = flowTop;
        for (KeywordChip* chip : chips_) {
            const QSize size = chip->sizeHint();
            // The first chip of a row is placed even if it is too wide; wrapping it would just
            // leave an empty row above.
            if (x > flowGap && x + size.width() > right) {
                x = flowGap;
                y += chipHeight + flowGap;
            }
            if (move) chip->setGeometry(QRect(QPoint(x, y), size));
            x += size.width() + flowGap;
        }
        // An empty section still keeps its top and bottom space, 30 in all.
        return chips_.isEmpty() ? flowTop + flowBottom : y + chipHeight + flowBottom;
    }

    QList<KeywordChip*> chips_;
};

}  // namespace

KeywordChip::KeywordChip(QString text, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), onClick_(std::move(onClick)) {
    // Set before any measuring, since sizeHint() and the elided text depend on this font.
    setFont(sized(font(), 18));
    setCursor(Qt::PointingHandCursor);
    setToolTip(text_);
}

QSize KeywordChip::sizeHint() const {
    // One pixel more than the advance, so that a text that fits is never elided by rounding.
    const int textWidth = fontMetrics().horizontalAdvance(text_) + 1;
    // A text 60 wide gives 61 + 40 = 101; one 120 wide would need 161 and is held at 130, to be
    // cut when painted. The tooltip still carries it in full.
    return QSize(std::min(chipMaxWidth, textWidth + 2 * chipPadding), chipHeight);
}

void KeywordChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    // The half-pixel inset centres the 1 pixel pen on whole pixels, so the outline is sharp and
    // not clipped at the edge. A radius of 15 is half the chip height and gives round ends.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
    const QRect inner = rect().adjusted(chipPadding, 0, -chipPadding, 0);
    painter.drawText(inner, Qt::AlignCenter, fontMetrics().elidedText(text_, Qt::ElideRight, inner.width()));
}

void KeywordChip::mouseReleaseEvent(QMouseEvent* event) {
    // Counts as a click when the left button is released inside the chip; a chip without a handler
    // ignores it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
}

KeywordFragment::KeywordFragment(std::shared_ptr<KeywordController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(controller_.get(), &CatalogTabController::updated, this, &KeywordFragment::rebuild);
    rebuild();
}

void KeywordFragment::setSortType(int sortType) {
    // Clicking the choice already in force must not rebuild the content.
    if (sortType == sortType_) return;
    sortType_ = sortType;
    // Redraws through the controller's signal instead of calling rebuild() directly, so anything
    // else connected to updated() is notified as well.
    emit controller_->updated();
}

void KeywordFragment::rebuild() {
    // A click on a sort button leads here while that button, a child of content_, is still
    // emitting its signal; the discard therefore has to defer the deletion.
    discardCatalogContent(content_);
    // The old bar goes with the old content, and the empty case below makes no new one, so the
    // pointer must not keep its value.
    sortBar_ = nullptr;
    const KeywordState& state = controller_->state;
    if (state.keywordList.isEmpty()) {
        content_ = catalogEmptyText(iw::tr(state.isLoading ? QStringLiteral("txt_loading") : QStringLiteral("txt_no_keyword")), this);
        layout()->addWidget(content_);
        return;
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    sortBar_ = new QWidget(content_);
    sortBar_->setObjectName(QStringLiteral("keywordSortBar"));
    sortBar_->setFixedHeight(sortBarHeight);
    auto* bar = new QHBoxLayout(sortBar_);
    bar->setContentsMargins(20, 0, 20, 0);
    auto* label = new QLabel(iw::tr(QStringLiteral("txt_sort_by")), sortBar_);
    label->setFont(sized(label->font(), 18));
    bar->addWidget(label);
    auto* group = new QButtonGroup(sortBar_);
    // The sort value serves as button id and, after "sort", as object name, so idClicked can pass
    // it straight to setSortType() and sortButton() can look it up.
    const std::pair<int, const char*> choices[] = {{byPage, "txt_page"}, {byKeyword, "txt_keyword"}};
    for (const auto& [value, key] : choices) {
        auto* radio = new QRadioButton(iw::tr(QLatin1String(key)), sortBar_);
        radio->setObjectName(QStringLiteral("sort%1").arg(value));
        radio->setFont(sized(radio->font(), 18));
        // Restores the choice on the new button. idClicked reports user clicks and not
        // setChecked(), so this starts no further rebuild.
        radio->setChecked(value == sortType_);
        group->addButton(radio, value);
        bar->addWidget(radio);
    }
    bar->addStretch(1);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { setSortType(id); });
    column->addWidget(sortBar_);
    auto* line = new QFrame(content_);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    column->addWidget(line);
    column->addWidget(buildBody(), 1);
    layout()->addWidget(content_);
}

// The body starts without a parent and is taken over by the scroll area at the end; headings and
// flows are children of the body and go with it.
QWidget* KeywordFragment::buildBody() {
    auto* body = new QWidget;
    auto* sections = new QVBoxLayout(body);
    sections->setContentsMargins(0, 10, 0, 0);
    sections->setSpacing(0);
    KeywordController* controller = controller_.get();
    const auto addSection = [&](const QString& heading, const QList<note::KeyWordEntity>& keywords, bool chipsShowPages) {
        auto* title = new QLabel(heading, body);
        title->setObjectName(QStringLiteral("keywordHeading"));
        title->setFont(sized(title->font(), 18, true));
        title->setContentsMargins(20, 0, 0, 0);
        sections->addWidget(title);
        auto* flow = new ChipFlow(body);
        for (const note::KeyWordEntity& keyword : keywords) {
            // A chip shows what its heading does not: the page number under a keyword heading, the
            // keyword under a page heading.
            const QString text = chipsShowPages
                                     ? iw::trArgs(QStringLiteral("txt_keyword_item_page"), {QString::number(keyword.page)})
                                     : keyword.keyword;
            // The keyword is captured by value, because the controller's lists can change while
            // the chip is still on screen.
            auto* chip = new KeywordChip(text, [this, controller, keyword] { controller->onKeywordClick(this, keyword); }, flow);
            flow->add(chip);
        }
        sections->addWidget(flow);
    };
    const KeywordState& state = controller_->state;
    // Any sort type other than byPage ends up grouped by text. Sections appear in the order in
    // which the state's container yields them.
    if (sortType_ == byPage) {
        for (const auto& [page, keywords] : state.keywordByPage)
            addSection(iw::tr(QStringLiteral("txt_page")) + QLatin1Char(' ') + QString::number(page), keywords, false);
    } else {
        for (const auto& [text, keywords] : state.keywordByText) addSection(text, keywords, true);
    }
    sections->addStretch(1);
    return catalogScrollArea(content_, body);
}

QString KeywordFragment::emptyText() const {
    // When the content is not a label, there are keywords on show and the result is an empty
    // string.
    const auto* label = qobject_cast<const QLabel*>(content_);
    return label ? label->text() : QString();
}

QStringList KeywordFragment::headings() const {
    QStringList texts;
    for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("keywordHeading"))) texts.append(label->text());
    return texts;
}

// Gives one list per section, in the same child order that headings() follows, so equal positions
// belong together. Just direct children of a flow are taken as its chips.
QList<QStringList> KeywordFragment::chipTexts() const {
    QList<QStringList> sections;
    for (const QWidget* flow : findChildren<QWidget*>(QStringLiteral("keywordChips"))) {
        QStringList texts;
        for (const KeywordChip* chip : flow->findChildren<KeywordChip*>(Qt::FindDirectChildrenOnly)) texts.append(chip->text());
        sections.append(texts);
    }
    return sections;
}

// Null while the keyword list is empty, since no sort bar exists then, and for a value that has no
// button.
QRadioButton* KeywordFragment::sortButton(int sortType) const {
    return findChild<QRadioButton*>(QStringLiteral("sort%1").arg(sortType));
}

}  // namespace iw::plugin_note
