#pragma once
// The links of one page, in the order clicks are hit-tested: the note links by number, then
// the digest links numbered on from them, then the external links. An error of the external
// links drops only them; other errors reach the caller.

#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>
#include <QString>

namespace iw::note {

struct GetPageLinkInfoParams {
    QString notePath;
    int pageNum = 1;
};

class GetPageLinkInfoUseCase : public NoteBaseUseCase<QList<LinkEntity>, GetPageLinkInfoParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<QList<LinkEntity>> call(GetPageLinkInfoParams params) override;
};

}  // namespace iw::note
