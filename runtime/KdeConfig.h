// KDE's configuration files (plasma-localerc, kdeglobals): read safely, and an entry of them.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// The largest configuration file that is read; KDE's own are a few kilobytes.
inline constexpr long kKdeConfigFileLimit = 64 * 1024;

// The text of the file at path. Only a regular file of at most kKdeConfigFileLimit bytes is
// read; anything else (missing, unreadable, a folder, a FIFO, a device, a larger file) gives
// an empty text. Never blocks on the file and never throws.
std::string ReadKdeConfigFile(const std::string& path);

// The value of key in the group named group ("Formats" for "[Formats]") of a KDE configuration
// text, the last one where the key comes more than once: keys compare exactly, spaces around "="
// and at the ends of a line are dropped, "#" starts a comment line, a key may carry a
// "[$e]"-style flag suffix. Empty when there is none.
// Example: ("[Colors:Window]\nBackgroundNormal=49,54,59\n", "Colors:Window", "BackgroundNormal")
// gives "49,54,59".
std::string KdeConfigEntry(std::string_view text, std::string_view group, std::string_view key);

}  // namespace rt
