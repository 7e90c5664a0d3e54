#pragma once
// OpenLinkUseCase: opens the note page a task links to. The link is Base64 of a LinkEntity's
// JSON; its tablet path ("/storage/emulated/0/…" or "/sdcard/…") is mapped onto the sync
// folder, the note data layer's link check finds the note and page, and the main navigator is
// asked for "/noteMainView" at that page. A path that would lie outside the sync folder once
// "." and ".." are resolved is not handed on: the check then searches the notes root by file
// id. Every failure of the link itself carries the text of "txt_the_link_target_no_exist".
// UI thread.

#include "calendar/common/use_case.h"

#include "plugin_note/domain/usecases/check_link_usecase.h"

#include <memory>
#include <optional>

namespace iw::calendar {

struct OpenLinkParams {
    QString link;  // the task's links text, empty when it has none
};

// The local path of a tablet path: the leading tablet prefix replaced by the sync folder; none
// when the result (or an unmapped path) does not lie inside the sync folder.
std::optional<QString> localNotePath(const QString& tabletPath, const QString& syncFolder);

class OpenLinkUseCase final : public UseCase<bool, OpenLinkParams> {
public:
    // The check defaults to one over the note repository of the note data layer's locator.
    explicit OpenLinkUseCase(std::shared_ptr<note::CheckLinkUseCase> checkLink = nullptr);
    QCoro::Task<Either<bool>> call(OpenLinkParams params) override;

private:
    std::shared_ptr<note::CheckLinkUseCase> _checkLinkUseCase;
};

}  // namespace iw::calendar
