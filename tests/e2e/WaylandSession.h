#pragma once
// A session with only a Wayland display for the end-to-end suite: weston's headless
// compositor on a socket in a private runtime folder, and the accessibility bus. No X
// display is set, and no Qt platform is chosen, so the program picks one itself.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace e2e
{

class WaylandSession : public testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<TempFolder> runtimeFolder_;
    std::unique_ptr<ChildProcess> compositor_;
    std::unique_ptr<ChildProcess> accessibilityBus_;
};

} // namespace e2e
