/*
 * Reads kdeglobals text line by line, keeping BackgroundNormal and ForegroundNormal for each group
 * whose name starts with Colors:. It then builds the window, view, button and selection colours
 * from them. The window group must give both colours or nothing is returned, and the other groups
 * fill any colour they lack from the window's.
 */
#include "KdeColors.h"

#include <charconv>
#include <map>
#include <string>
#include <utility>

namespace calc
{
namespace
{

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // A trailing '\r' is removed so files with CRLF line ends read the same.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "r,g,b" or "r,g,b,a", each 0…255; the alpha is left out.
std::optional<QColor> ColorValue(std::string_view text)
{
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        text = Trimmed(text);
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), channels[i]);
        if (error != std::errc() || channels[i] < 0 || channels[i] > 255) return std::nullopt;
        // std::from_chars skips no space and takes no '+', hence the trimming around it; "10, 20
        // ,30,255" gives 10, 20, 30.
        text.remove_prefix(std::size_t(end - text.data()));
        text = Trimmed(text);
        if (i < 2) {
            if (text.empty() || text.front() != ',') return std::nullopt;
            text.remove_prefix(1);
        }
    }
    // After the third channel only a comma may follow, so "1,2,3x" is refused, while any alpha
    // after the comma is not checked.
    if (!text.empty() && text.front() != ',') return std::nullopt;
    return QColor(channels[0], channels[1], channels[2]);
}

using Pair = std::pair<std::optional<QColor>, std::optional<QColor>>; // background, text

} // namespace

std::optional<DesktopColors> KdeColors(std::string_view kdeglobals)
{
    std::map<std::string, Pair, std::less<>> groups;
    std::string group;
    while (!kdeglobals.empty()) {
        const auto end = kdeglobals.find('\n');
        const std::string_view line = Trimmed(kdeglobals.substr(0, end));
        kdeglobals.remove_prefix(end == std::string_view::npos ? kdeglobals.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // "[Colors:View]", possibly followed by flags such as "[$i]".
            const auto close = line.find(']');
            // A line with no ']' yields an empty group name, so its keys are skipped below.
            group = std::string(line.substr(1, close == std::string_view::npos ? 0 : close - 1));
            continue;
        }
        if (group.rfind("Colors:", 0) != 0) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::optional<QColor> color = ColorValue(line.substr(equals + 1));
        if (!color) continue;
        // A later key in the same group overwrites an earlier one, and a value that does not read
        // leaves the earlier one in place.
        if (key == "BackgroundNormal") groups[group].first = color;
        if (key == "ForegroundNormal") groups[group].second = color;
    }
    const auto window = groups.find("Colors:Window");
    if (window == groups.end() || !window->second.first || !window->second.second)
        return std::nullopt;
    const Pair& w = window->second;
    const auto pairOf = [&](std::string_view name, const Pair& fallback) {
        const auto found = groups.find(name);
        if (found == groups.end()) return fallback;
        // A group that gives only one colour takes the other from the fallback, which has both
        // because the window pair was checked above.
        return Pair{found->second.first.value_or(*fallback.first),
                    found->second.second.value_or(*fallback.second)};
    };
    const Pair view = pairOf("Colors:View", w);
    const Pair button = pairOf("Colors:Button", w);
    // Without a selection group, the selection is the window's colours the other way round.
    const Pair selection = pairOf("Colors:Selection", Pair{w.second, w.first});
    return DesktopColors{*w.first,      *w.second,      *view.first,      *view.second,
                         *button.first, *button.second, *selection.first, *selection.second};
}

} // namespace calc
