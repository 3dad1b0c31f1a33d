// Environment variables changed for one test and put back when it ends.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

namespace bmi::test {

// Every variable changed through Set or Unset gets back, at destruction, the value it had before
// its first change, or is unset again if it had none. For example, with LANG=C in the
// environment, `{ EnvironmentScope env({"LANG"}); env.Set("LANG", "de_DE"); }` leaves LANG=C.
class EnvironmentScope {
 public:
  EnvironmentScope() = default;
  // Starts with each of the names unset.
  explicit EnvironmentScope(std::initializer_list<const char*> unset) {
    for (const char* name : unset) Unset(name);
  }
  ~EnvironmentScope() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

  // value nullptr unsets the variable.
  void Set(const char* name, const char* value) {
    Save(name);
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  void Set(const char* name, const std::string& value) { Set(name, value.c_str()); }
  void Unset(const char* name) { Set(name, nullptr); }

 private:
  void Save(const char* name) {
    if (saved_.count(name)) return;
    const char* old = std::getenv(name);
    saved_.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace bmi::test
