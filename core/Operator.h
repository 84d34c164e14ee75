#pragma once
// The pending operator of the engine; the numbering is the calculator's operator code.
namespace calc
{

enum class Operator : int { None = 0, Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };

} // namespace calc
