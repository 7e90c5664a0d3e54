#pragma once
// The program's neighbours of the home controller and of the shell's callbacks: the process-wide
// file and knowledge sync, the stores, the tablet link, the cloud's bind status, the note
// library and the file browser's opener (services/file_browser_opener.h).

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
