// The user's own folders as the XDG base directory rules name them.
#pragma once

#include <string>

namespace rt {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (a relative or empty
// XDG_CONFIG_HOME is ignored, as the rules say); empty when HOME is unset or empty too.
// Example: XDG_CONFIG_HOME "relative/config", HOME "/home/ann" gives "/home/ann/.config".
std::string UserConfigFolder();

}  // namespace rt
