/*
 * Picks the user's configuration folder from XDG_CONFIG_HOME or HOME, without touching the file
 * system.
 */
#include "runtime/UserFolders.h"

#include <cstdlib>

namespace rt {

std::string UserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config";
  return {};
}

}  // namespace rt
