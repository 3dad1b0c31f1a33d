#!/usr/bin/python3
"""A stand-in for the freedesktop settings portal on the session bus, for the theme test: it owns
org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Settings for the appearance's
color-scheme (1 dark, 2 light, 0 no preference); SIGUSR1 makes it dark and SIGUSR2 light, each
announced with SettingChanged. With --read-only it has the old interface's Read alone, whose value
comes wrapped in one more variant; with --silent it takes each call and never answers, as a hung
portal does. It prints "ready" once it owns the name.

Usage: portal_settings_standin.py VALUE [--read-only | --silent]
"""

import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
APPEARANCE = "org.freedesktop.appearance"


class Settings(dbus.service.Object):
    def __init__(self, bus, value):
        super().__init__(bus, PATH)
        self.value = value

    def lookup(self, namespace, key):
        if (namespace, key) != (APPEARANCE, "color-scheme"):
            raise dbus.exceptions.DBusException(
                "Requested setting not found", name="org.freedesktop.portal.Error.NotFound")
        return dbus.UInt32(self.value)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        return dbus.UInt32(self.lookup(namespace, key), variant_level=2)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    def set(self, value):
        self.value = value
        self.SettingChanged(APPEARANCE, "color-scheme", dbus.UInt32(value))
        return True


class SettingsWithReadOne(Settings):
    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def ReadOne(self, namespace, key):
        return self.lookup(namespace, key)


class SilentSettings(Settings):
    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v",
                         async_callbacks=("answer", "fail"))
    def ReadOne(self, namespace, key, answer, fail):
        pass

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v",
                         async_callbacks=("answer", "fail"))
    def Read(self, namespace, key, answer, fail):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    options = sys.argv[2:]
    kind = (Settings if "--read-only" in options else
            SilentSettings if "--silent" in options else SettingsWithReadOne)
    settings = kind(bus, int(sys.argv[1]))
    name = dbus.service.BusName(NAME, bus)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, settings.set, 1)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, settings.set, 2)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop_quit)
    print("ready", flush=True)
    loop.run()
    del name


def loop_quit():
    loop.quit()
    return False


loop = GLib.MainLoop()

if __name__ == "__main__":
    main()
