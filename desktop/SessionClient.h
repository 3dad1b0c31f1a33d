// The program's part in the desktop's session. It keeps nothing between runs, so it asks every
// session manager never to start it again and saves nothing. The X11 session manager (XSMP,
// through Qt) ends it with a Quit event; GNOME's session manager, which also serves Wayland
// sessions where Qt has no session management, is answered here over D-Bus.
#pragma once

#include <QObject>
#include <QString>

class QSessionManager;

namespace desktop {

class SessionClient : public QObject {
  Q_OBJECT

 public:
  // Answers every XSMP save request with the restart hint "never", and registers with
  // org.gnome.SessionManager on the session bus under app_id (the desktop file's name) and the
  // start-up id in DESKTOP_AUTOSTART_ID. Every D-Bus call is asynchronous; without a session bus
  // or a GNOME session manager nothing happens and nothing is printed.
  explicit SessionClient(const QString& app_id, QObject* parent = nullptr);

 signals:
  // GNOME's session ends (EndSession, once answered, or Stop): the application ends at once.
  void Ended();

 private slots:
  void OnQueryEndSession(uint flags);
  void OnEndSession(uint flags);
  void OnStop();

 private:
  static void NeverRestart(QSessionManager& manager);
  void Register(const QString& app_id);
  void OnRegistered(const QString& manager, const QString& client_path);
  // EndSessionResponse(true, ""), the yes to QueryEndSession and EndSession; `then`, if not
  // null, runs once the manager has the answer, or could not be reached within a second.
  void AnswerYes(void (SessionClient::*then)());
  void End();

  QString manager_;      // the manager's unique bus name
  QString client_path_;  // the client object it made for us
  bool ended_ = false;
};

}  // namespace desktop
