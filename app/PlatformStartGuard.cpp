#include "app/PlatformStartGuard.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "app/MemoryShortage.h"

namespace app {
namespace {
PlatformStartGuard* g_guard = nullptr;
ThreadStartWatch* g_watch = nullptr;

bool IsThreadFailure(const QString& text) {
  return text.startsWith(QLatin1String("QThread::start: Thread creation error"));
}

// Qt blames the thread for what is mostly a want of memory.
std::string ThreadFailureLine(const std::string& program_name, const QString& text) {
  if (const std::string shortage = MemoryShortage(); !shortage.empty())
    return program_name + ": " + shortage;
  return program_name + ": the window system could not be started: " + text.toStdString();
}

[[noreturn]] void EndWith(const std::string& line, int exit_code) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  std::_Exit(exit_code);
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(std::string program_name, int exit_code)
    : program_name_(std::move(program_name)), exit_code_(exit_code) {
  g_guard = this;
  previous_ = qInstallMessageHandler(&PlatformStartGuard::Handle);
}

PlatformStartGuard::~PlatformStartGuard() {
  qInstallMessageHandler(previous_);
  g_guard = nullptr;
  // Passed on as Qt would have printed them, now that the platform is up.
  for (const HeldMessage& held : held_) {
    const QByteArray category = held.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    if (previous_)
      previous_(held.type, context, held.text);
    else
      std::fprintf(stderr, "%s\n", held.text.toLocal8Bit().constData());
  }
}

void PlatformStartGuard::Handle(QtMsgType type, const QMessageLogContext& context,
                                const QString& text) {
  PlatformStartGuard* guard = g_guard;
  if (guard == nullptr) return;
  guard->held_.push_back({type, QString::fromUtf8(context.category), text});
  // Qt waits for good on a thread of its start that never started (its D-Bus connection's, its
  // X event queue's): as fatal as Qt's own fatal message.
  const bool no_thread = IsThreadFailure(text);
  if (type != QtFatalMsg && !no_thread) return;
  // Qt aborts as soon as this returns: the line goes out now and the process ends here, with
  // nothing of the program set up yet. Qt blames the platform for what is mostly a want of
  // memory.
  if (no_thread) guard->End(ThreadFailureLine(guard->program_name_, text));
  if (const std::string shortage = MemoryShortage(); !shortage.empty())
    guard->End(guard->program_name_ + ": " + shortage);
  std::vector<QString> messages;
  for (const HeldMessage& held : guard->held_) messages.push_back(held.text);
  guard->End(FailureLine(guard->program_name_, qEnvironmentVariable("QT_QPA_PLATFORM"), messages));
}

void PlatformStartGuard::RequireScreen() const {
  if (QGuiApplication::primaryScreen() != nullptr) return;
  End(program_name_ + ": cannot open a display: the window-system platform \"" +
      QGuiApplication::platformName().toStdString() + "\" has no screen");
}

void PlatformStartGuard::End(const std::string& line) const {
  // What Qt said meanwhile stays held back: the line says it all.
  EndWith(line, exit_code_);
}

ThreadStartWatch::ThreadStartWatch(std::string program_name, int exit_code)
    : program_name_(std::move(program_name)), exit_code_(exit_code) {
  g_watch = this;
  previous_ = qInstallMessageHandler(&ThreadStartWatch::Handle);
}

ThreadStartWatch::~ThreadStartWatch() {
  PassOn();
  qInstallMessageHandler(previous_);
  g_watch = nullptr;
}

void ThreadStartWatch::PassOn() {
  std::vector<HeldMessage> held;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!holding_) return;
    holding_ = false;
    held.swap(held_);
  }
  for (const HeldMessage& message : held) {
    const QByteArray category = message.category.toUtf8();
    Pass(message.type, QMessageLogContext(nullptr, 0, nullptr, category.constData()), message.text);
  }
}

void ThreadStartWatch::Pass(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) const {
  if (previous_)
    previous_(type, context, text);
  else
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
}

void ThreadStartWatch::Handle(QtMsgType type, const QMessageLogContext& context,
                              const QString& text) {
  ThreadStartWatch* watch = g_watch;
  if (watch == nullptr) return;
  if (IsThreadFailure(text))
    EndWith(ThreadFailureLine(watch->program_name_, text), watch->exit_code_);
  // A fatal message ends the process as soon as this returns: it goes out with what came before.
  if (type == QtFatalMsg) watch->PassOn();
  {
    // Qt's threads may say something at the same time.
    const std::lock_guard<std::mutex> lock(watch->mutex_);
    if (watch->holding_) {
      watch->held_.push_back({type, QString::fromUtf8(context.category), text});
      return;
    }
  }
  watch->Pass(type, context, text);
}

std::string PlatformStartGuard::FailureLine(const std::string& program_name,
                                            const QString& platform,
                                            const std::vector<QString>& messages) {
  bool not_found = false;
  QString available;
  for (const QString& message : messages) {
    if (message.contains(QLatin1String("Could not find the Qt platform plugin"))) not_found = true;
    const QLatin1String lead("Available platform plugins are: ");
    if (const qsizetype at = message.indexOf(lead); at >= 0) {
      available = message.mid(at + lead.size()).trimmed();
      if (available.endsWith(u'.')) available.chop(1);
    }
  }
  std::string line = program_name + ": cannot open a display: ";
  const std::string name = platform.toStdString();
  if (name.empty())
    line += "the window system could not be started";
  else if (not_found)
    line += "there is no window-system platform \"" + name + "\" (QT_QPA_PLATFORM)";
  else
    line += "the window-system platform \"" + name + "\" (QT_QPA_PLATFORM) could not be started";
  // Qt's own reason, the fatal message, unless it is the plugin list said below.
  if (!not_found && !messages.empty()) {
    const QString reason = messages.back().section(u'\n', 0, 0).trimmed();
    if (!reason.isEmpty()) line += ": " + reason.toStdString();
  }
  if (!available.isEmpty()) line += "; the platforms here are " + available.toStdString();
  return line;
}

}  // namespace app
