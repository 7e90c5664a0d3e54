#pragma once
// The marks of the knowledge excerpts taken from the current PDF page: each excerpt's text is
// underlined on the mean origin line of its characters, its first character gets a start
// bracket and its last an end bracket (only on the first and last page of an excerpt that spans
// pages), and every underlined highlight quad becomes a hit area that opens the excerpt. All in
// page units. The excerpts come from the named callback "getKnowledgeByPath". UI thread only.

#include "document/doc/bean/document_meta.h"
#include "document/doc/pdf/reader_seams.h"

#include "lib_base/database/tables/knowledge.h"
#include "pdf_engine_binding/fitz_views.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace iw::document {

class PDFProvider;

// One hit area: the box of one highlight quad of an excerpt.
struct DigestLink {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    db::KnowledgeData knowledge;

    bool contains(QPointF point) const { return x0 <= point.x() && point.x() <= x1 && y0 <= point.y() && point.y() <= y1; }
    // "DigestLink{x0: …, y0: …, x1: …, y1: …, knowledge: <content>}"
    QString toString() const;
};

// One text line touched by an excerpt.
struct DigestLineBaselineInfo {
    double baseline = 0;  // mean origin y (horizontal line) or x (vertical line) of its excerpt characters
    bool horizontal = true;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

class DigestMarks final : public ExcerptMarks {
public:
    QCoro::Task<> loadDigest(PDFLogic& logic) override;
    void clearSelection(PDFLogic& logic) override;

    // Hit areas by page; the current page's list is replaced on every run.
    const std::map<int, QList<DigestLink>>& digestLinksByPage() const { return digestLinksByPage_; }
    // The location used for each excerpt marked on the current page.
    const QList<LocationData>& shownDigestLocations() const { return shownDigestLocations_; }
    // The first hit area of the page holding the point, or none.
    std::optional<DigestLink> hitAt(int page, QPointF point) const;

    // The marking steps, in page units (public for the tests that check their geometry).
    struct Segments {
        QList<QPointF> starts;
        QList<QPointF> ends;
    };
    static void _addDigestUnderlinesFromHighlight(PDFProvider& provider, fz_stext_page* page, int start, int end,
                                                  const db::KnowledgeData& entry, Segments& underlines, QList<DigestLink>& links);
    static std::vector<DigestLineBaselineInfo> _collectDigestLineBaselines(fz_stext_page* page, int start, int end);
    static std::optional<DigestLineBaselineInfo> _digestLineBaselineForQuad(const std::vector<DigestLineBaselineInfo>& baselines,
                                                                            pdf_engine::QuadView quad);
    static std::optional<QPointF> _stextCharOriginAtIndex(fz_stext_page* page, int index);
    // Six points (three segments); nothing for a rotation other than 0, 90, 180 and 270.
    static void _addDigestBracketLines(QList<QPointF>& points, QRectF box, int rotation, bool isStart, bool isRtl);
    static bool _isRtlDigestChar(pdf_engine::StextLineView line, pdf_engine::StextCharView character);
    static bool _isRtlStextLine(pdf_engine::StextLineView line);

private:
    std::map<int, QList<DigestLink>> digestLinksByPage_;
    QList<LocationData> shownDigestLocations_;
};

}  // namespace iw::document
