// Measures how long a program takes from launch to its first complete frame, and how much
// resident memory it holds then; then, when asked, how fast the window answers.
//
//   startup_probe [--settle-ms N] [--timeout-ms N] [--size WxH] [--close | --keys N]
//                 -- COMMAND ARGS...
//
// It watches the root window for new top-level windows, tracks the damage of each, and
// takes the first mapped window that belongs to the child (by _NET_WM_PID) as the program's
// window. The frame counts as complete at its last damage before the window stays quiet for
// the settle period. Prints one line: startup_ms=... rss_kib=...
// With --size it then asks for the window's client area to be W by H pixels, as a user
// resizing it would, and waits until the window has that size.
// With --close it then asks the window manager to close the window, as a taskbar does
// (_NET_CLOSE_WINDOW), and adds the time from that request until the window manager's frame
// is off the screen (gone_ms), and until the program has ended (exit_ms).
// With --keys N it then presses a digit key N times through XTEST, as a keyboard does,
// each once the window has been quiet for a while, and adds the time from each press to the
// window's first damage after it (key_ms=a,b,...). A press that changes nothing counts as
// 1000 ms, so the figures show it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

volatile std::sig_atomic_t g_interrupted = 0;

void OnSignal(int)
{
    g_interrupted = 1;
}

double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

// Windows vanish between an event and our request about them; such errors are expected.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
    std::exit(2);
}

std::optional<long> ParseNumber(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

[[noreturn]] void Usage()
{
    std::fprintf(stderr, "usage: startup_probe [--settle-ms N] [--timeout-ms N] [--size WxH] "
                         "[--close | --keys N] -- COMMAND ARGS...\n");
    std::exit(2);
}

struct Options {
    long settleMs = 300;
    long timeoutMs = 30000;
    bool close = false;
    long keys = 0;
    long width = 0; // 0: the size the program chose
    long height = 0;
    char** command = nullptr;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--close") {
            options.close = true;
            continue;
        }
        if (arg == "--keys" && i + 1 < argc) {
            const auto value = ParseNumber(argv[++i]);
            if (!value) Fail("not a number of keys: " + std::string(argv[i]));
            options.keys = *value;
            continue;
        }
        if (arg == "--size" && i + 1 < argc) {
            const std::string_view size = argv[++i];
            const auto x = size.find('x');
            const auto width = ParseNumber(size.substr(0, x));
            const auto height =
                x == std::string_view::npos ? std::nullopt : ParseNumber(size.substr(x + 1));
            if (!width || !height || *width == 0 || *height == 0)
                Fail("not a size: " + std::string(size));
            options.width = *width;
            options.height = *height;
            continue;
        }
        if ((arg == "--settle-ms" || arg == "--timeout-ms") && i + 1 < argc) {
            const auto value = ParseNumber(argv[++i]);
            if (!value) Fail("not a number of milliseconds: " + std::string(argv[i]));
            (arg == "--settle-ms" ? options.settleMs : options.timeoutMs) = *value;
            continue;
        }
        Usage();
    }
    if (i >= argc || (options.close && options.keys > 0)) Usage();
    options.command = argv + i;
    return options;
}

// The parent pid from /proc/PID/stat; the command field may hold spaces and parentheses.
std::optional<pid_t> ParentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 4 > line.size()) return std::nullopt;
    // ") S PPID ..."
    const auto start = line.find(' ', close + 2);
    if (start == std::string::npos) return std::nullopt;
    return static_cast<pid_t>(std::atol(line.c_str() + start + 1));
}

// A wrapper script may start the real program, so descendants count as the child too.
bool DescendsFrom(pid_t pid, pid_t ancestor)
{
    for (int depth = 0; depth < 16 && pid > 1; ++depth) {
        if (pid == ancestor) return true;
        const auto parent = ParentOf(pid);
        if (!parent) return false;
        pid = *parent;
    }
    return false;
}

std::optional<long> ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return std::nullopt;
}

std::optional<pid_t> WindowPid(Display* display, Window window, Atom netWmPid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL,
                                          &type, &format, &count, &after, &data);
    std::optional<pid_t> pid;
    if (status == Success && type == XA_CARDINAL && format == 32 && count == 1 && data)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// Every new top-level window gets a damage object at once, before we know whose it is, so
// no drawing done between its mapping and our identifying it goes unseen.
struct Tracked {
    double lastDamageMs = -1;
    long damageEvents = 0;
};

class Probe
{
public:
    Probe(Display* display, int damageEventBase)
        : display_(display), root_(DefaultRootWindow(display)),
          damageNotify_(damageEventBase + XDamageNotify),
          netWmPid_(XInternAtom(display, "_NET_WM_PID", False))
    {
    }

    void WatchRoot() { XSelectInput(display_, root_, SubstructureNotifyMask); }

    void Handle(const XEvent& event, double nowMs, pid_t child)
    {
        if (event.type == damageNotify_) {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            XDamageSubtract(display_, notify.damage, None, None);
            const auto found = windows_.find(notify.drawable);
            if (found == windows_.end()) return;
            found->second.lastDamageMs = nowMs;
            ++found->second.damageEvents;
            return;
        }
        switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent == root_ && !event.xcreatewindow.override_redirect)
                Track(event.xcreatewindow.window, child);
            break;
        case MapNotify:
            if (!event.xmap.override_redirect) Consider(event.xmap.window, child);
            break;
        case UnmapNotify:
            if (event.xunmap.window == frame_ && frameGoneMs_ < 0) frameGoneMs_ = nowMs;
            break;
        case DestroyNotify: {
            if (event.xdestroywindow.window == frame_ && frameGoneMs_ < 0) frameGoneMs_ = nowMs;
            const auto found = windows_.find(event.xdestroywindow.window);
            if (found != windows_.end()) {
                if (found->first == target_) targetDestroyed_ = true;
                windows_.erase(found);
            }
            break;
        }
        default: break;
        }
    }

    // The window manager's frame around the target, or the target itself when it has none:
    // the window that goes off the screen when the target closes.
    void FindFrame()
    {
        Window window = target_;
        for (;;) {
            Window root = None;
            Window parent = None;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display_, window, &root, &parent, &children, &count)) break;
            if (children) XFree(children);
            if (parent == None || parent == root) break;
            window = parent;
        }
        frame_ = window;
        frameGoneMs_ = -1;
    }
    Window targetWindow() const { return target_; }
    double frameGoneMs() const { return frameGoneMs_; }

    bool hasTarget() const { return target_ != None; }
    bool targetDestroyed() const { return targetDestroyed_; }
    pid_t targetPid() const { return targetPid_; }
    const Tracked* target() const
    {
        const auto found = windows_.find(target_);
        return found == windows_.end() ? nullptr : &found->second;
    }

private:
    void Track(Window window, pid_t child)
    {
        if (windows_.count(window)) return;
        // StructureNotify follows the window into the window manager's frame.
        XSelectInput(display_, window, StructureNotifyMask);
        // The server frees the damage object along with the window.
        XDamageCreate(display_, window, XDamageReportNonEmpty);
        windows_.emplace(window, Tracked{});
        // It may have been mapped before we selected its events.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window, &attributes) &&
            attributes.map_state != IsUnmapped && !attributes.override_redirect)
            Consider(window, child);
    }

    void Consider(Window window, pid_t child)
    {
        if (target_ != None || !windows_.count(window)) return;
        const auto pid = WindowPid(display_, window, netWmPid_);
        if (!pid || !DescendsFrom(*pid, child)) return;
        target_ = window;
        targetPid_ = *pid;
    }

    Display* display_;
    Window root_;
    int damageNotify_;
    Atom netWmPid_;
    std::map<Window, Tracked> windows_;
    Window target_ = None;
    Window frame_ = None;
    double frameGoneMs_ = -1;
    pid_t targetPid_ = 0;
    bool targetDestroyed_ = false;
};

// Starts the command; a failed exec is reported through a close-on-exec pipe.
pid_t Launch(char** command)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) Fail(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0) Fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        // Its own process group, so helpers it starts (or a wrapper's program) end with it.
        setpgid(0, 0);
        close(pipeFds[0]);
        execvp(command[0], command);
        const int error = errno;
        [[maybe_unused]] const auto written = write(pipeFds[1], &error, sizeof error);
        _exit(127);
    }
    setpgid(pid, pid);
    close(pipeFds[1]);
    int error = 0;
    const auto got = read(pipeFds[0], &error, sizeof error);
    close(pipeFds[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        waitpid(pid, nullptr, 0);
        Fail(std::string("cannot run ") + command[0] + ": " + std::strerror(error));
    }
    return pid;
}

// Ends the child's whole process group: SIGTERM, then SIGKILL for whatever is left. The
// child is reaped last, so its pid, which names the group, cannot be reused before.
void Terminate(pid_t pid)
{
    kill(-pid, SIGTERM);
    const double deadline = NowMs() + 3000;
    while (NowMs() < deadline) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            break;
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string DescribeExit(int status)
{
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
    return "stopped";
}

} // namespace

// Reads whatever the server has sent, then waits up to waitMs for more.
void Pump(Display* display, Probe& probe, pid_t child, double waitMs)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        probe.Handle(event, NowMs(), child);
    }
    XFlush(display);
    pollfd pfd{ConnectionNumber(display), POLLIN, 0};
    poll(&pfd, 1, static_cast<int>(std::max(0.0, waitMs) + 0.999));
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        probe.Handle(event, NowMs(), child);
    }
}

bool Exited(pid_t child)
{
    siginfo_t exited{};
    return waitid(P_PID, static_cast<id_t>(child), &exited, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           exited.si_pid == child;
}

// A client message to the root window, as pagers and taskbars send them (source 2).
void SendToWindowManager(Display* display, Window window, const char* type, long first)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = 2;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// Asks for the close and watches the frame go and the program end. Prints gone_ms and
// exit_ms, from the request.
std::string MeasureClose(Display* display, Probe& probe, pid_t child)
{
    probe.FindFrame();
    const double requestMs = NowMs();
    SendToWindowManager(display, probe.targetWindow(), "_NET_CLOSE_WINDOW", CurrentTime);
    double exitMs = -1;
    const double deadlineMs = requestMs + 20000;
    while ((probe.frameGoneMs() < 0 || exitMs < 0) && NowMs() < deadlineMs) {
        // The program's end is polled: a millisecond's wait at most.
        Pump(display, probe, child, 1);
        if (exitMs < 0 && Exited(child)) exitMs = NowMs();
    }
    if (probe.frameGoneMs() < 0 || exitMs < 0) return {};
    char line[96];
    std::snprintf(line, sizeof line, " gone_ms=%.2f exit_ms=%.2f", probe.frameGoneMs() - requestMs,
                  exitMs - requestMs);
    return line;
}

// Asks for the window's client area to be width by height (the window manager has the last
// word, as on any request) and waits until it is.
bool Resize(Display* display, Probe& probe, pid_t child, long width, long height)
{
    XResizeWindow(display, probe.targetWindow(), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XFlush(display);
    const double deadlineMs = NowMs() + 10000;
    while (NowMs() < deadlineMs) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        if (XGetGeometry(display, probe.targetWindow(), &root, &x, &y, &w, &h, &border, &depth) &&
            w == static_cast<unsigned>(width) && h == static_cast<unsigned>(height))
            return true;
        Pump(display, probe, child, 50);
        if (!probe.target()) return false;
    }
    return false;
}

// Presses the digits 1 to 9 in turn, each once the window has been quiet for quietMs, and
// prints the time from each press to the window's next damage.
std::string MeasureKeys(Display* display, Probe& probe, pid_t child, long presses, double quietMs)
{
    SendToWindowManager(display, probe.targetWindow(), "_NET_ACTIVE_WINDOW", 2);
    XSetInputFocus(display, probe.targetWindow(), RevertToParent, CurrentTime);
    XSync(display, False);
    const auto waitQuiet = [&] {
        for (;;) {
            const Tracked* target = probe.target();
            if (!target) return false;
            const double quietFor = NowMs() - target->lastDamageMs;
            if (quietFor >= quietMs) return true;
            Pump(display, probe, child, quietMs - quietFor);
        }
    };
    std::string line = " key_ms=";
    for (long press = 0; press < presses; ++press) {
        if (!waitQuiet()) return {};
        const KeyCode key = XKeysymToKeycode(display, XK_1 + static_cast<KeySym>(press % 9));
        const long before = probe.target()->damageEvents;
        const double pressMs = NowMs();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        double latencyMs = 1000;
        while (NowMs() - pressMs < 1000) {
            Pump(display, probe, child, 1000 - (NowMs() - pressMs));
            const Tracked* target = probe.target();
            if (!target) return {};
            if (target->damageEvents > before) {
                latencyMs = target->lastDamageMs - pressMs;
                break;
            }
        }
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        char figure[32];
        std::snprintf(figure, sizeof figure, "%s%.3f", press ? "," : "", latencyMs);
        line += figure;
    }
    return line;
}

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);

    Display* display = XOpenDisplay(nullptr);
    if (!display) Fail("cannot open the X display (is DISPLAY set?)");
    int damageEventBase = 0;
    int damageErrorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase))
        Fail("the X server has no DAMAGE extension");
    int major = 1;
    int minor = 1;
    XDamageQueryVersion(display, &major, &minor);
    int xtestEvent = 0, xtestError = 0;
    if (options.keys > 0 && !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor))
        Fail("the X server has no XTEST extension");
    XSetErrorHandler(IgnoreXError);

    struct sigaction action {
    };
    action.sa_handler = OnSignal; // no SA_RESTART: poll must wake up
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);

    Probe probe(display, damageEventBase);
    probe.WatchRoot();
    XSync(display, False);

    const double startMs = NowMs();
    const pid_t child = Launch(options.command);
    const double deadlineMs = startMs + static_cast<double>(options.timeoutMs);

    const auto abort = [&](const std::string& message) {
        Terminate(child);
        Fail(message);
    };

    for (;;) {
        const double nowMs = NowMs();
        if (g_interrupted) abort("interrupted");
        if (Exited(child)) {
            kill(-child, SIGKILL); // helpers it left behind, while its pid still names the group
            int status = 0;
            waitpid(child, &status, 0);
            Fail(std::string(options.command[0]) + " " + DescribeExit(status) +
                 " before its window was complete");
        }
        if (probe.targetDestroyed()) abort("the window was destroyed before it settled");

        const Tracked* target = probe.target();
        if (target && target->lastDamageMs >= 0 &&
            nowMs - target->lastDamageMs >= static_cast<double>(options.settleMs))
            break;
        if (nowMs >= deadlineMs) {
            abort(!probe.hasTarget() ? "timed out: no window of the command was mapped"
                  : !target || target->lastDamageMs < 0 ? "timed out: the window was never drawn"
                                                        : "timed out: the window never settled");
        }

        double waitMs = deadlineMs - nowMs;
        if (target && target->lastDamageMs >= 0)
            waitMs = std::min(waitMs,
                              target->lastDamageMs + static_cast<double>(options.settleMs) - nowMs);
        // Wake up now and then to notice the child exiting.
        Pump(display, probe, child, std::max(1.0, std::min(waitMs, 50.0)));
    }

    const Tracked* target = probe.target();
    const auto rss = ResidentKiB(probe.targetPid());
    if (!rss) abort("cannot read VmRSS of pid " + std::to_string(probe.targetPid()));
    const double startupMs = target->lastDamageMs - startMs;
    const long damageEvents = target->damageEvents;
    std::string more;
    if (options.width > 0) {
        if (!Resize(display, probe, child, options.width, options.height))
            abort("the window did not take the size asked for");
        more += " size=" + std::to_string(options.width) + "x" + std::to_string(options.height);
    }
    if (options.close) {
        const std::string closed = MeasureClose(display, probe, child);
        if (closed.empty()) abort("the window or the program did not end after a close request");
        more += closed;
    } else if (options.keys > 0) {
        const std::string keys = MeasureKeys(display, probe, child, options.keys, 50);
        if (keys.empty()) abort("the window went away during the key presses");
        more += keys;
        // What the presses left resident: a larger window holds larger frames.
        if (const auto after = ResidentKiB(probe.targetPid()))
            more += " rss_after_kib=" + std::to_string(*after);
    }
    std::printf("startup_ms=%.1f rss_kib=%ld damage_events=%ld%s\n", startupMs, *rss, damageEvents,
                more.c_str());
    std::fflush(stdout);
    Terminate(child);
    XCloseDisplay(display);
    return 0;
}
