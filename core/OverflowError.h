#pragma once
// The one error the calculator reports to the user: a number beyond the Double range.
#include <stdexcept>

namespace calc
{

class OverflowError : public std::overflow_error
{
public:
    OverflowError() : std::overflow_error("浮動小数点数のオーバーフロー") {}
};

} // namespace calc
