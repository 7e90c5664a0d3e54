// The selection part of the excerpt marks: selecting text, its menu, making an excerpt of it,
// and taps on excerpts and links.

#include "document/doc/pdf/digest_marks.h"

#include "document/doc/data/pdf_provider.h"
#include "document/doc/pdf/pdf_logic.h"
#include "document/doc/widgets/popup/popup_menu_item_widget.h"

#include "lib_base/alog.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"
#include "pdf_engine_binding/pdf_engine.h"
#include "pdf_engine_binding/pdf_walks.h"
#include "url_launcher/url_launcher.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace iw::document {
namespace {

using pdf_engine::StextCharView;
using pdf_engine::StextLineView;
using pdf_engine::StextPageView;

// Deliberately narrower than QChar::isLetter, which also accepts scripts written without spaces
// between words.
bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The characters [start, end) of the page; lines are joined with nothing between, except one
// space where a line ending in a Latin letter meets one beginning with one.
QString selectedText(fz_stext_page* page, int start, int end) {
    QString text;
    bool takenFromLine = false;
    int index = 0;
    for (pdf_engine::StextBlockView block = StextPageView(page).first_block(); !block.isNull(); block = block.next()) {
        if (block.type() != pdf_engine::StextBlockView::kTextBlock) continue;
        for (StextLineView line = block.first_line(); !line.isNull(); line = line.next()) {
            // Reset for each line, so that only the first character taken from a line can bring a
            // joining space.
            takenFromLine = false;
            for (StextCharView ch = line.first_char(); !ch.isNull(); ch = ch.next(), ++index) {
                if (index < start) continue;
                // Converted from a full code point, since characters above U+FFFF need two UTF-16
                // units.
                const char32_t code = static_cast<char32_t>(ch.c());
                const QString character = QString::fromUcs4(&code, 1);
                // The test for empty text also protects back(). Lines ending in "foo" and
                // beginning with "bar" become "foo bar", while a line ending in a digit or hyphen
                // is joined directly.
                if (!text.isEmpty() && !takenFromLine && isAsciiLetter(text.back()) && isAsciiLetter(character.front()))
                    text += u' ';
                text += character;
                takenFromLine = true;
                if (index == end - 1) return text;
            }
        }
    }
    return text;
}

// Other schemes, such as file or mailto, are refused even when the address itself is well formed.
bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

}  // namespace

// Moves the menu back inside when it would cross the right or bottom edge. With a menu 100 wide, a
// margin of 8 and a window of 400, x 350 becomes 292.
QPoint selectMenuPosition(QPointF point, QSize window) {
    int left = static_cast<int>(point.x());
    int top = static_cast<int>(point.y());
    if (left + kSelectMenuSize.width() > window.width()) left = window.width() - kSelectMenuSize.width() - kSelectMenuMargin;
    // Comes after the right edge test, because a window narrower than the menu makes that result
    // negative; the left edge then wins.
    if (left < 0) left = kSelectMenuMargin;
    if (top + kSelectMenuSize.height() > window.height()) top = window.height() - kSelectMenuSize.height() - kSelectMenuMargin;
    if (top < 0) top = kSelectMenuMargin;
    return {left, top};
}

// Ranges that merely touch do not overlap: next to a shown 10 to 20, the range 20 to 30 is free
// and 15 to 25 is not.
bool overlapsShownExcerpt(int start, int end, const QList<LocationData>& shown) {
    for (const LocationData& location : shown) {
        const int S = location.startPosition;
        const int E = location.endPosition;
        // Exactly the same range is not treated as an overlap, so selecting a shown excerpt again
        // still goes through to the service.
        if (start == S && end == E) continue;
        if (start < E && S < end) return true;
    }
    return false;
}

// The menu is a child of the window and its buttons call into this object, so it must not stay
// usable after the marks are gone.
DigestMarks::~DigestMarks() { removeMenu(); }

// Undoes the page's centring, panning and zoom, then scales to the document's own size. With a
// window 1000 wide, a page 400 wide, scale 2 and no offset, the page's left edge is at 100. A
// point at x 300 is then 0.25 across the page, or 150 for an original width of 600.
QPointF DigestMarks::screenOffsetToDocument(const PDFLogic& logic, QPointF point, bool clamp) {
    const QSizeF window = logic.windowSize();
    const double s = logic.scale();
    const double pw = logic.pageDisplayWidth();
    const double ph = logic.pageDisplayHeight();
    double x = (point.x() - ((window.width() - pw * s) / 2 + logic.offsetX())) / pw / s * logic.originalWidth();
    // The page is centred vertically in the height left after the title bar, unlike the horizontal
    // case.
    double y = (point.y() - ((window.height() - PDFLogic::kTitleBarHeight - ph * s) / 2 + logic.offsetY())) / ph / s *
               logic.originalHeight();
    // Only the lower bound is enforced; a point beyond the right or bottom edge keeps its larger
    // coordinate.
    if (clamp) {
        x = std::max(x, 0.0);
        y = std::max(y, 0.0);
    }
    return {x, y};
}

bool DigestMarks::isStructText(const PDFLogic& logic, QPointF point) {
    const QPointF at = screenOffsetToDocument(logic, point);
    for (const JRect& line : logic.textLineRects())
        if (line.x0 <= at.x() && at.x() <= line.x1 && line.y0 <= at.y() && at.y() <= line.y1) return true;
    return false;
}

// Later, not at once: the menu's own buttons call this from their click.
void DigestMarks::removeMenu() {
    if (!menu_) return;
    menu_->hide();
    menu_->deleteLater();
    menu_ = nullptr;
}

// Also lets go of the extracted page text, which clearSelectPoints keeps. Without this step after
// a page change, the next selection would still search the old page's text.
void DigestMarks::clearSelection(PDFLogic& logic) {
    removeMenu();
    dropStextPage();
    clearSelectPoints(logic);
}

void DigestMarks::clearSelectPoints(PDFLogic& logic) {
    PageOverlay overlay = logic.overlay();
    overlay.selectUpperLefts.clear();
    overlay.selectUpperRights.clear();
    overlay.selectLowerRights.clear();
    overlay.selectLowerLefts.clear();
    logic.setOverlay(overlay);
}

// The text goes back to the provider that produced it, remembered when it was loaded. Nulling the
// pointer makes the next selection fetch the text of the page that is current then.
void DigestMarks::dropStextPage() {
    if (selectStextPage_ && stextOwner_) stextOwner_->releaseStextPage(selectStextPage_);
    selectStextPage_ = nullptr;
    stextOwner_ = nullptr;
}

// Returns no text when both points resolve to the same character, and in that case leaves the
// highlight as it was. The earlier range and metadata are cleared first, so they cannot be
// mistaken for the new selection.
std::optional<QString> DigestMarks::loadSelectText(PDFLogic& logic, QRectF rect) {
    selectMetadata_.clear();
    selectStartIndex_ = -1;
    selectEndIndex_ = -1;
    PDFProvider& provider = logic.provider();
    // The text is extracted once and reused by later calls, which spares a new extraction for
    // every step of a drag.
    if (!selectStextPage_) {
        fz_page* page = provider.getPage(logic.currentPage());
        const pdf_engine::LocationView location = provider.fzLocationFromPageNumber(logic.currentPage());
        selectChapter_ = location.chapter();
        selectPage_ = location.page();
        selectStextPage_ = provider.getStextPage(page);
        stextOwner_ = &provider;
        // Only the extracted text is kept for later calls; the page handle is given back at once.
        provider.releasePage(page);
    }
    int start = provider.findClosestInPage(selectStextPage_, rect.left(), rect.top());
    int end = provider.findClosestInPage(selectStextPage_, rect.right(), rect.bottom());
    // A backward drag finds the later character first: 40 and 12 become 12 and 40. The rectangle
    // is not reordered, so its left top is where the drag began.
    if (end < start) std::swap(start, end);
    selectStartIndex_ = start;
    selectEndIndex_ = end;
    if (start == end) return std::nullopt;
    std::vector<fz_quad> quads(pdf_engine::kMaxHighlightQuads);
    int count = 0;
    provider.highlightInPage(selectStextPage_, quads.data(), &count, rect.left(), rect.top(), rect.right(), rect.bottom());
    PageOverlay overlay = logic.overlay();
    overlay.selectUpperLefts.clear();
    overlay.selectUpperRights.clear();
    overlay.selectLowerRights.clear();
    overlay.selectLowerLefts.clear();
    for (int i = 0; i < count; ++i) {
        const fz_quad& quad = quads[i];
        // The four lists run in parallel: entries at the same index are the corners of one quad,
        // so they must be filled and cleared together.
        overlay.selectUpperLefts << QPointF(quad.ul.x, quad.ul.y);
        overlay.selectUpperRights << QPointF(quad.ur.x, quad.ur.y);
        overlay.selectLowerRights << QPointF(quad.lr.x, quad.lr.y);
        overlay.selectLowerLefts << QPointF(quad.ll.x, quad.ll.y);
    }
    logic.setOverlay(overlay);
    return selectedText(selectStextPage_, start, end);
}

// Runs with or without the menu; without it, only the highlight, the range and the metadata are
// updated.
QCoro::Task<> DigestMarks::selectText(PDFLogic& logic, QWidget* context, bool showMenu) {
    ALog(QStringLiteral("selectText showMenu ") + (showMenu ? QStringLiteral("true") : QStringLiteral("false")));
    const QPointF from = screenOffsetToDocument(logic, logic.pointerDownPoint());
    const QPointF to = screenOffsetToDocument(logic, logic.pointerPoint());
    const std::optional<QString> text = loadSelectText(logic, QRectF(from, to));
    // Leaves the metadata empty, as loadSelectText cleared it, when there is nothing to make an
    // excerpt of.
    if (logic.overlay().selectUpperLefts.isEmpty() || !text) co_return;
    selectMetadata_ = buildLegacyMetadataJsonString(logic.path(), selectChapter_, selectPage_, selectStartIndex_, selectEndIndex_);
    if (!showMenu) co_return;
    ALog(QStringLiteral("will showHorizontalMenu ,mobilePosition is null"));
    showHorizontalMenu(logic, context, logic.pointerDownPoint(), *text, selectMetadata_);
}

QString DigestMarks::buildLegacyMetadataJsonString(const QString& path, int chapter, int page, int start, int end) {
    const LocationData location{chapter, page, start, end};
    nlohmann::ordered_json metadata;
    metadata["source_size"] = QFileInfo(path).size();
    // The location array is stored as a string holding JSON, not as a nested array, so a reader
    // has to parse this value a second time. The shape is
    // {"source_size":1000,"document_location_data":"[{...}]"}.
    metadata["document_location_data"] = nlohmann::ordered_json::array({location.toJson()}).dump();
    return QString::fromStdString(metadata.dump());
}

void DigestMarks::showHorizontalMenu(PDFLogic& logic, QWidget* context, QPointF point, const QString& text, const QString& metadata) {
    ALog(QStringLiteral("call func showHorizontalMenu..."));
    removeMenu();
    if (!context) return;
    QWidget* window = context->window();
    // Kept in members because the buttons read them on a later click, when this call has long
    // returned.
    menuText_ = text;
    menuMetadata_ = metadata;
    auto* menu = new QFrame(window);
    menu->setObjectName(QStringLiteral("selectMenu"));
    menu->setStyleSheet(QStringLiteral("QFrame#selectMenu { background: white; border-radius: 7px; }"
                                       "QPushButton { border: none; background: transparent; color: black; }"));
    auto* shadow = new QGraphicsDropShadowEffect(menu);
    shadow->setColor(QColor(0, 0, 0, 40));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(8);
    menu->setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(menu);
    row->setContentsMargins(0, 0, 0, 0);
    auto* copy = new QPushButton(iw::tr(QStringLiteral("assistant_file_manager_copy")), menu);
    copy->setObjectName(QStringLiteral("selectMenuCopy"));
    auto* divider = new QFrame(menu);
    divider->setFixedSize(1, 16);
    divider->setStyleSheet(QStringLiteral("background: #d9d9d9;"));
    auto* excerpt = new QPushButton(iw::tr(QStringLiteral("digest_title")), menu);
    excerpt->setObjectName(QStringLiteral("selectMenuDigest"));
    row->addWidget(copy, 1);
    row->addWidget(divider);
    row->addWidget(excerpt, 1);
    // The logic object may be gone by the time a button is pressed; the click then does nothing.
    QPointer<PDFLogic> guarded(&logic);
    QObject::connect(copy, &QPushButton::clicked, menu, [this, guarded] {
        if (guarded) copySelection(*guarded);
    });
    QObject::connect(excerpt, &QPushButton::clicked, menu, [this, guarded] {
        if (guarded) startDetached(makeExcerpt(*guarded));
    });
    // The point is relative to the context widget, but the menu is a child of the window, so it is
    // mapped before being kept within the window's edges.
    const QPoint inWindow = context->mapTo(window, point.toPoint());
    menu->setGeometry(QRect(selectMenuPosition(inWindow, window->size()), kSelectMenuSize));
    menu->show();
    menu->raise();
    menu_ = menu;
}

// Removes the highlight but keeps the extracted page text for the next selection on this page.
void DigestMarks::copySelection(PDFLogic& logic) {
    QApplication::clipboard()->setText(menuText_);
    removeMenu();
    clearSelectPoints(logic);
}

// Asks the service to store the selected text with its location, then reloads the page's marks to
// show the new excerpt.
QCoro::Task<> DigestMarks::makeExcerpt(PDFLogic& logic) {
    QPointer<PDFLogic> self(&logic);
    removeMenu();
    const QVariantMap argument{{QStringLiteral("content"), menuText_},
                               {QStringLiteral("path"), logic.queryPath()},
                               {QStringLiteral("meta"), menuMetadata_}};
    // Character indices restart on every page, so only locations on the current page can be
    // compared with the selection.
    QList<LocationData> onPage;
    for (const LocationData& location : shownDigestLocations_)
        if (location.page == logic.currentPage()) onPage.append(location);
    // A partial overlap with a shown excerpt drops the selection without asking the service.
    if (overlapsShownExcerpt(selectStartIndex_, selectEndIndex_, onPage)) {
        clearSelectPoints(logic);
        co_return;
    }
    CallbackResult asked = FileOpenServiceFactory::instance().callFunc(QStringLiteral("createKnowledge"), QVariant(argument));
    const QVariant created = co_await asked.outcome();
    // An answer of another type or with empty content counts as a failure and leaves both the
    // highlight and the existing marks in place.
    if (!self || created.metaType() != QMetaType::fromType<db::KnowledgeData>() || created.value<db::KnowledgeData>().content.isEmpty())
        co_return;
    // loadDigest adds to the overlay's lists, so the old marks are emptied before it runs.
    PageOverlay overlay = logic.overlay();
    overlay.digestUnderlineStarts.clear();
    overlay.digestUnderlineEnds.clear();
    overlay.digestStartBracketPoints.clear();
    overlay.digestEndBracketPoints.clear();
    logic.setOverlay(overlay);
    clearSelectPoints(logic);
    co_await loadDigest(logic);
}

// Decides between an excerpt and a link under the tap. If both are hit, a menu lets the user
// choose; otherwise whichever was hit is opened.
QCoro::Task<> DigestMarks::handleTapUp(PDFLogic& logic, QWidget* context) {
    QPointer<PDFLogic> self(&logic);
    clearSelectPoints(logic);
    // Not clamped, so a tap left of or above the page keeps its negative coordinate instead of
    // landing on the page's edge.
    const QPointF at = screenOffsetToDocument(logic, logic.pointerPoint(), false);
    std::optional<DigestLink> hit;
    try {
        hit = hitAt(logic.currentPage(), at);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("PDFLogic handleTapUp() e ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    std::optional<JumpLink> link;
    const auto links = logic.jumpLinksByPage().find(logic.currentPage());
    if (links != logic.jumpLinksByPage().end())
        for (const JumpLink& candidate : links->second)
            if (candidate.x0 <= at.x() && at.x() <= candidate.x1 && candidate.y0 <= at.y() && at.y() <= candidate.y1) {
                link = candidate;
                break;
            }
    if (hit && link && context) {
        const QPoint inWindow = context->mapTo(context->window(), logic.pointerPoint().toPoint());
        ui::PopupMenuRouteOptions options;
        options.position = ui::PopupMenuAnchor::fromRect(QRect(inWindow, QSize(1, 1)), context->window()->size());
        co_await ui::showMenu(context, _getSelectPopupItems(logic, *hit, *link), options);
        co_return;
    }
    // Called without a hit too, since that is how a tap elsewhere dismisses the selection menu.
    co_await _openDigest(logic, hit);
    // Opening the excerpt may wait for a long time, and the logic object may be destroyed
    // meanwhile.
    if (!self) co_return;
    co_await _openLink(logic, link);
}

// The actions run after this call, so they hold copies of the hit and the link and a guarded
// pointer to the logic object.
QList<ui::PopupMenuProItem> DigestMarks::_getSelectPopupItems(PDFLogic& logic, const DigestLink& hit, const JumpLink& link) {
    QPointer<PDFLogic> guarded(&logic);
    const auto item = [](const QString& key, std::function<void()> action) {
        ui::PopupMenuProItem entry;
        entry.onTap = std::move(action);
        entry.child = [key] { return new PopupMenuItemWidget(QString(), iw::tr(key), Qt::black, 16); };
        return entry;
    };
    return {item(QStringLiteral("document_open_link"), [this, guarded, link] { if (guarded) startDetached(_openLink(*guarded, link)); }),
            item(QStringLiteral("document_open_digest"), [this, guarded, hit] { if (guarded) startDetached(_openDigest(*guarded, hit)); })};
}

QCoro::Task<> DigestMarks::_openLink(PDFLogic& logic, std::optional<JumpLink> link) {
    if (!link) co_return;
    if (link->toPage == 0) {
        // An outside address opens only when it is a web address, in the system's browser.
        const QUrl address(link->uri, QUrl::StrictMode);
        if (!isWebAddress(address)) {
            ALog(QStringLiteral("PDFLogic _openLink() not a web address: ") + link->uri, ALogMode::error);
            co_return;
        }
        if (!url::urlLauncher().launch(address)) ALog(QStringLiteral("PDFLogic _openLink() e launch failed"), ALogMode::error);
        // Returning here keeps an outside link, whose page is 0, from reaching the jump below and
        // asking for page -1.
        co_return;
    }
    // Link targets count pages from 1 and the logic object from 0, so a link to page 5 sets page
    // 4.
    logic.setCurrentPage(link->toPage - 1);
    co_await logic.loadPage();
}

// Opens the tapped entry through the service; with no entry it only removes the selection menu.
QCoro::Task<> DigestMarks::_openDigest(PDFLogic& logic, std::optional<DigestLink> hit) {
    QPointer<PDFLogic> self(&logic);
    ALog(QStringLiteral("PDFLogic _openDigest() "));
    if (!hit) {
        removeMenu();
        co_return;
    }
    CallbackResult asked = FileOpenServiceFactory::instance().callFunc(QStringLiteral("openKnowledgeDetail"), QVariant::fromValue(hit->knowledge));
    const QVariant result = co_await asked.outcome();
    ALog(QStringLiteral("PDFLogic _openDigest() result ") + result.toString());
    // The marks are reloaded only when the service answers true; any other answer leaves the page
    // as it is.
    if (!self || !result.toBool()) co_return;
    // Emptied before reloading for the same reason as in makeExcerpt: loading appends, so old
    // marks would otherwise stay.
    PageOverlay overlay = logic.overlay();
    overlay.digestUnderlineStarts.clear();
    overlay.digestUnderlineEnds.clear();
    overlay.digestStartBracketPoints.clear();
    overlay.digestEndBracketPoints.clear();
    logic.setOverlay(overlay);
    clearSelectPoints(logic);
    co_await loadDigest(logic);
}

}  // namespace iw::document
