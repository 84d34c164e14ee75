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

class WrittenNumber
{
public:
    // Sign, "0", a 4-byte separator, 3 zeros and 15 digits, or the scientific form with a
    // 4-digit exponent, fit with room to spare.
    static constexpr std::size_t kCapacity = 40;

    WrittenNumber(const char* begin, const char* end)
        : size_(static_cast<unsigned char>(end - begin))
    {
        std::memcpy(text_, begin, size_);
    }
    explicit WrittenNumber(std::string_view text)
        : WrittenNumber(text.data(), text.data() + text.size())
    {
    }

    std::string_view view() const { return {text_, size_}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::size_t size() const { return size_; }

    friend bool operator==(const WrittenNumber& a, const WrittenNumber& b)
    {
        return a.view() == b.view();
    }
    friend bool operator==(const WrittenNumber& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const WrittenNumber& s)
    {
        return out << s.view();
    }

private:
    char text_[kCapacity];
    unsigned char size_;
};

} // namespace calc
