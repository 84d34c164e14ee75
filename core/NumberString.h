#pragma once
// The text of one written number, held inline: writing a number allocates nothing.
// Converts to std::string_view and std::string where a caller needs either.
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace calc
{

class NumberString
{
public:
    // Sign, "0", a 4-byte separator, 3 zeros and 15 digits, or the scientific form with a
    // 4-digit exponent, fit with room to spare.
    static constexpr std::size_t kCapacity = 40;

    NumberString(const char* begin, const char* end)
        : size_(static_cast<unsigned char>(end - begin))
    {
        std::memcpy(text_, begin, size_);
    }

    std::string_view view() const { return {text_, size_}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::size_t size() const { return size_; }

    friend bool operator==(const NumberString& a, const NumberString& b)
    {
        return a.view() == b.view();
    }
    friend bool operator==(const NumberString& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const NumberString& s)
    {
        return out << s.view();
    }

private:
    char text_[kCapacity];
    unsigned char size_;
};

} // namespace calc
