#pragma once
// The link check: finds the note a link points to and the page it lands on. The note is the
// one at the stored path when that carries the file id, else the first note with the file id
// found below the link's folder, then below the notes root. With a page id (neither empty nor
// "none") the page is the one carrying it, and a note with the file id but without the page is
// set aside and the search goes on; without one the stored page is kept as it is, even 0.
// Nothing found: the failure with the text of "txt_the_link_target_no_exist".

#include "plugin_note/domain/failure.h"
#include "plugin_note/domain/usecases/base/usecase.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace iw::note {

// The state of one check: the lists grow while it runs, so each check needs a fresh one.
struct CheckLinkParams {
    QString filePath;  // where the target note is expected
    QString fileId;
    int page = 0;
    QString pageId;  // "" or "none": the link names no page id
    QStringList avoidNotePath{};  // notes ("/" separators) already rejected
    QStringList avoidDir{};       // folders ("/" separators) searched without success or missing
    // Notes ("/" separators) whose file id was read and did not match: a note the search meets
    // again (below the stored folder, then below the root, or in a later round) is not read again.
    QSet<QString> checkedNotes{};
};

struct CheckLinkResponse {
    QString notePath;  // as the file system gave it
    int pageNum = 0;
};

class CheckLinkUseCase : public NoteBaseUseCase<Result<CheckLinkResponse>, CheckLinkParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<Result<CheckLinkResponse>> call(CheckLinkParams params) override;

    // True when some entry, backslashes read as "/", equals the path in its "/" form.
    static bool isAvoidPath(const QString& path, const QStringList& list);

private:
    QCoro::Task<Result<CheckLinkResponse>> check(CheckLinkParams& params);
};

// The failure of a link whose target is gone.
Failure missingLinkTarget();

}  // namespace iw::note
