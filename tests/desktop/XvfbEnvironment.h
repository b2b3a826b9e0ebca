#pragma once
#include "tests/desktop/XvfbServer.h"

namespace desktoptest {

/// The one X server of the test program. SDL's video, once started, stays on the display it
/// first opened until the process ends, so every window test of the program draws on the same
/// server: the first that asks starts it, and it stops when the program's tests are done.
XvfbServer& SharedXvfb();

}  // namespace desktoptest
