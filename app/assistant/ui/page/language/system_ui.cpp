#include "assistant/ui/page/language/system_ui.h"

#include <algorithm>

namespace iw::assistant {

std::vector<SystemUI::ChangeCallback> SystemUI::changeList;

void SystemUI::removeCallback(const ChangeCallback& callback) { std::erase(changeList, callback); }

}  // namespace iw::assistant
