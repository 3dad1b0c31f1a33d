// The application title: what the taskbar entry and the error box's caption show.
#pragma once

#include <QString>
#include <string>

namespace forms {

// The executable's file name without its folder, cut at its first full stop, with every
// character after the first lower-cased: /opt/BMI.EXE gives "Bmi", CALC gives "Calc", and a
// name that begins with a full stop gives "".
QString ApplicationTitleFrom(const std::string& executable_path);

}  // namespace forms
