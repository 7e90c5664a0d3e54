#pragma once
// The named callback "checkLinkUseCase": the link check of a note page behind the dark loading
// mask ("to_do_loading"). The argument map must hold "filePath", "fileId" and "pageId" as text
// and "page" as an integer, or the call fails at once (the mask then stays until its time-out).
// Success gives {"linkFilePath", "destPageNum"}; a failure of the check fails with its message;
// a check slower than 20 s fails at 20 s with the text of "to_do_the_link_target_no_exist",
// and its late answer changes nothing.

#include "lib_base/console.h"
#include "plugin_note/domain/usecases/check_link_usecase.h"

#include <QVariant>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::shell {

QCoro::Task<QVariant> checkLink(QVariant argument, std::shared_ptr<note::CheckLinkUseCase> useCase, ConsolePrinter print);

}  // namespace iw::shell
