#pragma once
// Random byte strings made mostly of pieces that matter to the placement file's format, so that
// random texts hit sections, keys, odd line endings and binary bytes often.
#include <array>
#include <random>
#include <string>
#include <string_view>

inline std::string RandomIniBytes(std::mt19937& random)
{
    static constexpr std::array<std::string_view, 26> kPieces = {
        "[",
        "]",
        "=",
        "\n",
        "\r",
        "\r\n",
        ";",
        "#",
        " ",
        "\t",
        std::string_view("\0", 1),
        "\xff",
        "\xEF\xBB\xBF",
        "Form",
        "form",
        "Other",
        "X",
        "x",
        "Y",
        "Z",
        "12",
        "[Form]\n",
        "] ;",
        "\"",
        "'",
        "\x1A",
    };
    std::uniform_int_distribution<std::size_t> length(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) {
        if (pick(random) == 0) {
            text += static_cast<char>(byte(random));
        } else {
            text += kPieces[pick(random)];
        }
    }
    return text;
}
