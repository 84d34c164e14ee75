#pragma once
// The program's icon, built into it, so that task bars and title bars show it before any
// install and wherever the program runs from.
#include <QIcon>

namespace calc
{

QIcon ProgramIcon();

} // namespace calc
