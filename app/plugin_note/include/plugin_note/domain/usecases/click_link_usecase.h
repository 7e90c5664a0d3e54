#pragma once
// A click on a page: the first of the page's links (in their list order) whose rectangle holds
// the click, and what it does. Links to a page or a note resolve the page and the note (the
// caller jumps or opens); a document goes to the file-open service by its path below the notes
// root; a web address (http or https with a host only) goes to the browser; a knowledge entry to
// the knowledge base's callback. A target that cannot be reached is the failure with the text of
// "txt_the_link_target_no_exist". Nothing here starts a program.

#include "plugin_note/domain/entities/link_entity.h"
#include "plugin_note/domain/usecases/check_link_usecase.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

namespace iw::note {

struct ClickLinkParams {
    QList<LinkEntity> linkList;
    QRectF pageRect;       // where the page is drawn in the view
    QPointF clickPosition;  // in view coordinates
    double ratio = 1;       // shown page height / the page's own height
    QString fileId;         // of the open note
    QString notePath;
};

struct ClickLinkResponse {
    bool isClick = false;  // a page or note to show (kinds 0 and 1), or a web address handed on
    int type = 0;
    QString linkFilePath;
    int destPageNum = 0;
    QString fileId;
    QString txt;

    bool operator==(const ClickLinkResponse&) const = default;
};

class ClickLinkUseCase : public NoteBaseUseCase<Result<ClickLinkResponse>, ClickLinkParams> {
public:
    explicit ClickLinkUseCase(std::shared_ptr<NoteRepository> repository);
    QCoro::Task<Result<ClickLinkResponse>> call(ClickLinkParams params) override;
    QCoro::Task<Result<ClickLinkResponse>> getResponse(LinkEntity link, ClickLinkParams params);

    // The first link whose rectangle holds the click (left and top edges inside, right and
    // bottom outside); none without one.
    static const LinkEntity* hitLink(const ClickLinkParams& params);

private:
    std::shared_ptr<CheckLinkUseCase> _checkLinkUseCase;
};

}  // namespace iw::note
