// The PDF reader's highlight list and the mark file's annotation records applied to the open
// document, the links of each page and the text line boxes of the current page.

#include "document/doc/pdf/pdf_logic.h"

#include "document/doc/bean/document_annotation_bean.h"
#include "document/doc/data/page_links.h"
#include "document/doc/pdf/controller/pdf_mark_highlight_controller.h"

#include "lib_base/alog.h"
#include "pdf_engine_binding/pdf_views.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace iw::document {
namespace {

using Json = nlohmann::ordered_json;

// The stable sort keeps entries of one page in the order they were added.
void orderByPage(QList<HighlightInfo>& list) {
    std::stable_sort(list.begin(), list.end(), [](const HighlightInfo& a, const HighlightInfo& b) { return a.page < b.page; });
}

// The values are copied into the list before the engine's array is freed. The closing true marks
// each entry as coming from the document itself.
QList<HighlightInfo> documentHighlights(PDFProvider& provider) {
    QList<HighlightInfo> list;
    const CHighlightInfos infos = provider.testAnnot();
    const pdf_engine::HighlightInfosView view(infos);
    for (int i = 0; i < view.length(); ++i)
        list.append({view.page(i), view.text(i), view.x0(i), view.y0(i), view.x1(i), view.y1(i), true});
    provider.freeHighlightInfos(infos);
    return list;
}

// The text under each rectangle of the record, joined.
QString recordText(PDFProvider& provider, fz_page* page, const DocumentAnnotationBean& bean) {
    if (bean.mupdfRectList.isEmpty()) return {};
    fz_stext_page* text = provider.getStextPage(page);
    QString joined;
    try {
        for (const fz_rect& rect : bean.mupdfRectList) joined += provider.getStringByStextPageRect(text, rect);
    } catch (...) {
        // The text page is released on failure as well, and the rethrow lets the caller release
        // the page it owns.
        provider.releaseStextPage(text);
        throw;
    }
    provider.releaseStextPage(text);
    return joined;
}

}  // namespace

// Builds the list in two layers: the highlights found in the document, then the mark file's
// records, which can add entries or take document entries away. With no usable records, the
// document's own highlights are published alone.
QCoro::Task<> PDFLogic::loadHighlightinfo() {
    ALog(QStringLiteral("PDFLogic loadHighlightinfo() start"));
    const std::shared_ptr<PDFMarkHighlightController> controller = PDFMarkHighlightController::get();
    controller->setHighlights({});
    QList<HighlightInfo> list = documentHighlights(*p_);

    QString information;
    if (hasMark_) {
        try {
            information = noteData_.loadHighlightinfo(markPath_);
        } catch (const std::exception& error) {
            // An unreadable mark file leaves the string empty and is then handled like one without
            // records.
            ALog(QStringLiteral("PDFLogic loadHighlightinfo() unreadable: ") + QString::fromUtf8(error.what()), ALogMode::error);
        }
    }
    if (information.isEmpty() || information == QLatin1String("none")) {
        if (hasMark_) ALog(QStringLiteral("PDFLogic loadHighlightinfo() empty"));
        controller->setHighlights(list);
        co_return;
    }

    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, and the object test below catches it.
    const Json records = Json::parse(information.toStdString(), nullptr, false);
    if (!records.is_object()) {
        ALog(QStringLiteral("PDFLogic loadHighlightinfo() no JSON object, only the document's highlights"), ALogMode::error);
        controller->setHighlights(list);
        co_return;
    }
    // The key serves only the log message; the page number comes from each record. The ordered
    // JSON type keeps the records in file order, so they are applied in that order.
    for (const auto& [key, pageRecords] : records.items()) {
        if (!pageRecords.is_array()) {
            ALog(QStringLiteral("PDFLogic loadHighlightinfo() page %1 holds no list").arg(QString::fromStdString(key)),
                 ALogMode::error);
            continue;
        }
        for (const Json& record : pageRecords) {
            // The try block sits inside the loop, so one bad record is skipped and the rest still
            // count.
            try {
                const DocumentAnnotationBean bean = DocumentAnnotationBean::fromJson(record);
                fz_page* page = p_->getPage(bean.page);
                QString text;
                try {
                    text = recordText(*p_, page, bean);
                } catch (...) {
                    // The page is released here because the outer handler only logs and knows
                    // nothing of it.
                    p_->releasePage(page);
                    throw;
                }
                if (!bean.mupdfRectList.isEmpty() && bean.annotationType >= kAddHighlight &&
                    bean.annotationType <= kDeleteUnderline) {
                    const fz_rect& first = bean.mupdfRectList.first();
                    const fz_rect& last = bean.mupdfRectList.last();
                    // The box runs from the first rectangle's start corner to the last one's end
                    // corner and is no union: (10, 20, 200, 32) and (10, 34, 90, 46) give (10, 20,
                    // 90, 46).
                    const HighlightInfo entry{bean.page, text, first.x0, first.y0, last.x1, last.y1, false};
                    // Types up to kCommentUnderline add an entry. The later ones in the range only
                    // remove a matching document highlight.
                    if (bean.annotationType <= kCommentUnderline) list.append(entry);
                    _removeHighlightInfo(list, entry);
                }
                p_->releasePage(page);
                // Reached only when the text was read without an exception, so a record skipped
                // before this point does not alter the document.
                p_->loadAnnotations(bean);
            } catch (const std::exception& error) {
                ALog(QStringLiteral("PDFLogic loadHighlightinfo() record skipped: ") + QString::fromUtf8(error.what()),
                     ALogMode::error);
            }
        }
    }
    orderByPage(list);
    controller->setHighlights(list);
}

// Sorting first allows the early exit: for an entry on page 3, the search stops at the first entry
// of page 4. The fromDocument test protects the entry the caller has just appended, and at most
// one match is erased.
void PDFLogic::_removeHighlightInfo(QList<HighlightInfo>& list, const HighlightInfo& entry) const {
    orderByPage(list);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->page > entry.page) return;
        if (it->fromDocument && *it == entry) {
            list.erase(it);
            return;
        }
    }
}

void PDFLogic::_loadLinks(int page) {
    // A page without links is remembered too, since the test is for the key. onClose() empties the
    // cache.
    if (jumpLinksByPage_.contains(page)) return;
    jumpLinksByPage_[page] = _getPageJumpLinks(page);
}

std::set<JumpLink> PDFLogic::_getPageJumpLinks(int page) {
    ALog(QStringLiteral("PDFLogic _getPageJumpLinks() i %1").arg(page), ALogMode::error);
    const QList<JumpLink> links = pdfPageLinks(*p_, page, chapterCount_);
    // The set puts the links in order and drops duplicates.
    return {links.begin(), links.end()};
}

void PDFLogic::loadAllQuads() {
    fz_page* page = p_->getPage(currentPage_);
    fz_stext_page* stextPage = p_->getStextPage(page);
    const pdf_engine::StextPageView text(stextPage);
    // The boxes are replaced as a whole, so the list never mixes lines of two pages.
    textLineRects_.clear();
    for (pdf_engine::StextBlockView block = text.first_block(); !block.isNull(); block = block.next()) {
        if (block.type() != pdf_engine::StextBlockView::kTextBlock) continue;
        for (pdf_engine::StextLineView line = block.first_line(); !line.isNull(); line = line.next()) {
            const pdf_engine::RectView box = line.bbox();
            // Boxes without area are left out: x0 = 50 with x1 = 50 fails the test. The
            // coordinates are copied, so nothing refers to the text page once it is released.
            if (box.x0() < box.x1() && box.y0() < box.y1()) textLineRects_.append(JRect{box.x0(), box.y0(), box.x1(), box.y1()});
        }
    }
    p_->releaseStextPage(stextPage);
    p_->releasePage(page);
}

}  // namespace iw::document
