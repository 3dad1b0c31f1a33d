// The application object: one per process, over QApplication. It carries the application
// title and icon, owns the forms created through it (the first is the main window), runs the
// event loop until the main window closes or the session ends, shows every error that leaves a
// handler in the error box, and runs the settings-change handlers when the desktop's number
// format changes.
#pragma once

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <new>
#include <vector>

class QSocketNotifier;

namespace desktop {
class ColorScheme;
class DesktopFormats;
class InputMethodSwitcher;
}  // namespace desktop

namespace forms {

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // Takes the title from the executable's path and the icon from the resource MAINICON; loads
  // Qt's translations for the user's language, installs the error report and makes SIGTERM,
  // SIGHUP and SIGINT end the loop. Should the loop not take an ending signal within two seconds
  // (stuck where Qt waits on a thread that never started), the process ends with 0 all the same
  // (rt::InstallEndingSignals, unless installed already; the destructor removes them). A signal
  // that came before the loop runs ends it as soon as it does. The desktop's services wait for
  // StartServices.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  const QString& Title() const { return title_; }

  // Runs the start-up hook, if one is set; the program sets none.
  void Initialize();
  std::function<void()> OnInitialize;

  // Creates a form of class T (constructed with no parent widget) owned by the application.
  // The first form created becomes the main window. ref holds the form from before its
  // constructor runs; should the constructor fail, ref is emptied and the error goes on.
  template <class T>
  void CreateForm(T*& ref);

  QWidget* MainForm() const { return main_form_.data(); }

  // Shows the main window as the start-up show command says and runs the event loop until the
  // application is terminated. Returns the exit code, 0. The services start once the window's
  // first frame is drawn and sent (StartServices, at the loop's first idle moment after the
  // first expose), at the latest a second after the loop began (a window never exposed:
  // minimised, or on a hidden workspace).
  int Run();

  // The desktop's services, once (later calls do nothing): watches the desktop's number format,
  // takes part in the session (desktop::SessionClient: never restarted; GNOME's end of the
  // session ends the loop), reads the input method on at start for the edit boxes, whose focus
  // hook it sets to switch through desktop::InputMethodSwitcher (a box that has the focus already
  // counts as gaining it now), and follows the desktop's light or dark colour scheme
  // (desktop::ColorScheme) in the application's palette, marking each window to match for the
  // window manager. None of them waits for its service. What needs them comes first: a key or
  // mouse press, or a settings change, before they are up starts them before it is handled, so
  // the press runs with everything in place.
  void StartServices();
  bool ServicesStarted() const { return services_started_; }

 signals:
  // StartServices is about to start them: the main window's start is over.
  void ServicesStarting();

 public:
  // Ends the loop after the current event, without a question: the main window's close, the
  // end of the session, SIGTERM, SIGHUP, SIGINT.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Destroys every form in the reverse of their creation, so the main window goes last. The
  // references CreateForm filled are left as they are: they may have gone before the forms.
  void DestroyForms();

  // The error report: shows error in the error box, under the title, unless it is an EAbort.
  // Resets the floating-point environment first.
  void HandleException(std::exception_ptr error);

  // What a change of the system's settings runs: Qt's locale-change event, or a change of the
  // desktop's number format (desktop::DesktopFormats). From then on rt::UserDecimalSeparator reads
  // the user's default numeric locale, what the next log-in would give, instead of the
  // process's own; then every handler added here runs, in order. The program adds the
  // re-reading of its number settings.
  void AddSettingsChangeHandler(std::function<void()> handler);
  void SettingsChanged();

  // A backstop only: handlers run inside forms::Guarded, and nothing should reach this.
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddForm(QWidget* form);
  // The palette for the desktop's colour scheme now (SchemePalette), and the windows marked
  // light or dark to match.
  void ApplyColorScheme();
  void ShowMainForm();
  void OnSignal();
  // The application's font is the desktop's again after a change of the desktop's theme. Qt
  // stops following the desktop once the application's font has been set at all, as it is while
  // a form's controls are made (their font is the form's), and the error box would keep the font
  // of the start.
  void FollowDesktopFont();
  // StartServices from the loop, at its first idle moment from now.
  void PostServices();

  QString title_;
  QPointer<QWidget> main_form_;  // guarded: a form may delete itself on close
  std::vector<QPointer<QWidget>> forms_;
  bool terminated_ = false;
  bool services_started_ = false;
  bool services_posted_ = false;
  std::vector<std::function<void()>> settings_change_handlers_;
  QSocketNotifier* signal_notifier_ = nullptr;
  desktop::DesktopFormats* formats_ = nullptr;
  desktop::ColorScheme* color_scheme_ = nullptr;
  QPalette platform_palette_;  // the platform theme's, as at start
  desktop::InputMethodSwitcher* input_methods_ = nullptr;
};

// The one application object, from its construction to its destruction.
extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& ref) {
  // The reference is set before the constructor runs, so that code in the constructor already
  // finds the form through it.
  void* memory = ::operator new(sizeof(T));
  ref = static_cast<T*>(memory);
  T* form = nullptr;
  try {
    form = new (memory) T(nullptr);
  } catch (...) {
    ref = nullptr;
    ::operator delete(memory);
    throw;
  }
  AddForm(form);
}

}  // namespace forms
