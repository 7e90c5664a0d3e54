#pragma once
// The note viewer's loading indicator with a time-out: showTimeOut shows the dark modal mask
// with the text and arms a 20 s timer on iw::clock() (replacing an earlier one); when it fires
// the indicator is dismissed and then the callback runs. dismiss cancels the timer and takes
// the indicator down. UI thread only.

#include <QString>

#include <chrono>
#include <functional>

namespace iw::note {

class EasyLoadingExt {
public:
    static constexpr std::chrono::milliseconds kTimeOut{20000};

    static void showTimeOut(std::function<void()> onTimeOut, const QString& text);
    static void dismiss();
};

}  // namespace iw::note
