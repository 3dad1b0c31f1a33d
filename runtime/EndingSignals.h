// SIGTERM, SIGHUP and SIGINT end the process as a close of its main window does, from the first
// moment on: they are installed before anything of Qt is made, whose constructors may wait for
// good (an input-method framework that never answers). SIGQUIT keeps its default, a core dump:
// asking for one is what it is for.
#pragma once

namespace rt {

// Installs the handlers, once; later calls do nothing until RemoveEndingSignals. Each signal
// makes EndingSignalDescriptor() readable, and the first one arms an alarm: should nothing take
// the signal (TakeEndingSignals) within two seconds, the process ends with _exit(0), the exit
// code of the clean end. False when the descriptor could not be made: the signals then keep
// what they had.
bool InstallEndingSignals();

// Readable once an ending signal has come and until it is taken; -1 when not installed.
int EndingSignalDescriptor();

// The signals that came are taken: the descriptor is drained and the alarm disarmed, so that
// the shutdown goes its normal way. True if any had come.
bool TakeEndingSignals();

// Gives the signals and SIGALRM back what they had before InstallEndingSignals, disarms the
// alarm and closes the descriptor.
void RemoveEndingSignals();

}  // namespace rt
