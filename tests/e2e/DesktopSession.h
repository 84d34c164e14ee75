#pragma once
// A real desktop for the end-to-end suite: an Xvfb server, a window manager and the
// accessibility bus, started once for the whole run on a free display number. The window
// manager is openbox, or the one X_SESSION_WINDOW_MANAGER names.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace e2e
{

class DesktopSession : public testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    static const std::string& Display();

private:
    std::unique_ptr<TempFolder> sessionFolder_;
    std::unique_ptr<ChildProcess> session_;
    std::unique_ptr<ChildProcess> accessibilityBus_;
};

// xdotool with the session's display; its output without the final newline.
std::string Xdotool(const std::vector<std::string>& args);

} // namespace e2e
