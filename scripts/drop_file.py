#!/usr/bin/env python3
"""Drops a file onto an X11 window as a file manager does, through the XDND
protocol (enter, position, drop, the file's URI handed over as the
selection), so that the program takes it as a dropped file. Needs no
window manager. Ends with status 0 once the window said it finished.
Usage: drop_file.py WINDOW_ID PATH   (window decimal or 0x hex, as xdotool prints)"""
import ctypes
import os
import sys
import time
import urllib.parse

ClientMessage, SelectionRequest, SelectionNotify = 33, 30, 31
PropModeReplace = 0


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XSelectionRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class XSelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent),
                ("xselectionrequest", XSelectionRequestEvent), ("xselection", XSelectionEvent),
                ("pad", ctypes.c_long * 24)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    target = int(sys.argv[1], 0)
    uri = ("file://" + urllib.parse.quote(os.path.abspath(sys.argv[2])) + "\r\n").encode()
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 4 + \
        [ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(None)
    if not dpy:
        sys.exit("cannot open the display")
    atom = lambda name: x11.XInternAtom(dpy, name.encode(), 0)
    selection, uri_list, copy = atom("XdndSelection"), atom("text/uri-list"), atom("XdndActionCopy")
    source = x11.XCreateSimpleWindow(dpy, x11.XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0)
    x11.XSetSelectionOwner(dpy, selection, source, 0)

    def send(name, *data):
        ev = XEvent()
        ev.xclient.type = ClientMessage
        ev.xclient.window = target
        ev.xclient.message_type = atom(name)
        ev.xclient.format = 32
        for i, d in enumerate((source,) + data):
            ev.xclient.data[i] = d
        x11.XSendEvent(dpy, target, 0, 0, ctypes.byref(ev))
        x11.XFlush(dpy)

    def wait_for(message, seconds=10.0):
        """serves selection requests until the message comes; whether it came"""
        end = time.monotonic() + seconds
        ev = XEvent()
        while time.monotonic() < end:
            if not x11.XPending(dpy):
                time.sleep(0.01)
                continue
            x11.XNextEvent(dpy, ctypes.byref(ev))
            if ev.type == SelectionRequest:
                req = ev.xselectionrequest
                reply = XEvent()
                reply.xselection.type = SelectionNotify
                reply.xselection.requestor = req.requestor
                reply.xselection.selection = req.selection
                reply.xselection.target = req.target
                reply.xselection.time = req.time
                reply.xselection.property = 0
                if req.target == uri_list:
                    x11.XChangeProperty(dpy, req.requestor, req.property, uri_list, 8, PropModeReplace, uri, len(uri))
                    reply.xselection.property = req.property
                x11.XSendEvent(dpy, req.requestor, 0, 0, ctypes.byref(reply))
                x11.XFlush(dpy)
            elif ev.type == ClientMessage and ev.xclient.message_type == atom(message):
                return True
        return False

    send("XdndEnter", 5 << 24, uri_list, 0, 0)
    send("XdndPosition", 0, (100 << 16) | 100, 0, copy)
    if not wait_for("XdndStatus"):
        sys.exit("the window did not answer the drag")
    send("XdndDrop", 0, 0)
    finished = wait_for("XdndFinished")
    x11.XDestroyWindow(dpy, source)
    x11.XCloseDisplay(dpy)
    if not finished:
        sys.exit("the window did not finish the drop")


if __name__ == "__main__":
    main()
