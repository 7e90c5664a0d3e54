#pragma once
// SystemUI: the process-wide list of full-screen change callbacks. The full-screen image page
// adds its callback; nothing calls them yet. UI thread only.

#include <functional>
#include <memory>
#include <vector>

namespace iw::assistant {

class SystemUI {
public:
    using ChangeCallback = std::shared_ptr<std::function<void(bool fullScreen)>>;

    static std::vector<ChangeCallback> changeList;
    // Removes every entry that is this callback.
    static void removeCallback(const ChangeCallback& callback);
};

}  // namespace iw::assistant
