#pragma once
// Marks the end of a switch that handles every value of its enum: reaching it means the
// program's state is corrupt, so it stops rather than carry on with a made-up answer.
#include <cstdlib>

namespace calc
{

[[noreturn]] inline void Unreachable()
{
    std::abort();
}

} // namespace calc
