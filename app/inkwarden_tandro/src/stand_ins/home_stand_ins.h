#pragma once
// Stand-ins of the home controller's neighbours whose packages are not built yet: each does the
// least the home controller needs (sync services that keep their state, no tablets, a bound
// account). The file opener is the file browser's (services/file_browser_opener.h).

#include "service_register.h"
#include "services/file_browser_opener.h"
#include "ui/home/home_neighbours.h"

namespace iw::shell {

HomeNeighbours standardHomeNeighbours();
// The shell's callbacks over the same process-wide services as the home controller.
ShellCallbackNeighbours standardShellCallbackNeighbours();
// The note viewer's link check over the note repository of this window's data layer.
std::shared_ptr<note::CheckLinkUseCase> standardCheckLinkUseCase();

}  // namespace iw::shell
