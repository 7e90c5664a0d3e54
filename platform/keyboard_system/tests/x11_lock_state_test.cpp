#include "keyboard_system/lock_state.h"

#include "test_support/x_display.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Last: Xlib's macros (None, Bool) would clash with names of the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using iw::keyboard_system::LockState;
using iw::keyboard_system::LockStateReader;

// Locks and unlocks the modifiers as the lock keys would, on a connection of the test's own.
class XLocks {
public:
    explicit XLocks(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
    ~XLocks() {
        if (display_) XCloseDisplay(display_);
    }
    bool open() const { return display_ != nullptr; }
    void set(LockState state) {
        const unsigned num = XkbKeysymToModifiers(display_, XK_Num_Lock);
        const unsigned mask = LockMask | num;
        XkbLockModifiers(display_, XkbUseCoreKbd, mask, (state.capsLock ? LockMask : 0) | (state.numLock ? num : 0));
        XSync(display_, False);
    }

private:
    Display* display_;
};

TEST(X11LockStateTest, FollowsTheServersLocksAndTellsNothingWithoutAServer) {
    if (!iw::test::XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir state;
    iw::test::XDisplay display(iw::test::XDisplay::WindowManager::none, state.path());
    const std::string name = display.display().toStdString();
    XLocks locks(name);
    ASSERT_TRUE(locks.open());
    LockStateReader reader(name);
    for (const LockState wanted : {LockState{true, false}, LockState{false, true}, LockState{true, true}, LockState{false, false}}) {
        locks.set(wanted);
        EXPECT_EQ(reader.read(), wanted) << wanted.capsLock << wanted.numLock;
    }

    LockStateReader nowhere(":65000");
    EXPECT_EQ(nowhere.read(), std::nullopt);
}

}  // namespace
