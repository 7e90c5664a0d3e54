#pragma once
// A click on a note page: which of the page's links it hits and what that link asks for. A
// page of a note or a whole note is answered for the page view to show; documents, web
// addresses and knowledge entries are handed on here. A target that cannot be found is a
// Failure with the translation of "txt_the_link_target_no_exist".

#include <plugin_note/domain/entities/link_entity.h>
#include <plugin_note/domain/failure.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>
#include <QPointF>
#include <QRectF>

namespace iw::note {

struct ClickLinkParams {
    QList<LinkEntity> linkList;  // the shown page's, in hit-test order
    QRectF pageRect;             // where the page is drawn in the view
    QPointF clickPosition;       // in view coordinates
    double ratio = 1.0;          // drawn height over the page's own height
    QString fileId;              // of the open note
    QString notePath;            // of the open note
};

struct ClickLinkResponse {
    bool isClick = false;  // a resolved page or note link, or a web address handed on
    int type = 0;          // the hit link's type; 0 when nothing was hit
    QString linkFilePath;  // the note to show (types 0 and 1)
    int destPageNum = 0;   // the page to show (types 0 and 1)
    QString fileId;        // the target's file id; the open note's for a page of it
    QString txt;           // the link's shown text
};

class ClickLinkUseCase : public NoteBaseUseCase<Result<ClickLinkResponse>, ClickLinkParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<Result<ClickLinkResponse>> call(ClickLinkParams params) override;
};

}  // namespace iw::note
