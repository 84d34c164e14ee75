#pragma once
// Raised when settings could not be saved; the file on disk is then left as it was.
#include <stdexcept>
#include <string>

namespace calc
{

class IniWriteError : public std::runtime_error
{
public:
    explicit IniWriteError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace calc
