#pragma once
// The links of a note page and a click on them. The page view loads a page's links whenever
// it shows a page and asks the click use case what a click on the page means: a page of this
// note to jump to, another note to open, or nothing for the view to do (documents, web
// addresses and knowledge entries are handed on by the use case itself).

#include <plugin_note/domain/entities/link_entity.h>
#include <plugin_note/domain/failure.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <memory>

namespace iw::note {

struct GetPageLinkInfoParams {
    QString notePath;
    int pageNum = 0;  // 1-based
};

// The page's links in hit-test order: note links, digest links, external links. Errors of the
// reads reach the caller as errors.
class GetPageLinkInfoUseCase : public UseCase<QList<LinkEntity>, GetPageLinkInfoParams> {};

struct ClickLinkParams {
    QList<LinkEntity> linkList;
    QRectF pageRect;       // where the page is drawn in the view
    QPointF clickPosition;  // in view coordinates
    double ratio = 1.0;    // drawn height over the page's own height
    QString fileId;        // of the open note
    QString notePath;      // of the open note
};

struct ClickLinkResponse {
    bool isClick = false;  // a resolved page or note link (types 0 and 1), or a web address handed on
    int type = 0;          // the link's type; 0 when nothing was hit
    QString linkFilePath;  // the note to show (types 0 and 1)
    int destPageNum = 0;   // the page to show (types 0 and 1)
    QString fileId;        // the target's file id; the open note's for a page of it
    QString txt;           // the link's shown text
};

// A failure carries the translation of "txt_the_link_target_no_exist".
class ClickLinkUseCase : public UseCase<Result<ClickLinkResponse>, ClickLinkParams> {};

// The window's own, over its note repository.
std::shared_ptr<GetPageLinkInfoUseCase> makeGetPageLinkInfoUseCase(std::shared_ptr<NoteRepository> notes);
std::shared_ptr<ClickLinkUseCase> makeClickLinkUseCase(std::shared_ptr<NoteRepository> notes);

}  // namespace iw::note
