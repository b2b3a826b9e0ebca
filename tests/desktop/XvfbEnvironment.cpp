#include "tests/desktop/XvfbEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace desktoptest {
namespace {

std::unique_ptr<XvfbServer>& Server() {
    static std::unique_ptr<XvfbServer> server;
    return server;
}

/// Stops the server after the last test; tests without a window never start one.
class XvfbEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Server().reset(); }
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

}  // namespace

XvfbServer& SharedXvfb() {
    if (!Server()) Server() = std::make_unique<XvfbServer>(1920, 1080);
    return *Server();
}

}  // namespace desktoptest
