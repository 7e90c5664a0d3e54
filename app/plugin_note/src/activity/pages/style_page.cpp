/*
 * Builds a page of samples for checking how fonts, buttons and other widgets look. The helpers
 * each make one kind of row, and the StylePage constructor stacks them in a scrolling column under
 * a fixed title bar. The fonts come from a table of names, sizes and weights laid over the theme's
 * body font, so the samples follow the theme's family. Apart from the registered StyleLogic the
 * page holds no state of its own, and its buttons have no actions.
 */
#include <plugin_note/activity/pages/style_page.h>

#include <lib_base/dependency_registry.h>
#include <lib_base/translation.h>
#include <lib_base/ui/capped_text_layout.h>
#include <lib_base/ui/ui_theme.h>

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace iw::note {
namespace {

// The theme's text styles, by name and point size.
struct TextStyle {
    const char* name;
    int pointSize;
    int weight;
};
// Code below picks entries by position: 3 is titleLarge for the title bar and 7 is bodyMedium for
// the descriptions and weight rows. Inserting or moving an entry before those changes these fonts.
constexpr TextStyle textStyles[] = {
    {"headlineLarge", 32, 400}, {"headlineMedium", 28, 400}, {"headlineSmall", 24, 400},
    {"titleLarge", 22, 400},    {"titleMedium", 16, 500},    {"titleSmall", 14, 500},
    {"bodyLarge", 16, 400},     {"bodyMedium", 14, 400},     {"bodySmall", 12, 400},
    {"labelLarge", 14, 500},    {"labelMedium", 12, 500},    {"labelSmall", 11, 500},
    {"displayLarge", 57, 400},  {"displayMedium", 45, 400},  {"displaySmall", 36, 400},
};
constexpr TextStyle listTileTitle{"listTileTitle", 16, 400};
constexpr int sampleGap = 20;
// Mixes Latin, Chinese, Japanese and digits, so a single row shows how the font and its fallbacks
// fit together.
const QString mixedSample = QStringLiteral("Inkwarden 墨守 インク 123");
// Long enough to need the line limit of CappedTile at usual widths.
const QString longPath = QStringLiteral(
    "/home/user/Inkwarden/Note/Meetings/2026/December/Quarterly planning with the hardware, firmware and "
    "cloud teams, second round, notes taken on the tablet during the afternoon session.note");

// Starts from the theme's font and replaces only size and weight; family and other attributes stay
// as the theme has them.
QFont fontOf(const TextStyle& style) {
    QFont font = ui::uiTheme().bodyMedium;
    font.setPointSize(style.pointSize);
    font.setWeight(QFont::Weight(style.weight));
    return font;
}

// The line breaks are put in after the values, at every comma followed by a space. For titleLarge
// the family, "size: 22" and "weight: 400)" end up on three lines, the last two indented.
QString describe(const TextStyle& style) {
    const QFont font = fontOf(style);
    return QStringLiteral("%1: TextStyle(family: %2, size: %3, weight: %4)")
        .arg(QLatin1String(style.name), font.family())
        .arg(style.pointSize)
        .arg(style.weight)
        .replace(QStringLiteral(", "), QStringLiteral(",\n  "));
}

QLabel* label(const QString& text, const QFont& font, QWidget* parent) {
    auto* shown = new QLabel(text, parent);
    shown->setFont(font);
    // Wrapping lets long samples grow downwards, as the page has no horizontal scroll bar.
    shown->setWordWrap(true);
    return shown;
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

// The parent must not be null, because the icon is taken from its style. The variant only decides
// whether the button is flat, which is so for "plain", and serves as the tooltip.
QToolButton* iconButton(QStyle::StandardPixmap icon, const QString& variant, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(variant);
    button->setAutoRaise(variant == QLatin1String("plain"));
    return button;
}

// A list tile whose title is cut with "…" after three lines, with a tooltip of the whole text.
class CappedTile : public QWidget {
public:
    CappedTile(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
        setToolTip(text_);
        // With -1 Qt works out the display time from the length of the text.
        setToolTipDuration(-1);
        // Reserves the height the text needs at a width of 400. The call is made inside the
        // constructor, so it reaches this class's own version even if a subclass overrides it.
        setMinimumHeight(heightForWidth(400));
    }
    // Makes the surrounding layout ask heightForWidth(), since the number of lines depends on the
    // width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        ui::CappedTextLayout layout(text_, fontOf(listTileTitle), 3);
        // The text has a margin of 16 at each side and 8 above and below. At width 400 it is laid
        // out in 368 pixels, and three lines of 20 would give a height of 76.
        return int(layout.layout(width - 32).height()) + 16;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Font, line limit and width must match those in heightForWidth(), or the text would no
        // longer fit the height reserved for it.
        ui::CappedTextLayout layout(text_, fontOf(listTileTitle), 3);
        layout.layout(width() - 32);
        layout.draw(painter, QPointF(16, 8));
    }

private:
    QString text_;
};

QWidget* titleBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    // The stretch of 1 gives the label all spare width and pushes the buttons to the right.
    row->addWidget(label(QStringLiteral("Style sample"), fontOf(textStyles[3]), bar), 1);
    row->addWidget(iconButton(QStyle::SP_FileDialogDetailedView, QStringLiteral("plain"), bar));
    row->addWidget(iconButton(QStyle::SP_DialogApplyButton, QStringLiteral("filledTonal"), bar));
    return bar;
}

// Adds the push buttons, a row of icon buttons and a search field to the list. The name of each
// kind steers its look: a name ending in ".icon" gets an icon, so "FilledButton.icon" has one and
// "FilledButton.tonal" has none, and only "TextButton" is flat.
void addButtons(QVBoxLayout* list, QWidget* parent) {
    const QIcon icon = parent->style()->standardIcon(QStyle::SP_FileIcon);
    for (const char* kind : {"TextButton", "ElevatedButton", "ElevatedButton.icon", "FilledButton", "FilledButton.icon",
                             "FilledButton.tonal"}) {
        const QString name = QString::fromLatin1(kind);
        auto* button = new QPushButton(name, parent);
        if (name.endsWith(QLatin1String(".icon"))) button->setIcon(icon);
        button->setFlat(name == QLatin1String("TextButton"));
        list->addWidget(button);
    }
    list->addWidget(separator(parent));
    auto* icons = new QHBoxLayout();
    for (const char* variant : {"plain", "filledTonal", "filled"})
        icons->addWidget(iconButton(QStyle::SP_DialogYesButton, QString::fromLatin1(variant), parent));
    icons->addStretch(1);
    list->addLayout(icons);
    list->addWidget(separator(parent));
    auto* search = new QLineEdit(parent);
    search->addAction(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    list->addWidget(search);
    for (const char* kind : {"OutlinedButton", "OutlinedButton.icon"}) {
        auto* button = new QPushButton(QString::fromLatin1(kind), parent);
        if (QString::fromLatin1(kind).endsWith(QLatin1String(".icon"))) button->setIcon(icon);
        list->addWidget(button);
    }
}

// Adds nine rows, from 100 to 900, each beginning with its weight, as in "400 Inkwarden". The
// caller runs it once for each locale, so the same text can be compared.
void addWeights(QVBoxLayout* list, QWidget* parent, const QLocale& locale) {
    for (int weight = 100; weight <= 900; weight += 100) {
        QFont font = fontOf(textStyles[7]);
        font.setWeight(QFont::Weight(weight));
        QLabel* sample = label(QStringLiteral("%1 %2").arg(weight).arg(mixedSample), font, parent);
        sample->setLocale(locale);
        list->addWidget(sample);
    }
}

}  // namespace

StylePage::StylePage(QWidget* parent) : QWidget(parent) {
    // Registered before any widget is built, so it can be looked up from then on.
    DependencyRegistry::instance().put(std::make_shared<StyleLogic>());
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(titleBar(this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* list = new QVBoxLayout(content);
    const QFont body = fontOf(textStyles[7]);
    // First the descriptions, all in the body font; the samples in their own fonts follow further
    // down.
    for (const TextStyle& style : textStyles) list->addWidget(label(describe(style), body, content));
    list->addWidget(label(describe(listTileTitle), body, content));
    list->addWidget(label(QStringLiteral("语言： ") + iw::tr(QStringLiteral("assistant_locales_test")), body, content));
    auto* unticked = new QCheckBox(content);
    auto* ticked = new QCheckBox(content);
    ticked->setChecked(true);
    list->addWidget(unticked);
    list->addWidget(ticked);
    addButtons(list, content);
    for (const TextStyle& style : textStyles) {
        list->addSpacing(sampleGap);
        list->addWidget(label(QStringLiteral("%1\nThe quick brown fox 敏捷的狐狸").arg(QLatin1String(style.name)),
                              fontOf(style), content));
    }
    addWeights(list, content, QLocale::c());
    addWeights(list, content, QLocale(QLocale::Japanese, QLocale::Japan));
    list->addWidget(new CappedTile(longPath, content));
    // Takes up spare height, so the rows stay together at the top in a tall window.
    list->addStretch(1);
    // The scroll area takes ownership of the content. Its layout has to be set by then, or Qt
    // would not show the widget.
    scroll->setWidget(content);
    page->addWidget(scroll, 1);
}

}  // namespace iw::note
