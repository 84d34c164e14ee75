#pragma once
// A real X session manager for the end-to-end suite: xsm, with its files in a folder of its
// own, driven through its own windows as a user logging out drives it. Programs join the
// session through the address and authorization that xsm gives its children.
#include "ChildProcess.h"

#include <memory>
#include <string>

namespace e2e
{

class SessionManager
{
public:
    // Starts xsm and waits until it runs its start-up list (one command that reports the
    // session's address).
    explicit SessionManager(const std::string& folder);
    ~SessionManager();

    // SESSION_MANAGER for a program that is to join the session; empty if xsm did not start.
    const std::string& address() const { return address_; }
    // ICEAUTHORITY for it: the session's authorization file.
    std::string authorityFile() const { return folder_ + "/.ICEauthority"; }

    // Shutdown, with a checkpoint: xsm asks every program to save its state, then to end,
    // and ends itself once they have. False when xsm did not end within the timeout.
    bool ShutDown();

private:
    std::string folder_;
    std::string address_;
    std::unique_ptr<ChildProcess> manager_;
};

} // namespace e2e
