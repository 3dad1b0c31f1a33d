/*
 * Maps the text of BMI_SHOW_COMMAND to a show command and keeps it in one file-level value.
 * ReadStartupShowCommand sets that value, StartupShowCommand returns it and SetStartupShowCommand
 * overwrites it; it holds kShowDefault until one of them runs.
 */
#include "runtime/StartupShowCommand.h"

#include <cstdlib>
#include <string>

namespace rt {
namespace {
int g_show_command = kShowDefault;

// Only a's ASCII capitals are folded to lower case, so b must already be lower case: "MAXIMIZED"
// matches "maximized".
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}
}  // namespace

int ShowCommandFromText(std::string_view text) {
  if (SameLetters(text, "normal")) return kShowNormal;
  if (SameLetters(text, "maximized")) return kShowMaximized;
  if (SameLetters(text, "minimized")) return kShowMinNoActive;
  // A plain number from 0 to 11, as a launcher that knows the numeric commands would pass it.
  if (!text.empty() && text.size() <= 2 &&
      text.find_first_not_of("0123456789") == std::string_view::npos) {
    // One or two digits only, so stoi can neither throw nor overflow; "07" gives 7, and "12" to
    // "99" fall through to kShowDefault.
    const int n = std::stoi(std::string(text));
    if (n <= 11) return n;
  }
  return kShowDefault;
}

void ReadStartupShowCommand() {
  const char* value = std::getenv(kShowCommandVariable);
  g_show_command = value ? ShowCommandFromText(value) : kShowDefault;
}

int StartupShowCommand() { return g_show_command; }

void SetStartupShowCommand(int command) { g_show_command = command; }

}  // namespace rt
