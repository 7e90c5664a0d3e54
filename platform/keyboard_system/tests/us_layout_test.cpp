#include "keyboard_system/us_layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace iw::keyboard_system;

// A system whose active layout is the given one; it records the calls that change something
// and the log.
struct FakeSystem {
    std::u16string active{};
    std::uintptr_t loaded = 0x04090409;  // what a load answers (0: it failed)
    bool loadThrows = false;
    std::vector<std::string> changes{};
    std::vector<std::string> log{};

    LayoutCalls calls() {
        return LayoutCalls{
            .currentLayout = [] { return std::uintptr_t{0x04070407}; },
            .currentLayoutName = [this] { return active; },
            .loadLayout =
                [this](const std::u16string& name, unsigned flags) {
                    changes.push_back("load " + std::string(name.begin(), name.end()) + " " + std::to_string(flags));
                    if (loadThrows) throw std::runtime_error("no such layout");
                    return loaded;
                },
            .foregroundWindow = [] { return std::uintptr_t{77}; },
            .showWindow = [this](std::uintptr_t window, int command) {
                changes.push_back("show " + std::to_string(window) + " " + std::to_string(command));
            },
        };
    }
    LayoutLog logger() {
        return [this](LogLevel level, const std::string& line) {
            log.push_back((level == LogLevel::error ? "E:" : level == LogLevel::warning ? "W:" : "D:") + line);
        };
    }
};

TEST(UsLayoutTest, AnotherLayoutIsSwappedForUsAndTheForegroundWindowTakesItUp) {
    FakeSystem system{.active = u"00000407"};
    switchUSKeyboard(system.calls(), system.logger());
    EXPECT_EQ(system.changes, (std::vector<std::string>{"load 00000409 257", "show 77 6", "show 77 9"}));
    EXPECT_EQ(system.log, (std::vector<std::string>{"W: switchUSKeyboard()", "D:switchUSKeyboard() current_hkl 67568647",
                                                    "D:switchUSKeyboard() layout switched to US keyboard"}));
}

TEST(UsLayoutTest, WithUsActiveOrAFailedLoadNoWindowMoves) {
    const struct {
        FakeSystem system;
        std::vector<std::string> changes{};
        std::string lastLine;
    } cases[] = {
        {{.active = u"00000409"}, {}, "E:switchUSKeyboard() already using US keyboard"},
        {{.active = u"0000040C", .loaded = 0}, {"load 00000409 257"}, "E:switchUSKeyboard() failed to switch layout"},
        {{.active = u"0000040C", .loadThrows = true}, {"load 00000409 257"}, "E: switchUSKeyboard() error no such layout"},
    };
    for (const auto& c : cases) {
        FakeSystem system = c.system;
        switchUSKeyboard(system.calls(), system.logger());
        EXPECT_EQ(system.changes, c.changes) << c.lastLine;
        EXPECT_EQ(system.log.back(), c.lastLine);
    }
}

}  // namespace
