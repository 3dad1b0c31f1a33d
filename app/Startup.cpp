#include "app/Startup.h"

#include <cxxabi.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/DisplayCheck.h"
#include "app/MemoryShortage.h"
#include "app/PlatformStartGuard.h"
#include "assessment/NumberSettings.h"
#include "forms/ErrorBox.h"
#include "forms/TApplication.h"
#include "runtime/EndingSignals.h"
#include "runtime/Exception.h"
#include "runtime/ExecutableName.h"
#include "runtime/Extended.h"
#include "runtime/StandardStreams.h"
#include "runtime/StartupShowCommand.h"

namespace app {

const char* const kDesktopFileName = BMI_DESKTOP_FILE_NAME;

namespace {

constexpr int kExitMainProgramError = 1;
constexpr int kExitInitialisationError = 217;

struct ErrorFacts {
  std::string class_name;
  std::string message;
  const void* address = nullptr;
};

std::string Demangled(const std::type_info* type) {
  if (type == nullptr) return "Exception";
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

// What the fatal boxes print of the error in flight.
ErrorFacts FactsOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const rt::Exception& e) {
    return {e.ClassName(), e.Message(), e.Address()};
  } catch (const std::exception& e) {
    return {Demangled(abi::__cxa_current_exception_type()), e.what(), nullptr};
  } catch (...) {
    return {Demangled(abi::__cxa_current_exception_type()), {}, nullptr};
  }
}

}  // namespace

int Start(int argc, char** argv, const Step& main_program, const Step& more_initialisation) {
  // Under an address-space limit, glibc's malloc arenas (64 MB of address space for each thread
  // that allocates, up to eight a core) would leave room for Qt's threads on one machine and not
  // on another; one arena for all makes what fits the same on any number of cores.
  if (rlimit limit{}; getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    mallopt(M_ARENA_MAX, 1);
  rt::OpenClosedStandardStreams();
  // Before anything of Qt: its constructors can wait for good (Qt's ibus plugin on a stopped
  // ibus), and a signal meanwhile must still end the process with 0.
  rt::InstallEndingSignals();
  std::string program_name = rt::FileNameOf(rt::ExecutablePath());
  // Qt reads options of its own from the command line (-platform, -stylesheet, -reverse,
  // -qwindowgeometry…). The program has no command line, so Qt is given its name alone and every
  // argument is ignored. The name is argv[0] (X11's WM_CLASS takes its instance name from it),
  // or the executable's own name when a launcher passed none.
  int qt_argc = 1;
  char* qt_argv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : program_name.data(), nullptr};
  // Too little memory for Qt's start makes it blame the platform plugin, or hang; then no
  // display is tried either.
  std::string problem = MemoryShortage();
  if (problem.empty()) problem = DisplayProblem();
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), problem.c_str());
    return kExitInitialisationError;
  }
  // The window's layout is fitted to the screen by the program itself; Qt's own scaling on
  // top would scale it twice.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);

  // From the start to the end: Qt waits for good on a thread of its own that did not start.
  ThreadStartWatch thread_watch(program_name, kExitInitialisationError);
  std::unique_ptr<forms::TApplication> application;
  try {
    rt::ResetFloatingPoint();
    rt::ReadStartupShowCommand();
    bmi::LoadNumberSettings();
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    {
      // A platform that Qt cannot load or start takes the path of a missing display.
      const PlatformStartGuard guard(program_name, kExitInitialisationError);
      application = std::make_unique<forms::TApplication>(qt_argc, qt_argv);
      guard.RequireScreen();
    }
    application->AddSettingsChangeHandler(bmi::LoadNumberSettings);
    // The services come once the window is up.
    QObject::connect(application.get(), &forms::TApplication::ServicesStarting,
                     [&thread_watch] { thread_watch.PassOn(); });
    if (more_initialisation) more_initialisation();
  } catch (...) {
    const ErrorFacts facts = FactsOf(std::current_exception());
    // What was set up goes first, then the box, with an application of its own if need be.
    application.reset();
    const QString text = forms::InitialisationErrorText(kExitInitialisationError,
                                                        rt::ModuleOf(facts.address).offset);
    if (qApp) {
      forms::ShowInitialisationErrorBox(text);
    } else {
      QApplication box_application(qt_argc, qt_argv);
      forms::ShowInitialisationErrorBox(text);
    }
    return kExitInitialisationError;
  }

  try {
    main_program();
  } catch (...) {
    const ErrorFacts facts = FactsOf(std::current_exception());
    const rt::ModuleAddress where = rt::ModuleOf(facts.address);
    forms::ShowMainProgramErrorBox(forms::MainProgramErrorText(facts.class_name, where.file_name,
                                                               where.offset, facts.message));
    return kExitMainProgramError;  // the application object destroys its forms, then itself
  }
  return 0;
}

}  // namespace app
