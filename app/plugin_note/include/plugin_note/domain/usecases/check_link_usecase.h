#pragma once
// The link check of a note page: finds the note a link points to (by its path when that note
// carries the file id, else by a search for the file id below the note root) and the page it
// lands on (by page id unless that is "none", else the given page). Failure message: the text
// of "txt_the_link_target_no_exist".

#include "plugin_note/domain/failure.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::note {

struct CheckLinkParams {
    QString fileId;
    QString filePath;
    int page = 0;
    QString pageId;
};

struct CheckLinkResponse {
    QString notePath;
    int destPageNum = 0;
};

class CheckLinkUseCase {
public:
    virtual ~CheckLinkUseCase() = default;
    virtual QCoro::Task<Result<CheckLinkResponse>> call(CheckLinkParams params) = 0;
};

}  // namespace iw::note
