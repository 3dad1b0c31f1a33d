// Qt ends the process with abort() when it cannot load or start its window-system platform
// (a QT_QPA_PLATFORM that names no plugin, a plugin that fails to start), or when a platform that
// started has no screen (linuxfb without a frame buffer) and the first window is created. While
// the guard is alive, such a failure ends it instead as a missing display does: one clear line on
// standard error and the given exit code. So does a thread of Qt's that cannot start, on which
// Qt would wait for good; and where memory is short (app::MemoryShortage), the line says so
// instead of what Qt blames. Qt's messages meanwhile are held back and passed on when
// the guard ends, so that a failure shows only the program's own line.
#pragma once

#include <QString>
#include <QtMessageHandler>
#include <mutex>
#include <string>
#include <vector>

namespace app {

// A message of Qt's held back while the start may still fail, to be passed on afterwards.
struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};

class PlatformStartGuard {
 public:
  // program_name starts the line; exit_code is what the process ends with on a failure.
  PlatformStartGuard(std::string program_name, int exit_code);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

  // Once the application object is up: ends the process as a failed start if its platform has
  // no screen, naming the platform, e.g. 'bmi: cannot open a display: the window-system platform
  // "linuxfb" has no screen'.
  void RequireScreen() const;

  // The line for a failure, from the platform asked for (empty: Qt's default) and Qt's messages
  // up to and including the fatal one.
  static std::string FailureLine(const std::string& program_name, const QString& platform,
                                 const std::vector<QString>& messages);

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
  [[noreturn]] void End(const std::string& line) const;

  std::string program_name_;
  int exit_code_;
  std::vector<HeldMessage> held_;
  QtMessageHandler previous_;
};

// Qt starts threads of its own after its start too (its accessibility bridge's D-Bus connection as
// the first window is shown), and waits for good on one that never started. While the watch is
// alive, such a failure ends the process as it does during the start (PlatformStartGuard): one
// line that names memory where it is short, and exit_code. Qt's other messages are held back
// until PassOn, so that a start that fails so shows that line alone, then passed on to the
// handler there was.
class ThreadStartWatch {
 public:
  ThreadStartWatch(std::string program_name, int exit_code);
  ~ThreadStartWatch();
  ThreadStartWatch(const ThreadStartWatch&) = delete;
  ThreadStartWatch& operator=(const ThreadStartWatch&) = delete;

  // The start is over (the window is up): what was held back goes out now, the rest as it comes.
  void PassOn();

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
  void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) const;

  std::string program_name_;
  int exit_code_;
  std::mutex mutex_;  // over holding_ and held_
  bool holding_ = true;
  std::vector<HeldMessage> held_;
  QtMessageHandler previous_;
};

}  // namespace app
