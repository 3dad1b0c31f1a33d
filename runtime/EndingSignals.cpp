#include "runtime/EndingSignals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace rt {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction g_previous[std::size(kEndingSignals)];
struct sigaction g_previous_alarm;

// How long the loop has to take an ending signal before the process ends without it. The loop
// can be stuck for good where Qt waits on a thread that never started (under a memory limit,
// Qt's D-Bus connection and its painting threads do), and the start can be stuck inside Qt's
// constructors; then only this ends it.
constexpr unsigned kSecondsToTakeSignal = 2;

// The handler writes a byte, which the event loop reads like any other event, and arms the
// alarm once.
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_alarm_armed = 0;

void OnEndingSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  if (!g_alarm_armed) {
    g_alarm_armed = 1;
    alarm(kSecondsToTakeSignal);
  }
  errno = saved;
}

// Nothing took the signal in time: the same exit code as the clean end.
void OnSignalNotTaken(int) { _exit(0); }

void Handle(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
}

void DisarmAlarm() {
  alarm(0);
  g_alarm_armed = 0;
}

}  // namespace

bool InstallEndingSignals() {
  if (g_pipe[0] >= 0) return true;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return false;
  }
  Handle(SIGALRM, OnSignalNotTaken, &g_previous_alarm);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    Handle(kEndingSignals[i], OnEndingSignal, &g_previous[i]);
  return true;
}

int EndingSignalDescriptor() { return g_pipe[0]; }

bool TakeEndingSignals() {
  if (g_pipe[0] < 0) return false;
  bool any = false;
  char bytes[16];
  while (read(g_pipe[0], bytes, sizeof bytes) > 0) any = true;
  DisarmAlarm();
  return any;
}

void RemoveEndingSignals() {
  if (g_pipe[0] < 0) return;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    sigaction(kEndingSignals[i], &g_previous[i], nullptr);
  DisarmAlarm();
  sigaction(SIGALRM, &g_previous_alarm, nullptr);
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace rt
