"""A stand-in for the desktop portal's Settings interface on the session bus, as GNOME's
xdg-desktop-portal 1.16 answers it: Read wraps each value twice, v(v(value)), ReadAll once,
and SettingChanged carries the new value once wrapped.

Usage: fake_portal.py NAMESPACE/KEY=TYPE:VALUE ...
  (org.freedesktop.appearance/color-scheme=u:1). The method
  org.dentaku.FakePortal.Set(s namespace, s key, v value) changes a value and emits
  SettingChanged, as the desktop does when the user flips a switch."""
import sys

from gi.repository import Gio, GLib

XML = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{sa{sv}}" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.dentaku.FakePortal">
    <method name="Set">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="in"/>
    </method>
  </interface>
</node>
"""
PATH = "/org/freedesktop/portal/desktop"
settings = {}
for setting in sys.argv[1:]:
    name, typed = setting.split("=", 1)
    namespace, key = name.rsplit("/", 1)
    kind, text = typed.split(":", 1)
    settings.setdefault(namespace, {})[key] = GLib.Variant.parse(GLib.VariantType(kind), text)


def call(connection, sender, path, interface, method, args, invocation):
    if method == "Read":
        namespace, key = args.unpack()
        value = settings.get(namespace, {}).get(key)
        if value is None:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                         "Requested setting not found")
            return
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))
    elif method == "ReadAll":
        invocation.return_value(GLib.Variant("(a{sa{sv}})", (settings,)))
    elif method == "Set":
        namespace, key = args.get_child_value(0).unpack(), args.get_child_value(1).unpack()
        value = args.get_child_value(2).get_variant()
        settings.setdefault(namespace, {})[key] = value
        invocation.return_value(None)
        connection.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                               GLib.Variant("(ssv)", (namespace, key, value)))


def get_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 1)


def acquired(connection, name):
    print("ready", flush=True)


def bus_ready(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(XML)
    for interface in node.interfaces:
        connection.register_object(PATH, interface, call, get_property, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, bus_ready, acquired, lambda *a: sys.exit(1))
GLib.MainLoop().run()
