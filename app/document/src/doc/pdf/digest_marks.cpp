/*
 * Turns stored excerpts into the underlines, brackets and tap areas drawn on the current page.
 * Loading asks a service for the document's entries, sorts them by position, keeps the location
 * that falls on the current page and translates its character range into geometry from the page's
 * extracted text. Underlines and brackets go into the page overlay, while tap areas are kept per
 * page for later hit tests. Character ranges are half-open throughout: the start is included and
 * the end is not.
 */
#include "document/doc/pdf/digest_marks.h"

#include "document/doc/data/pdf_provider.h"
#include "document/doc/pdf/pdf_logic.h"

#include "lib_base/alog.h"
#include "lib_base/database/knowledge_pages.h"
#include "lib_base/file_open_service_factory.h"
#include "pdf_engine_binding/pdf_engine.h"
#include "pdf_engine_binding/pdf_walks.h"

#include <QPointer>

#include <algorithm>
#include <limits>
#include <set>

namespace iw::document {
namespace {

using pdf_engine::QuadView;
using pdf_engine::StextCharView;
using pdf_engine::StextLineView;
using pdf_engine::StextPageView;

// The corners of rotated text need not lie in reading order, so all four are compared. Corners
// (10,20), (10,60), (0,20) and (0,60) give the rectangle from (0,20) to (10,60).
QRectF boundsOf(QuadView quad) {
    const float xs[] = {quad.ul().x(), quad.ur().x(), quad.ll().x(), quad.lr().x()};
    const float ys[] = {quad.ul().y(), quad.ur().y(), quad.ll().y(), quad.lr().y()};
    const auto [xMin, xMax] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [yMin, yMax] = std::minmax_element(std::begin(ys), std::end(ys));
    return QRectF(QPointF(*xMin, *yMin), QPointF(*xMax, *yMax));
}

// Missing or unreadable metadata yields the default value instead of dropping the entry.
DocumentMeta metaOf(const db::KnowledgeData& entry) {
    const std::optional<nlohmann::ordered_json> object = db::parseMetadataObject(entry.metadata.value_or(QString()));
    return object ? DocumentMeta::fromJson(*object) : DocumentMeta::defaultValue();
}

// Entries with their locations, by the first location's page, then its start.
struct MarkedEntry {
    db::KnowledgeData entry;
    DocumentMeta meta;
};

// Items of another type are skipped, and a result that is not a list gives no entries, so a failed
// request simply draws nothing.
std::vector<MarkedEntry> sortedEntries(const QVariant& result) {
    std::vector<MarkedEntry> entries;
    for (const QVariant& item : result.toList())
        if (item.metaType() == QMetaType::fromType<db::KnowledgeData>()) {
            const db::KnowledgeData entry = item.value<db::KnowledgeData>();
            entries.push_back({entry, metaOf(entry)});
        }
    // Entries without a location sort behind all others. First locations at (page 2, start 50),
    // (1, 300) and (1, 10) come out as (1, 10), (1, 300), (2, 50).
    const auto key = [](const MarkedEntry& marked) {
        if (marked.meta.documentLocationData.isEmpty()) return std::pair(std::numeric_limits<int>::max(), 0);
        const LocationData& first = marked.meta.documentLocationData.first();
        return std::pair(first.page, first.startPosition);
    };
    // Stable, so entries starting at the same character keep the order in which the service
    // returned them.
    std::stable_sort(entries.begin(), entries.end(), [&](const MarkedEntry& a, const MarkedEntry& b) { return key(a) < key(b); });
    return entries;
}

// The bracket walk of one location: a start box widened to the line across the text direction
// at `start`, the bare end box at `end - 1`.
void addBrackets(fz_stext_page* page, int start, int end, int rotation, bool wantStart, bool wantEnd, PageOverlay& overlay) {
    // The callback has no way to end the walk, so this flag turns the remaining calls into no-ops.
    bool done = false;
    pdf_engine::forEachCharacter(StextPageView(page), [&](int index, StextLineView line, StextCharView ch) {
        if (done) return;
        if (index == start && wantStart) {
            QRectF box = boundsOf(ch.quad());
            const pdf_engine::RectView lineBox = line.bbox();
            // With sideways text the line's thickness runs along x, so the box takes the line's x
            // extent and keeps the character's y extent; otherwise it is the other way round.
            if (rotation == 90 || rotation == 270) box.setCoords(lineBox.x0(), box.top(), lineBox.x1(), box.bottom());
            else box.setCoords(box.left(), lineBox.y0(), box.right(), lineBox.y1());
            DigestMarks::_addDigestBracketLines(overlay.digestStartBracketPoints, box, rotation, true,
                                                DigestMarks::_isRtlDigestChar(line, ch));
        }
        // Tested separately from the start, so a range of one character, such as 7 to 8, gets both
        // brackets from the same character.
        if (index == end - 1) {
            if (wantEnd)
                DigestMarks::_addDigestBracketLines(overlay.digestEndBracketPoints, boundsOf(ch.quad()), rotation, false,
                                                    DigestMarks::_isRtlDigestChar(line, ch));
            done = true;
        }
    });
}

}  // namespace

QString DigestLink::toString() const {
    return QStringLiteral("DigestLink{x0: %1, y0: %2, x1: %3, y1: %4, knowledge: %5}").arg(x0).arg(y0).arg(x1).arg(y1).arg(knowledge.content);
}

// Where areas overlap, the first one in the sorted entry order wins. A page whose marks were not
// loaded yet has no hits.
std::optional<DigestLink> DigestMarks::hitAt(int page, QPointF point) const {
    const auto found = digestLinksByPage_.find(page);
    if (found == digestLinksByPage_.end()) return std::nullopt;
    for (const DigestLink& link : found->second)
        if (link.contains(point)) return link;
    return std::nullopt;
}

QCoro::Task<> DigestMarks::loadDigest(PDFLogic& logic) {
    // The logic object may be destroyed while the service answers; the pointer then becomes null
    // and the coroutine stops before touching it.
    QPointer<PDFLogic> self(&logic);
    ALog(QStringLiteral("PDFLogic loadDigest()"));
    shownDigestLocations_.clear();
    CallbackResult asked = FileOpenServiceFactory::instance().callFunc(QStringLiteral("getKnowledgeByPath"), QVariant(logic.queryPath()));
    const QVariant result = co_await asked.outcome();
    if (!self) co_return;
    // Read after the wait, so the marks belong to the page shown now and not to the one shown when
    // the request began.
    const int current = logic.currentPage();
    PDFProvider& provider = logic.provider();
    // New marks are added to those already in this copy. A caller that reloads the same page must
    // empty the digest lists first, as makeExcerpt and _openDigest do, or the marks would be drawn
    // twice.
    PageOverlay overlay = logic.overlay();
    Segments underlines{overlay.digestUnderlineStarts, overlay.digestUnderlineEnds};
    QList<DigestLink> links;
    for (const MarkedEntry& marked : sortedEntries(result)) {
        const QList<LocationData>& locations = marked.meta.documentLocationData;
        if (locations.isEmpty()) continue;
        std::set<int> pages;
        // Falls back to the first location when none is on the current page; the page comparison
        // below then skips the entry.
        qsizetype chosen = 0;
        for (qsizetype i = 0; i < locations.size(); ++i) {
            pages.insert(locations[i].page);
            if (locations[i].page == current) chosen = i;
        }
        const LocationData& location = locations[chosen];
        if (location.page != current) continue;
        shownDigestLocations_.append(location);
        fz_page* page = provider.getPage(current);
        fz_stext_page* text = provider.getStextPage(page);
        _addDigestUnderlinesFromHighlight(provider, text, location.startPosition, location.endPosition, marked.entry, underlines, links);
        // For an excerpt on several pages, the start bracket belongs to the first location and the
        // end bracket to the last. With locations on pages 3, 4 and 5, page 4 has index 1 of 3 and
        // gets underlines but no bracket. This counts on one location per page, in order.
        const bool spansPages = pages.size() > 1;
        addBrackets(text, location.startPosition, location.endPosition, provider.getRotate(current), !spansPages || chosen == 0,
                    !spansPages || chosen == static_cast<qsizetype>(pages.size()) - 1, overlay);
        // Both handles are taken and released once per entry, so nothing from the page text may be
        // kept beyond this point.
        provider.releaseStextPage(text);
        provider.releasePage(page);
    }
    // Stored on every run, so that the last excerpt's deletion takes its hit areas along.
    digestLinksByPage_[current] = links;
    overlay.digestUnderlineStarts = underlines.starts;
    overlay.digestUnderlineEnds = underlines.ends;
    logic.setOverlay(overlay);
}

// The provider highlights between two points rather than two indices, so the range is first
// translated into the origins of its first and last characters. An empty or negative range, or one
// reaching past the page's text, adds nothing.
void DigestMarks::_addDigestUnderlinesFromHighlight(PDFProvider& provider, fz_stext_page* page, int start, int end,
                                                    const db::KnowledgeData& entry, Segments& underlines, QList<DigestLink>& links) {
    if (start < 0 || start >= end) return;
    const std::optional<QPointF> a = _stextCharOriginAtIndex(page, start);
    const std::optional<QPointF> b = _stextCharOriginAtIndex(page, end - 1);
    if (!a || !b) return;
    // Collected apart from the quads, because a quad gives a character area but not the baseline
    // on which the underline should run.
    const std::vector<DigestLineBaselineInfo> baselines = _collectDigestLineBaselines(page, start, end);
    std::vector<fz_quad> quads(pdf_engine::kMaxHighlightQuads);
    int count = 0;
    provider.highlightInPage(page, quads.data(), &count, a->x(), a->y(), b->x(), b->y());
    for (int i = 0; i < count; ++i) {
        const QuadView quad(&quads[i]);
        const QRectF box = boundsOf(quad);
        const std::optional<DigestLineBaselineInfo> line = _digestLineBaselineForQuad(baselines, quad);
        if (!line) {
            // Without a known line, the underline runs at the mean height of the lower corners:
            // 100 and 104 give 102.
            const double m = (quad.ll().y() + quad.lr().y()) / 2;
            underlines.starts << QPointF(box.left(), m);
            underlines.ends << QPointF(box.right(), m);
        } else if (line->horizontal) {
            underlines.starts << QPointF(box.left(), line->baseline);
            underlines.ends << QPointF(box.right(), line->baseline);
        } else {
            // For vertical text the baseline is an x position, so the underline runs from the top
            // to the bottom of the box.
            underlines.starts << QPointF(line->baseline, box.top());
            underlines.ends << QPointF(line->baseline, box.bottom());
        }
        // Each quad becomes its own tap area, so an excerpt over three lines can be tapped on any
        // of them and leads to the same entry.
        links.append(DigestLink{box.left(), box.top(), box.right(), box.bottom(), entry});
    }
}

// Yields one record for each line that the range touches. If the range ends past the text, the
// lines found so far are returned.
std::vector<DigestLineBaselineInfo> DigestMarks::_collectDigestLineBaselines(fz_stext_page* page, int start, int end) {
    std::vector<DigestLineBaselineInfo> lines;
    int index = 0;
    for (pdf_engine::StextBlockView block = StextPageView(page).first_block(); !block.isNull(); block = block.next()) {
        if (block.type() != pdf_engine::StextBlockView::kTextBlock) continue;
        for (StextLineView line = block.first_line(); !line.isNull(); line = line.next()) {
            const bool horizontal = line.dir().x() > line.dir().y();
            double sum = 0;
            int counted = 0;
            bool last = false;
            // The index runs on across lines and text blocks and also counts characters before the
            // range; resetting it or skipping a count would shift every later position.
            for (StextCharView ch = line.first_char(); !ch.isNull() && !last; ch = ch.next(), ++index) {
                if (index < start) continue;
                // Averaged so that a raised or lowered character moves the underline only
                // slightly: origins at 100, 100 and 103 give 101.
                sum += horizontal ? ch.origin().y() : ch.origin().x();
                ++counted;
                last = index == end - 1;
            }
            if (counted > 0) {
                const pdf_engine::RectView box = line.bbox();
                // The box is that of the whole line, even when the range covers only part of it,
                // so quads can be matched by their centre.
                lines.push_back({sum / counted, horizontal, box.x0(), box.x1(), box.y0(), box.y1()});
            }
            if (last) return lines;
        }
    }
    return lines;
}

// A line containing the quad's centre is preferred. Otherwise the vertically nearest one is taken:
// for a centre at y 50, a line from 70 to 80 (distance 20) beats one from 10 to 20 (distance 30).
// On a tie the earlier line stays. No lines at all gives no value, and the caller then uses the
// quad's lower edge.
std::optional<DigestLineBaselineInfo> DigestMarks::_digestLineBaselineForQuad(const std::vector<DigestLineBaselineInfo>& baselines,
                                                                              QuadView quad) {
    const QPointF c = boundsOf(quad).center();
    for (const DigestLineBaselineInfo& line : baselines)
        if (line.x0 <= c.x() && c.x() <= line.x1 && line.y0 <= c.y() && c.y() <= line.y1) return line;
    std::optional<DigestLineBaselineInfo> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (const DigestLineBaselineInfo& line : baselines) {
        const double distance = c.y() < line.y0 ? line.y0 - c.y() : c.y() > line.y1 ? c.y() - line.y1 : 0;
        if (distance < best) {
            best = distance;
            nearest = line;
        }
    }
    return nearest;
}

// An index outside the page's characters leaves the result empty, which the caller uses to reject
// stale ranges.
std::optional<QPointF> DigestMarks::_stextCharOriginAtIndex(fz_stext_page* page, int index) {
    std::optional<QPointF> origin;
    pdf_engine::forEachCharacter(StextPageView(page), [&](int i, StextLineView, StextCharView ch) {
        if (i == index) origin = QPointF(ch.origin().x(), ch.origin().y());
    });
    return origin;
}

// Adds six points that form three strokes when read in pairs. At rotation 0, a start box from
// (10,20) to (14,32) gives (10,20)-(14,20), (10,20)-(10,32) and (10,32)-(14,32), which is an
// opening bracket. The other rotations turn the same shape; an angle not listed adds nothing.
void DigestMarks::_addDigestBracketLines(QList<QPointF>& points, QRectF box, int rotation, bool isStart, bool isRtl) {
    // In right-to-left text the excerpt begins at the right, so the start needs the shape that
    // otherwise closes.
    if (isRtl) isStart = !isStart;
    const double x0 = box.left(), y0 = box.top(), x1 = box.right(), y1 = box.bottom();
    const QPointF tl(x0, y0), tr(x1, y0), bl(x0, y1), br(x1, y1);
    switch (rotation) {
    case 0: points << tl << tr << (isStart ? tl : tr) << (isStart ? bl : br) << bl << br; break;
    case 90: points << tl << bl << (isStart ? tl : bl) << (isStart ? tr : br) << tr << br; break;
    case 180: points << tl << tr << (isStart ? tr : tl) << (isStart ? br : bl) << bl << br; break;
    case 270: points << tl << bl << (isStart ? bl : tl) << (isStart ? br : tr) << tr << br; break;
    default: break;
    }
}

bool DigestMarks::_isRtlDigestChar(StextLineView line, StextCharView character) {
    // Odd bidi embedding levels mean right-to-left. The line's direction also counts, so a
    // left-to-right character such as a digit in a right-to-left line follows that line.
    return character.bidi() % 2 == 1 || _isRtlStextLine(line);
}

bool DigestMarks::_isRtlStextLine(StextLineView line) { return pdf_engine::isRightToLeft(line); }

}  // namespace iw::document
