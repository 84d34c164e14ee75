#include "PlatformChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace
{

// Sets the display variables for one case and puts the old values back afterwards.
class DisplayVariables
{
public:
    DisplayVariables(const char* display, const char* wayland, const char* platform)
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            if (const char* old = std::getenv(name))
                saved_[name] = old;
            else
                saved_[name] = std::nullopt;
        Set("DISPLAY", display);
        Set("WAYLAND_DISPLAY", wayland);
        Set("QT_QPA_PLATFORM", platform);
    }
    ~DisplayVariables()
    {
        for (const auto& [name, value] : saved_)
            Set(name.c_str(), value ? value->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PlatformChoice, XDisplayIsPreferredOnlyWhenBothAreOfferedAndNoneWasChosen)
{
    struct Case {
        const char* display;
        const char* wayland;
        const char* chosen;
        const char* result; // QT_QPA_PLATFORM afterwards; nullptr: unset
    };
    for (const Case& c :
         {Case{":0", "wayland-0", nullptr, "xcb"}, Case{":0", "wayland-0", "wayland", "wayland"},
          Case{nullptr, "wayland-0", nullptr, nullptr}, Case{":0", nullptr, nullptr, nullptr}}) {
        SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " +
                     (c.wayland ? c.wayland : "-") + " " + (c.chosen ? c.chosen : "-"));
        DisplayVariables variables(c.display, c.wayland, c.chosen);
        calc::PreferPlatformThatKeepsPlacement();
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (c.result)
            EXPECT_STREQ(platform, c.result);
        else
            EXPECT_EQ(platform, nullptr);
    }
}

} // namespace
