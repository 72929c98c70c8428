#!/usr/bin/env python3
"""Types preset names into the plug-in's save browser in Ardour's own GUI, as a musician does.

Runs inside an X server with a window manager (tests/daw/ardour-gui-typing.sh starts everything):
opens the plug-in's editor from the mixer, then for each run chooses FILE > "Save Preset As...",
clicks the "file:" box, types a name (at once, or a second after the click) and clicks SAVE. A run
passes when the preset file carries exactly the typed name. The X focus changes of the plug-in's
window and of Ardour's windows are recorded (xev), and a failed run prints the ones it saw.

Usage: ardour_gui_typing.py RUNS PRESET-FOLDER
Prints "PONDREL-DAW-PASS" as its last line when every run passed.
"""

import ctypes
import os
import re
import struct
import subprocess
import sys
import threading
import time

# Places in the plug-in's editor (its layout is fixed), from its top-left corner.
FILE_BUTTON = (34, 17)
SAVE_AS_ITEM = (40, 66)
NAME_BOX = (187, 319)
NAME_BOX_AREA = (70, 308, 234, 22)
SAVE_BUTTON = (245, 361)
SAVE_BUTTON_FACE = (233, 357, 24, 8)
CANCEL_BUTTON = (245, 411)
# Where the mixer shows the plug-in on the track's strip, on a 1280x1024 screen, and the title
# bar of Ardour's main window, beside the plug-in's window.
STRIP_PLUGIN = (342, 235)
MAIN_WINDOW_TITLE = (900, 8)

EDITOR_WINDOW = r"Pondrel TX5148 \(by"
TIMEOUT = 30.0


class Failure(Exception):
    pass


def xdotool(*arguments, check=True):
    result = subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=60)
    if check and result.returncode != 0:
        raise Failure(f"xdotool {' '.join(arguments)} failed: {result.stderr.strip()}")
    return result.stdout


def wait_for(condition, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"waited {timeout:.0f} s in vain for {what}")
        time.sleep(0.05)


def find_window(pattern):
    found = xdotool("search", "--onlyvisible", "--name", pattern, check=False).split()
    return int(found[0]) if found else None


def click(x, y, hold=0.1):
    """A click as a hand makes it: the button held a moment, then the pointer moves on a pixel."""
    xdotool("mousemove", str(x), str(y), "sleep", "0.05", "mousedown", "1", "sleep", str(hold),
            "mouseup", "1", "sleep", "0.05", "mousemove", str(x + 1), str(y), "sleep", "0.05",
            "mousemove", str(x), str(y))


def window_geometry(window):
    info = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
    values = {key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
              for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    return values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"]


def plugin_window(editor_window):
    """The plug-in's own X window inside Ardour's plug-in window: the one as tall as the editor."""
    tree = subprocess.run(["xwininfo", "-tree", "-id", str(editor_window)], capture_output=True, text=True).stdout
    for line in tree.splitlines():
        match = re.match(r"\s+(0x[0-9a-f]+) .*: \(.*\)\s+(\d+)x(\d+)\+", line)
        if match and int(match.group(3)) == 454:
            return int(match.group(1), 16)
    return None


def picture(window, area):
    """The pixels of a part of a window (an xwd dump of the window, cut to the area)."""
    data = subprocess.run(["xwd", "-id", str(window), "-silent"], capture_output=True, timeout=30).stdout
    header = struct.unpack(">25I", data[:100])
    header_size, bytes_per_line, colours = header[0], header[12], header[19]
    pixels = data[header_size + colours * 12:]
    x, y, width, height = area
    return b"".join(pixels[(y + row) * bytes_per_line + x * 4:(y + row) * bytes_per_line + (x + width) * 4]
                    for row in range(height))


class FocusLog:
    """xev's record of the focus changes of some windows, each under a name, in the order seen."""

    def __init__(self, windows):
        self.events = []
        self.start = time.monotonic()
        self.lock = threading.Lock()
        self.processes = []
        for window, name in windows:
            process = subprocess.Popen(["stdbuf", "-oL", "xev", "-id", str(window), "-event", "focus"],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            self.processes.append(process)
            threading.Thread(target=self.read, args=(process, name), daemon=True).start()

    def read(self, process, name):
        event = None
        for line in process.stdout:
            match = re.match(r"(Focus(?:In|Out)) event", line)
            if match:
                event = match.group(1)
            detail = re.search(r"mode (\w+), detail (\w+)", line)
            if detail and event:
                mode = "" if detail.group(1) == "NotifyNormal" else f" ({detail.group(1)})"
                self.add(f"{name} {event} {detail.group(2)}{mode}")
                event = None

    def add(self, text):
        with self.lock:
            self.events.append(f"{time.monotonic() - self.start:.3f} s {text}")

    def count(self):
        with self.lock:
            return len(self.events)

    def since(self, count):
        with self.lock:
            return self.events[count:]

    def stop(self):
        for process in self.processes:
            process.terminate()
            process.wait()


def keys_do_not_repeat():
    """A key held long on a loaded machine would repeat (Xvfb repeats as a keyboard does)."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    display = xlib.XOpenDisplay(None)
    xlib.XAutoRepeatOff(ctypes.c_void_p(display))
    xlib.XCloseDisplay(ctypes.c_void_p(display))


def open_editor():
    main = wait_for(lambda: find_window(r"^typing - Ardour$"), "Ardour's window with the session", 180)
    for attempt in range(6):
        # Alt+M shows the mixer, and a second one the editor again: only every third try asks
        # for it, the others give a slow machine more time to lay out the strip.
        if attempt % 3 == 0:
            xdotool("windowactivate", "--sync", str(main), check=False)
            xdotool("key", "alt+m")
        time.sleep(2)
        xdotool("mousemove", str(STRIP_PLUGIN[0]), str(STRIP_PLUGIN[1]), "click", "--repeat", "2", "--delay", "80", "1")
        try:
            return main, wait_for(lambda: find_window(EDITOR_WINDOW), "the plug-in's editor", 10)
        except Failure:
            continue
    subprocess.run(f"xwd -root -silent > '{os.environ['PONDREL_DAW_WORK']}/no-editor.xwd'", shell=True)
    raise Failure("the plug-in's editor did not open from the mixer")


def open_save_browser(plugin, origin):
    before = picture(plugin, NAME_BOX_AREA)
    for attempt in range(3):
        click(origin[0] + FILE_BUTTON[0], origin[1] + FILE_BUTTON[1], 0.2)
        try:
            wait_for(lambda: find_window("^menu$"), "the FILE menu", 10)
        except Failure:
            xdotool("key", "Escape", check=False)
            continue
        time.sleep(0.3)
        click(origin[0] + SAVE_AS_ITEM[0], origin[1] + SAVE_AS_ITEM[1], 0.2)
        try:
            wait_for(lambda: picture(plugin, NAME_BOX_AREA) != before, "the save browser", 10)
            return
        except Failure:
            xdotool("key", "Escape", check=False)
    raise Failure('FILE > "Save Preset As..." did not open the save browser')


def one_run(run, plugin, origin, folder, focus):
    name = f"Typed Name 5148 run {run}"
    pause = 0.0 if run % 2 else 1.0
    open_save_browser(plugin, origin)
    # A look at Ardour's main window before the click into the box: the focus is there.
    click(*MAIN_WINDOW_TITLE)
    save_off = picture(plugin, SAVE_BUTTON_FACE)
    count = focus.count()
    started = set(os.listdir(folder)) if os.path.isdir(folder) else set()

    focus.add("(the click into the box)")
    click(origin[0] + NAME_BOX[0], origin[1] + NAME_BOX[1])
    time.sleep(pause)
    focus.add("(typing starts)")
    # Ten keys a second, as a person types.
    xdotool("type", "--delay", "100", name)

    try:
        wait_for(lambda: picture(plugin, SAVE_BUTTON_FACE) != save_off, "SAVE to turn on (the box to hold text)", 10)
        click(origin[0] + SAVE_BUTTON[0], origin[1] + SAVE_BUTTON[1])
        target = os.path.join(folder, name + ".mtxp")
        wait_for(lambda: os.path.exists(target), f'"{name}.mtxp"')
    except Failure as failure:
        made = sorted(set(os.listdir(folder)) - started) if os.path.isdir(folder) else []
        subprocess.run(f"xwd -root -silent > '{os.environ['PONDREL_DAW_WORK']}/run-{run}.xwd'", shell=True)
        raise Failure(f"{failure}; typed \"{name}\" {'at once' if pause == 0 else 'a second after the click'}; "
                      f"new in the preset folder: {made}; X focus changes: {focus.since(count)}")
    return f"typed {'at once' if pause == 0 else 'a second later'}; X focus changes: {focus.since(count)}"


def main():
    runs = int(sys.argv[1])
    folder = sys.argv[2]
    failures = 0
    keys_do_not_repeat()
    main_window, editor = open_editor()
    plugin = wait_for(lambda: plugin_window(editor), "the plug-in's own window in the editor")
    x, y, _, _ = window_geometry(plugin)
    focus = FocusLog([(plugin, "plug-in"), (editor, "Ardour's plug-in window"), (main_window, "Ardour's main window")])
    try:
        for run in range(1, runs + 1):
            try:
                print(f"ok:   run {run}: {one_run(run, plugin, (x, y), folder, focus)}", flush=True)
            except Failure as failure:
                failures += 1
                print(f"FAIL: run {run}: {failure}", flush=True)
                # The save browser may still be open: its CANCEL.
                click(x + CANCEL_BUTTON[0], y + CANCEL_BUTTON[1])
    finally:
        focus.stop()
    print(f"{runs - failures} of {runs} runs typed the whole name")
    if failures == 0:
        print("PONDREL-DAW-PASS")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAIL: {failure}")
