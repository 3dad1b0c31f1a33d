/*
 * Reads KDE configuration files with the settings-file reader under KDE's size limit, and finds
 * one entry by walking the text line by line, tracking whether the last group header matched.
 */
#include "runtime/KdeConfig.h"

#include "runtime/SettingsFile.h"

namespace rt {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string ReadKdeConfigFile(const std::string& path) {
  return ReadSettingsFile(path, kKdeConfigFileLimit);
}

std::string KdeConfigEntry(std::string_view text, std::string_view group, std::string_view key) {
  std::string value;
  bool in_group = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // Drops the line and its newline; with no newline left, the rest of the text was the last
    // line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // Only exactly "[" group "]" enters the group: for "Formats", "[Formats2]" does not match,
      // and any other header leaves it.
      in_group = line.size() == group.size() + 2 && line.back() == ']' &&
                 line.substr(1, group.size()) == group;
      continue;
    }
    const auto equals = line.find('=');
    if (!in_group || equals == std::string_view::npos) continue;
    std::string_view name = Trimmed(line.substr(0, equals));
    if (const auto flag = name.find("[$"); flag != std::string_view::npos && name.back() == ']')
      name = Trimmed(name.substr(0, flag));
    // A later match overwrites an earlier one, so the last occurrence wins.
    if (name == key) value = Trimmed(line.substr(equals + 1));
  }
  return value;
}

}  // namespace rt
