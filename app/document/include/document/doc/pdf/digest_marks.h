#pragma once
// The marks of the knowledge excerpts taken from the current PDF page: each excerpt's text is
// underlined on the mean origin line of its characters, its first character gets a start
// bracket and its last an end bracket (only on the first and last page of an excerpt that spans
// pages), and every underlined highlight quad becomes a hit area that opens the excerpt. All in
// page units. The excerpts come from the named callback "getKnowledgeByPath".
//
// It also keeps the current page's text selection: a drag over text selects from the boundary
// nearest its start to the one nearest its end, shows translucent quads and, on release, a small
// menu to copy the text or make it an excerpt ("createKnowledge"); a tap opens the excerpt or
// follows the link under it ("openKnowledgeDetail", the web browser for http and https, a page
// jump otherwise), or offers both when both lie there. UI thread only.

#include "document/doc/bean/document_meta.h"
#include "document/doc/bean/jump_link.h"
#include "document/doc/pdf/reader_seams.h"

#include "lib_base/database/tables/knowledge.h"
#include "lib_base/ui/popup_menu/popup_menu_item.h"
#include "pdf_engine_binding/fitz_views.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSize>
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

// The selection menu's size and its distance from the window's edges.
inline constexpr QSize kSelectMenuSize{119, 32};
inline constexpr int kSelectMenuMargin = 8;

// The top-left corner of the selection menu asked at the point, kept inside the window.
QPoint selectMenuPosition(QPointF point, QSize window);
// A new excerpt [s, e) is refused when it overlaps a shown one [S, E) (s < E and S < e) without
// being the same range; touching ranges are allowed.
bool overlapsShownExcerpt(int start, int end, const QList<LocationData>& shown);

class DigestMarks final : public ExcerptMarks {
public:
    ~DigestMarks() override;
    QCoro::Task<> loadDigest(PDFLogic& logic) override;
    void clearSelection(PDFLogic& logic) override;
    bool isStructText(const PDFLogic& logic, QPointF point) override;
    QCoro::Task<> selectText(PDFLogic& logic, QWidget* context, bool showMenu) override;
    QCoro::Task<> handleTapUp(PDFLogic& logic, QWidget* context) override;

    // The page point of a point of the page area (below the title bar); clamped at 0 when asked.
    static QPointF screenOffsetToDocument(const PDFLogic& logic, QPointF point, bool clamp = true);
    // The selected text of the rectangle's two corners (page units), or none when it selects
    // nothing; fills the selection's indexes and quads.
    std::optional<QString> loadSelectText(PDFLogic& logic, QRectF rect);
    // "source_size" (the file's bytes now) and "document_location_data" with one location.
    static QString buildLegacyMetadataJsonString(const QString& path, int chapter, int page, int start, int end);
    void showHorizontalMenu(PDFLogic& logic, QWidget* context, QPointF point, const QString& text, const QString& metadata);
    QWidget* menu() const { return menu_; }
    // The menu's two actions.
    void copySelection(PDFLogic& logic);
    QCoro::Task<> makeExcerpt(PDFLogic& logic);
    QCoro::Task<> _openLink(PDFLogic& logic, std::optional<JumpLink> link);
    QCoro::Task<> _openDigest(PDFLogic& logic, std::optional<DigestLink> hit);
    QList<ui::PopupMenuProItem> _getSelectPopupItems(PDFLogic& logic, const DigestLink& hit, const JumpLink& link);

    int selectStartIndex() const { return selectStartIndex_; }
    int selectEndIndex() const { return selectEndIndex_; }
    const QString& selectMetadata() const { return selectMetadata_; }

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
    void removeMenu();
    void dropStextPage();
    // Empties the selection's quads.
    void clearSelectPoints(PDFLogic& logic);

    std::map<int, QList<DigestLink>> digestLinksByPage_;
    QList<LocationData> shownDigestLocations_;
    int selectStartIndex_ = -1;
    int selectEndIndex_ = -1;
    int selectChapter_ = 0;
    int selectPage_ = 0;
    QString selectMetadata_;
    fz_stext_page* selectStextPage_ = nullptr;
    PDFProvider* stextOwner_ = nullptr;
    QPointer<QWidget> menu_;
    QString menuText_;
    QString menuMetadata_;
};

}  // namespace iw::document
