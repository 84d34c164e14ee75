/*
 * Follows the XSETTINGS manager on the X connection Qt already has. The constructor finds the
 * screen's root window and atoms and listens on the root for new managers. It then finds the
 * current manager and reads its theme. nativeEventFilter looks at each X event and calls
 * FindManager again when the manager is destroyed or a new one announces itself. It rereads the
 * settings on those events and on property changes, and calls changed_ only when the theme name
 * differs.
 */
#include "XSettingsWatch.h"

#include "XSettingsBlob.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace calc
{
namespace
{

// xcb replies are allocated with malloc; this pointer frees them with std::free.
template <class Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

std::uint32_t Atom(xcb_connection_t* connection, const std::string& name)
{
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.c_str()),
            nullptr),
        &std::free);
    // A failed request gives no reply, and the atom is then 0.
    return reply ? reply->atom : 0;
}

} // namespace

XSettingsWatch::XSettingsWatch(std::function<void()> changed) : changed_(std::move(changed))
{
    // There is no X connection without a GUI application or off the X platform. The watch then
    // stays idle, and the destructor skips the filter removal.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    connection_ = x11->connection();
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    // This reads DISPLAY; ":0.1", for example, gives screen 1 and the selection "_XSETTINGS_S1".
    // If parsing fails, screen 0 is used.
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber)) std::free(host);
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // If there are fewer screens than the number asks for, rem reaches 0 and nothing is watched.
    for (int i = 0; i < screenNumber && screen.rem; ++i) xcb_screen_next(&screen);
    if (!screen.rem) return;
    root_ = screen.data->root;
    selection_ = Atom(connection_, "_XSETTINGS_S" + std::to_string(screenNumber));
    property_ = Atom(connection_, "_XSETTINGS_SETTINGS");
    managerMessage_ = Atom(connection_, "MANAGER");
    // A manager that starts later says so to the root window's structure listeners.
    SelectEvents(root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The root window is listened to before the owner is looked up, so a manager that starts in
    // between is still announced.
    FindManager();
    ReadSettings();
}

XSettingsWatch::~XSettingsWatch()
{
    if (connection_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Adds to the events this program already takes from the window (the toolkit selects some
// on the same connection), never takes any away.
void XSettingsWatch::SelectEvents(std::uint32_t window, std::uint32_t mask)
{
    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window),
                                        nullptr),
        &std::free);
    if (!attributes) return;
    const std::uint32_t events = attributes->your_event_mask | mask;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
}

void XSettingsWatch::FindManager()
{
    // The grab stops the owner from changing or vanishing between the query and the event
    // selection on its window.
    xcb_grab_server(connection_);
    const ReplyPointer<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_),
                                      nullptr),
        &std::free);
    manager_ = owner ? owner->owner : 0;
    if (manager_)
        SelectEvents(manager_, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    xcb_ungrab_server(connection_);
    xcb_flush(connection_);
}

bool XSettingsWatch::ReadSettings()
{
    std::string theme;
    if (manager_) {
        const ReplyPointer<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, manager_, property_, property_, 0, 1u << 20),
                nullptr),
            &std::free);
        if (reply && reply->format == 8) {
            const QByteArray blob(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                  xcb_get_property_value_length(reply.get()));
            const auto strings = XSettingsStrings(blob);
            const auto found = strings.find("Net/ThemeName");
            if (found != strings.end()) theme = found->second;
        }
    }
    // With no manager or no theme setting, the name is empty; only a change returns true.
    if (theme == themeName_) return false;
    themeName_ = theme;
    return true;
}

bool XSettingsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    bool again = false;
    // Clearing the top bit also matches events delivered by SendEvent, which is how a manager's
    // MANAGER message arrives.
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        again = manager_ && e->window == manager_ && e->atom == property_;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        // Once the manager is gone, this looks for a successor. With none, ReadSettings empties
        // the name.
        if (manager_ && e->window == manager_) {
            manager_ = 0;
            FindManager();
            again = true;
        }
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // The MANAGER message's second word names the selection taken, so announcements for other
        // selections or screens are ignored.
        if (e->window == root_ && e->type == managerMessage_ && e->data.data32[1] == selection_) {
            FindManager();
            again = true;
        }
        break;
    }
    default: break;
    }
    if (again && ReadSettings()) changed_();
    // The toolkit handles these events too.
    return false;
}

} // namespace calc
