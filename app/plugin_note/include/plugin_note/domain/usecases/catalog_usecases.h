#pragma once
// The catalog's three queries: the note's titles with their pictures, its keywords, and its
// five-star pages with their thumbnails. None answers a failure; errors of the library reach
// the caller.

#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>
#include <QString>

namespace iw::note {

struct GetTitleListParams {
    QString notePath;
    QString pngDir;  // the title picture folder, "/"-ended
};

struct GetFiveStarListParams {
    QString notePath;
    QString thumbDir;  // the thumbnail folder, "/"-ended
};

class GetTitleListUseCase : public NoteBaseUseCase<QList<TitleEntity>, GetTitleListParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<QList<TitleEntity>> call(GetTitleListParams params) override {
        return repository().getTitleList(params.notePath, params.pngDir);
    }
};

class GetKeyWordListUseCase : public NoteBaseUseCase<QList<KeyWordEntity>, QString> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<QList<KeyWordEntity>> call(QString notePath) override { return repository().getKeyWordList(notePath); }
};

// The thumbnails are the page list's files; a missing one is rendered, one that cannot be is
// left out. Nothing is created for a note without five-star pages.
class GetFiveStarListUseCase : public NoteBaseUseCase<QList<FiveStarEntity>, GetFiveStarListParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<QList<FiveStarEntity>> call(GetFiveStarListParams params) override;
};

}  // namespace iw::note
