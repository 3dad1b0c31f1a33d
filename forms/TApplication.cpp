#include "forms/TApplication.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QResource>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/ColorScheme.h"
#include "desktop/DesktopFormats.h"
#include "desktop/InputMethodSwitcher.h"
#include "desktop/SessionClient.h"
#include "forms/ApplicationTitle.h"
#include "forms/ErrorBox.h"
#include "forms/ErrorReport.h"
#include "forms/SchemePalette.h"
#include "forms/TEdit.h"
#include "runtime/EndingSignals.h"
#include "runtime/Exception.h"
#include "runtime/ExecutableName.h"
#include "runtime/Extended.h"
#include "runtime/StartupShowCommand.h"
#include "runtime/UserLocale.h"

namespace forms {

TApplication* Application = nullptr;

namespace {

// Every size in the resource folder MAINICON, smallest first: SIZE.argb holds SIZE × SIZE
// premultiplied ARGB32 pixels, stored uncompressed and read in place (decoding images at
// start-up would load every image format plugin first). Without any, the desktop's generic
// program icon. The order matters on X11: Qt stops adding sizes to _NET_WM_ICON at the first
// that exceeds the request size, and drops the rest.
QIcon LoadMainIcon() {
  QIcon icon;
  const QDir folder(QStringLiteral(":/MAINICON"));
  std::vector<int> sizes;
  for (const QString& name : folder.entryList({QStringLiteral("*.argb")}, QDir::Files)) {
    bool ok = false;
    const int size = name.section(u'.', 0, 0).toInt(&ok);
    if (ok && size > 0 && size <= 1024) sizes.push_back(size);
  }
  std::sort(sizes.begin(), sizes.end());
  for (const int size : sizes) {
    const QResource pixels(folder.filePath(QString::number(size) + QStringLiteral(".argb")));
    if (pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != qint64{size} * size * 4) {
      continue;
    }
    const QImage image(pixels.data(), size, size, QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
  return icon;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(ApplicationTitleFrom(rt::ExecutablePath())) {
  Application = this;
  // The name gives X11's WM_CLASS, by which desktops group windows into one taskbar entry. No
  // display name: Qt would append it to every window title.
  setApplicationName(title_);
  setWindowIcon(LoadMainIcon());
  // The main window ends the application; the last box closing must not.
  setQuitOnLastWindowClosed(false);
  // Qt's own texts, such as the box's button, in the desktop's language; the program's own
  // texts stay as they are.
  auto* translator = new QTranslator(this);
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(translator);
  else
    delete translator;
  SetErrorReporter([](std::exception_ptr error) {
    if (Application) Application->HandleException(error);
  });
  // The program installs them before Qt's constructors run; a signal that came meanwhile is
  // waiting in the descriptor and ends the loop as soon as it runs.
  if (rt::InstallEndingSignals()) {
    signal_notifier_ =
        new QSocketNotifier(rt::EndingSignalDescriptor(), QSocketNotifier::Read, this);
    connect(signal_notifier_, &QSocketNotifier::activated, this, &TApplication::OnSignal);
  }

  // Whether a box lands its composition itself when the focus leaves depends on how Qt types,
  // not on a service, so it holds from the first box on.
  TEdit::SetCommitsComposition(!desktop::InputMethodSwitcher::ComposesThroughCompositor(
      platformName(), desktop::InputMethodSwitcher::QtInputModule()));
  platform_palette_ = palette();
  // On the application object the filter sees every object's events: the main window's close,
  // and every window shown, the boxes too, to be marked light or dark.
  installEventFilter(this);
}

TApplication::~TApplication() {
  DestroyForms();
  TEdit::SetFocusHook({});
  delete input_methods_;
  if (signal_notifier_) {
    delete signal_notifier_;
    rt::RemoveEndingSignals();
  }
  SetErrorReporter(nullptr);
  Application = nullptr;
}

void TApplication::StartServices() {
  if (services_started_) return;
  services_started_ = true;
  emit ServicesStarting();
  // The input method on at start is read now; the edit boxes' focus changes switch through it.
  input_methods_ =
      new desktop::InputMethodSwitcher(desktop::InputMethodSwitcher::DesktopFramework());
  TEdit::SetFocusHook([switcher = input_methods_](const EditFocusChange& change) {
    if (change.gained)
      switcher->FocusGained(change.ime_name);
    else if (!change.leaves_application)
      switcher->FocusLost(change.ime_name);
  });
  // A box that gained the focus before the hook was there gains it for the switcher now.
  if (const auto* edit = qobject_cast<const TEdit*>(focusWidget()); edit && edit->hasFocus())
    input_methods_->FocusGained(edit->ImeName());
  connect(this, &QGuiApplication::applicationStateChanged, input_methods_,
          [switcher = input_methods_](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) switcher->ApplicationLeft();
          });
  formats_ = new desktop::DesktopFormats(this);
  connect(formats_, &desktop::DesktopFormats::Changed, this, &TApplication::SettingsChanged);
  const QString app_id = desktopFileName().isEmpty() ? title_ : desktopFileName();
  auto* session = new desktop::SessionClient(app_id, this);
  connect(session, &desktop::SessionClient::Ended, this, &TApplication::Terminate);
  color_scheme_ = new desktop::ColorScheme(this);
  connect(color_scheme_, &desktop::ColorScheme::Changed, this, &TApplication::ApplyColorScheme);
  ApplyColorScheme();
}

void TApplication::PostServices() {
  if (services_started_ || services_posted_) return;
  services_posted_ = true;
  // The loop's first idle moment: Qt's window system sends the frame out as the loop is about to
  // wait (connected before this), and a zero-time timer from there runs at once after it.
  connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
      [this] { QTimer::singleShot(0, this, &TApplication::StartServices); },
      Qt::SingleShotConnection);
}

void TApplication::Initialize() {
  if (OnInitialize) OnInitialize();
}

void TApplication::AddForm(QWidget* form) {
  forms_.push_back(form);
  if (!main_form_) main_form_ = form;
  // What a taskbar shows for a minimised window; the title bar keeps the form's own caption.
  form->setWindowIconText(title_);
}

namespace {

// A window the window manager frames: no pop-up, tooltip or menu.
bool IsFramedWindow(const QWidget* widget) {
  return widget->isWindow() &&
         (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

}  // namespace

void TApplication::ApplyColorScheme() {
  if (!color_scheme_) return;
  const QPalette scheme =
      SchemePalette(color_scheme_->Current(), color_scheme_->DesktopPalette(platform_palette_),
                    platform_palette_);
  // A palette left as it is stays the platform's, and the light look stays as it was.
  if (scheme != palette()) setPalette(scheme);
  const bool dark = IsDarkPalette(palette());
  for (QWidget* window : topLevelWidgets())
    if (window->isVisible() && IsFramedWindow(window)) desktop::MarkThemeVariant(window, dark);
}

void TApplication::DestroyForms() {
  main_form_ = nullptr;
  while (!forms_.empty()) {
    const QPointer<QWidget> form = forms_.back();
    forms_.pop_back();
    delete form.data();
  }
}

void TApplication::ShowMainForm() {
  QWidget* form = main_form_;
  switch (rt::StartupShowCommand()) {
    case rt::kShowMaximized:
      form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
      break;
    case rt::kShowMinNoActive:
      form->setWindowState(form->windowState() | Qt::WindowMinimized);
      break;
    default:
      break;
  }
  // Minimised, the window is mapped iconic: its taskbar entry is the application's, and the
  // first restore shows it in its normal state.
  if (form->windowState() & Qt::WindowMinimized)
    form->showMinimized();
  else
    form->show();
}

int TApplication::Run() {
  if (!main_form_) return 0;
  ShowMainForm();
  if (terminated_) return 0;
  // The first expose (eventFilter) posts the services; a window that is never exposed must not
  // keep them away.
  constexpr int kServicesAtLatestMs = 1000;
  QTimer::singleShot(kServicesAtLatestMs, this, &TApplication::StartServices);
  const int code = exec();
  // However the loop ended, ibus's engine, every program's, is the user's again before we go.
  if (input_methods_) input_methods_->ApplicationEnded();
  return code;
}

void TApplication::Terminate() {
  terminated_ = true;
  // exit, not quit: quit could be refused by a window; exit also ends the loop of a box that is
  // up, so the application ends without a question.
  exit(0);
}

void TApplication::HandleException(std::exception_ptr error) {
  rt::ResetFloatingPoint();
  // A widget holding the mouse would keep it through the box.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const rt::EAbort&) {
    return;
  } catch (const rt::Exception& e) {
    text = ErrorBoxText(e.Message());
  } catch (const std::exception& e) {
    text = ErrorBoxText(e.what());
  } catch (...) {
    text = ErrorBoxText("Unknown error");
  }
  ShowErrorBox(title_, text);
}

void TApplication::AddSettingsChangeHandler(std::function<void()> handler) {
  settings_change_handlers_.push_back(std::move(handler));
}

void TApplication::SettingsChanged() {
  StartServices();
  rt::UseNumericLocale(formats_->DefaultNumericLocale());
  for (const auto& handler : settings_change_handlers_) Guarded(handler);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportError(std::current_exception());
    return false;
  }
}

bool TApplication::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::LocaleChange:
      // What Qt delivers when the platform reports a change of the regional settings.
      SettingsChanged();
      break;
    case QEvent::Quit:
      // The session manager's "die", or a quit request: end without asking any window.
      Terminate();
      return true;
    default:
      break;
  }
  return QApplication::event(event);
}

namespace {

// What the user does that a handler may answer: it must find the services up.
bool IsUserAction(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends it to every window after the desktop's theme (and with it its font) changed.
  if (event->type() == QEvent::ThemeChange && watched->isWindowType()) FollowDesktopFont();
  if (!services_started_) {
    if (IsUserAction(event->type())) {
      StartServices();
    } else if (event->type() == QEvent::Expose && main_form_ &&
               watched == main_form_->windowHandle() && main_form_->windowHandle()->isExposed()) {
      // The frame is drawn while the expose is handled; the services come after it has gone out.
      PostServices();
    }
  }
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (IsFramedWindow(widget)) desktop::MarkThemeVariant(widget, IsDarkPalette(palette()));
  }
  if (watched == main_form_ && event->type() == QEvent::Close) {
    // The form decides whether it closes; once it has gone away, the application ends.
    QMetaObject::invokeMethod(
        this,
        [this, form = QPointer<QWidget>(main_form_)] {
          // Gone (deleted on close) or hidden: either way it has closed.
          if (!form || !form->isVisible()) Terminate();
        },
        Qt::QueuedConnection);
  }
  return QApplication::eventFilter(watched, event);
}

void TApplication::FollowDesktopFont() {
  const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (desktop != font()) setFont(desktop);
}

void TApplication::OnSignal() {
  rt::TakeEndingSignals();  // taken: the shutdown goes its normal way
  Terminate();
}

}  // namespace forms
