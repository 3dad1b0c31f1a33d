#!/usr/bin/python3
"""A stand-in for GNOME's session manager on the session bus, for the session test: it owns
org.gnome.SessionManager, answers RegisterClient with a client object, and ends the session when
told by a signal: SIGUSR1 sends QueryEndSession, then EndSession once the client has answered
yes; SIGUSR2 sends Stop. Every call it gets is written as a line to standard output.

Usage: gnome_session_standin.py
"""

import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

MANAGER = "org.gnome.SessionManager"
CLIENT = "org.gnome.SessionManager.ClientPrivate"
CLIENT_PATH = "/org/gnome/SessionManager/Client1"


def say(*words):
    print(*words, flush=True)


class Client(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, CLIENT_PATH)
        self.answers = 0

    @dbus.service.method(CLIENT, in_signature="bs", out_signature="")
    def EndSessionResponse(self, is_ok, reason):
        self.answers += 1
        phase = "query" if self.answers == 1 else "end"
        say(f"{phase}-answer {bool(is_ok)} '{reason}'")
        if phase == "query" and is_ok:
            GLib.idle_add(lambda: self.EndSession(0) and False)

    @dbus.service.signal(CLIENT, signature="u")
    def QueryEndSession(self, flags):
        say("query-end-session sent")

    @dbus.service.signal(CLIENT, signature="u")
    def EndSession(self, flags):
        say("end-session sent")

    @dbus.service.signal(CLIENT, signature="")
    def Stop(self):
        say("stop sent")


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/gnome/SessionManager")
        self.client = Client(bus)

    @dbus.service.method(MANAGER, in_signature="ss", out_signature="o")
    def RegisterClient(self, app_id, startup_id):
        say(f"registered {app_id} '{startup_id}'")
        return dbus.ObjectPath(CLIENT_PATH)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    manager = Manager(bus)
    name = dbus.service.BusName(MANAGER, bus)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1,
                         lambda: manager.client.QueryEndSession(0) or True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2,
                         lambda: manager.client.Stop() or True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
    say("ready")
    loop = GLib.MainLoop()
    loop.run()
    del name
    return 0


if __name__ == "__main__":
    sys.exit(main())
