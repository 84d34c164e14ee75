#include "InputMethodChoice.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <string_view>

namespace calc
{
namespace
{

// The toolkit's name for an input method framework as other toolkits and X name it.
std::string ToolkitModule(std::string_view name)
{
    if (name == "ibus") return "ibus";
    if (name == "fcitx" || name == "fcitx5") return "fcitx";
    return {};
}

bool StartsOnX(std::string_view platforms)
{
    const std::string_view first = platforms.substr(0, platforms.find(';'));
    return first.substr(0, first.find(':')) == "xcb";
}

bool ListHas(std::string_view list, std::string_view entry)
{
    while (!list.empty()) {
        const std::size_t end = list.find(':');
        if (list.substr(0, end) == entry) return true;
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return false;
}

std::string Variable(const char* name)
{
    return qEnvironmentVariable(name).toStdString();
}

} // namespace

InputMethodSession CurrentInputMethodSession()
{
    return {Variable("QT_IM_MODULE"), Variable("QT_QPA_PLATFORM"), Variable("GTK_IM_MODULE"),
            Variable("XMODIFIERS"), Variable("XDG_CURRENT_DESKTOP")};
}

std::string InputMethodToRequest(const InputMethodSession& session)
{
    if (!session.chosenModule.empty() || !StartsOnX(session.platforms)) return {};
    if (std::string module = ToolkitModule(session.gtkModule); !module.empty()) return module;
    constexpr std::string_view kXPrefix = "@im=";
    if (std::string_view(session.xModifiers).starts_with(kXPrefix)) {
        std::string module =
            ToolkitModule(std::string_view(session.xModifiers).substr(kXPrefix.size()));
        if (!module.empty()) return module;
    }
    // GNOME runs IBus whenever it is installed, and tells Qt of no framework. Where IBus is
    // not installed, the toolkit finds no daemon to run and keeps its own input context.
    if (ListHas(session.currentDesktop, "GNOME")) return "ibus";
    return {};
}

void ChooseInputMethod()
{
    const std::string module = InputMethodToRequest(CurrentInputMethodSession());
    if (!module.empty()) qputenv("QT_IM_MODULE", QByteArray::fromStdString(module));
}

} // namespace calc
