// The show state the process was started with: a launcher's "run maximised" or "run
// minimised". Linux has no such start-up information, so the program takes it from the
// environment variable BMI_SHOW_COMMAND: "normal", "maximized" or "minimized" (case-insensitive),
// or one of the numbers below. Unset or anything else is kDefault.
#pragma once

#include <string_view>

namespace rt {

inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinNoActive = 7;
inline constexpr int kShowDefault = 10;

inline constexpr const char* kShowCommandVariable = "BMI_SHOW_COMMAND";

// The show command a value of BMI_SHOW_COMMAND stands for.
int ShowCommandFromText(std::string_view text);

// Reads BMI_SHOW_COMMAND once; the start-up calls it before anything is shown.
void ReadStartupShowCommand();

// The start-up show command read last (kDefault before any read).
int StartupShowCommand();

// Tests set it directly.
void SetStartupShowCommand(int command);

}  // namespace rt
