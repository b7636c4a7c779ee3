#!/usr/bin/env python3
"""End-to-end cases of the real program under a virtual X server, with scripted MIDI and no sound card.

usage: wizard_e2e.py <program> <report oracle> <case> [picture folder]
The close case also needs KEL_SEND_CLOSE: the small X client that asks a window to close. With KEL_E2E_SHOTS
naming a folder, the device cases also keep PNG pictures of the device page there.

Each case runs inside its own X server (CTest starts it through xvfb-run -a). It drives the window with
xdotool, reads the clipboard with xclip and the screen with xwd, and waits for every condition with a
deadline, never for a fixed time.
"""

import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

PROGRAM, ORACLE, CASE = sys.argv[1], sys.argv[2], sys.argv[3]
SEND_CLOSE = os.environ.get("KEL_SEND_CLOSE", "")
SHOTS = os.environ.get("KEL_E2E_SHOTS", "")
# An outer bound that only a broken program reaches, also on a machine whose every core is busy.
DEADLINE = 60.0

# Theme and widget colours the screen checks look for (0xRRGGBB).
GROUND = 0x1B1E24
PANEL = 0x23262E
ACCENT = 0x79C7A3
RAISED = 0x2C3A33
BRIGHT = 0x7DFFA8
WELL = 0x0C1210
GONE_GREY = 0x8E8B83
HINT = 0x1C2622

# Centres of the wizard's controls at scale 1, in window pixels.
NAME_FIELD = (665, 150)
NAME_FIELD_RECT = (446, 132, 438, 36)
CONSENT = (27, 597)
START = (784, 596)
BACK = (91, 556)
SKIP = (574, 556)
NEXT = (784, 556)
READABLE = (91, 124)
JSON = (241, 124)
MAIL = (151, 546)
SAVE = (386, 546)
COPY = (576, 546)
SEND_BACK = (809, 546)
SECOND_ROW = (36, 177)
# The device list at scale 1, its rows 30 high, and the hint band over its foot.
LIST = (16, 132, 410, 150)
HINT_BAND = (216, 132 + 150 - 13)
HINT_BAND_END = (415, 132 + 150 - 22)


def row_point(i, scroll=0):
    return (216, LIST[1] + 30 * i + 15 - scroll)


class Failure(Exception):
    pass


def wait_for(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def display_answers():
    return run(["xdotool", "getdisplaygeometry"]).returncode == 0


def display_state():
    """What the X server says, for a failure that may lie with the server rather than the program."""
    probe = run(["xdotool", "getdisplaygeometry"])
    answer = probe.stdout.strip() if probe.returncode == 0 else "no answer: " + probe.stderr.strip()
    return "DISPLAY=%s, %s" % (os.environ.get("DISPLAY", ""), answer)


class Xwd:
    """A window's pixels from an xwd dump (ZPixmap, 24 or 32 bits per pixel)."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size, width, height = fields[0], fields[4], fields[5]
        self.byte_order, bits_per_pixel, self.line = fields[7], fields[11], fields[12]
        ncolors = fields[19]
        if bits_per_pixel not in (24, 32):
            raise Failure("unexpected xwd pixel size %d" % bits_per_pixel)
        self.step = bits_per_pixel // 8
        self.width, self.height = width, height
        self.pixels = data[header_size + ncolors * 12:]

    def at(self, x, y):
        offset = y * self.line + x * self.step
        raw = self.pixels[offset:offset + self.step] + b"\0" * (4 - self.step)
        value = struct.unpack("<I" if self.byte_order == 0 else ">I", raw)[0]
        if self.byte_order != 0 and self.step == 3:
            value >>= 8
        return value & 0xFFFFFF

    def png(self, path):
        rows = []
        for y in range(self.height):
            row = bytearray(b"\0")
            for x in range(self.width):
                v = self.at(x, y)
                row += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))
            rows.append(bytes(row))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 6)))
            f.write(chunk(b"IEND", b""))


class Wizard:
    """The program with a MIDI script, a packet FIFO and a save folder of its own."""

    def __init__(self, sources, args=(), language="en", scale=1.0):
        self.folder = tempfile.mkdtemp(prefix="kel-e2e-")
        self.out = os.path.join(self.folder, "out")
        os.mkdir(self.out)
        self.fifo = os.path.join(self.folder, "packets.fifo")
        os.mkfifo(self.fifo)
        with open(os.path.join(self.folder, "script"), "w") as f:
            for line in sources:
                f.write("source " + line + "\n")
            f.write("packets packets.fifo\n")
        self.scale = scale
        env = dict(os.environ)
        env.update(KEL_MIDI_SCRIPT=os.path.join(self.folder, "script"), KEL_SPENDE_OUT=self.out,
                   KEL_LANGUAGE=language, HOME=self.folder, XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                   KEL_NO_MIGRATION="1", KEL_REDUCE_MOTION="1")
        env.pop("KEL_PSEUDO", None)
        if language == "pseudo":
            env["KEL_LANGUAGE"] = "en"
            env["KEL_PSEUDO"] = "1"
        self.process = subprocess.Popen([PROGRAM, "--scale", str(scale)] + list(args), env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.window = wait_for("the window", self.find_window)
        # The FIFO is opened for writing once; the program holds the reading end.
        self.packets = open(self.fifo, "w")
        wait_for("the first frame", lambda: self.screen().at(5, 5) != 0)

    def find_window(self):
        if self.process.poll() is not None:
            raise Failure("the program ended early: %s(X server: %s)" % (self.process.stderr.read(), display_state()))
        # The title follows the interface language; the process id does not.
        found = run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)]).stdout.split()
        return found[0] if found else None

    def send(self, *lines):
        for line in lines:
            self.packets.write(line + "\n")
        self.packets.flush()

    def send_until(self, what, line, condition):
        """Sends a packet line again and again until it shows, for a source that is opened again by itself."""
        end = time.monotonic() + DEADLINE
        while not condition():
            if time.monotonic() > end:
                raise Failure("timed out waiting for " + what)
            self.send(line)
            time.sleep(0.2)

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.screen().png(os.path.join(SHOTS, name))

    def chosen_row(self, rows, scroll=0):
        """The index of the highlighted row among the first rows, or None."""
        shot = self.screen()
        points = [[round(c * self.scale) for c in row_point(i, scroll)] for i in range(rows)]
        found = [i for i in range(rows) if shot.at(*points[i]) == RAISED]
        return found[0] if len(found) == 1 else None

    def row_has_ink(self, i, colour):
        shot = self.screen()
        top = LIST[1] + 30 * i
        return any(shot.at(x, y) == colour for y in range(top + 8, top + 24) for x in range(32, 200))

    def click(self, point):
        x, y = (round(c * self.scale) for c in point)
        run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"])

    def key(self, *names):
        run(["xdotool", "key", "--window", self.window] + list(names))

    def hold(self, name, seconds=1.5):
        """Holds a key down, so that the server repeats it, then lets go. The events go to the window with the
        keyboard (the pointer rests on it after a click): keys sent to a window directly are never repeated."""
        run(["xdotool", "keydown", name])
        time.sleep(seconds)
        run(["xdotool", "keyup", name])

    def screen(self):
        # A window that is not mapped yet cannot be dumped.
        dump = wait_for("a picture of the window", lambda: subprocess.run(
            ["xwd", "-silent", "-id", self.window], capture_output=True).stdout)
        return Xwd(dump)

    def pixel(self, point):
        x, y = (round(c * self.scale) for c in point)
        return self.screen().at(x, y)

    def chips(self):
        """How many chip cards the capture page shows."""
        shot = self.screen()
        count = 0
        for i in range(28):
            x, y = 16 + (i % 7) * 112 + 8, 242 + (i // 7) * 54 + 10
            if shot.at(round(x * self.scale), round(y * self.scale)) in (PANEL, ACCENT):
                count += 1
        return count

    def region(self, rect):
        shot = self.screen()
        x, y, w, h = (round(c * self.scale) for c in rect)
        return bytes(b for row in range(y, y + h) for b in shot.pixels[row * shot.line + x * shot.step:
                                                                        row * shot.line + (x + w) * shot.step])

    def next_step(self):
        """Next step (or Finish), waiting until it took effect. Two quick clicks on one spot are a double click,
        whose second press does not fire a button, so the spot alternates."""
        title = (16, 106, 868, 26)
        before = self.region(title)
        self.turn = not getattr(self, "turn", False)
        self.click((NEXT[0] + (20 if self.turn else 0), NEXT[1]))
        wait_for("the next step", lambda: self.region(title) != before)

    def wait_chips(self, n):
        wait_for("%d chips" % n, lambda: self.chips() == n)

    def on_capture_page(self):
        # The bright bar of "Next step" exists only there.
        return self.pixel((784, 573)) == BRIGHT

    def on_send_page(self):
        return self.pixel((30, 300)) == WELL

    def start_capture(self):
        self.click(CONSENT)
        wait_for("the Start button to be enabled", lambda: self.pixel((700, 613)) == BRIGHT)
        self.click(START)
        wait_for("the capture page", self.on_capture_page)

    def saved(self):
        names = sorted(os.listdir(self.out))
        return names if len(names) == 2 else None

    def close(self):
        self.packets.close()
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(DEADLINE)
        shutil.rmtree(self.folder, ignore_errors=True)


def oracle(moves):
    with tempfile.TemporaryDirectory(prefix="kel-oracle-") as folder:
        with open(os.path.join(folder, "moves"), "w") as f:
            f.write("\n".join(moves) + "\n")
        text, data = os.path.join(folder, "r.txt"), os.path.join(folder, "r.json")
        subprocess.run([ORACLE, os.path.join(folder, "moves"), text, data], check=True)
        with open(text, "rb") as t, open(data, "rb") as j:
            return t.read(), j.read()


def check(condition, message):
    if not condition:
        raise Failure(message)


def date_aside(report, date):
    return report.replace(date.encode(), b"DATE")


def clipboard():
    return run(["xclip", "-o", "-selection", "clipboard"]).stdout


# The controls moved in the capture case: knobs with an endless encoder, faders, note pads, a pitch wheel
# with the modulation wheel. Each entry: what the test sends, and how many chips the step then shows.
KNOBS = ["b0 4a 00", "b0 4a 40", "b0 4b 10", "b0 4c 7f", "b0 14 01", "b0 14 01", "b0 14 7f", "b0 14 01"]
FADERS = ["b0 07 00", "b0 07 40", "b0 07 7f", "b1 07 20"]
PADS = ["99 24 64", "89 24 00", "99 25 50", "99 26 7f", "99 26 00"]
WHEELS = ["e0 00 40", "e0 7f 7f", "e0 00 00", "b0 01 30"]


def capture_case():
    w = Wizard(["hardware Kelvara K61: Port 1"])
    try:
        title = run(["xdotool", "getwindowname", w.window]).stdout
        check(title == "Kelvara Controller Donation\n", "window title %r" % title)
        w.start_capture()
        moves = ["device Kelvara K61"]
        for packets, chips, move in ((KNOBS, 4, "next"), (FADERS, 2, "next"), (PADS, 3, "next"),
                                     ([], 0, "skip"), (WHEELS, 2, "next")):
            w.send(*packets)
            moves += packets
            w.wait_chips(chips)
            if packets is WHEELS:
                shot = w.screen()
                check(shot.at(16 + 112 + 8, 242 + 10) == ACCENT, "the newest chip is highlighted")
                check(shot.at(16 + 8, 242 + 10) == PANEL, "older chips are not")
            if move == "skip":
                w.click(SKIP)
                wait_for("the next step", lambda: w.chips() == 0)
            else:
                w.next_step()
            moves.append(move)
        wait_for("the send page", w.on_send_page)
        w.click(JSON)
        w.click(READABLE)
        w.click(SAVE)
        names = wait_for("both saved files", w.saved)
        expected_text, expected_json = oracle(moves)
        date = names[0][len("kel-controller-spende-Kelvara_K61-"):-len(".json")]
        check(names == ["kel-controller-spende-Kelvara_K61-%s.json" % date,
                        "kel-controller-spende-Kelvara_K61-%s.txt" % date], "file names: %r" % names)
        with open(os.path.join(w.out, names[0]), "rb") as f:
            check(date_aside(f.read(), date) == expected_json, "the saved JSON report")
        with open(os.path.join(w.out, names[1]), "rb") as f:
            check(date_aside(f.read(), date) == expected_text, "the saved readable report")
        w.click(COPY)
        wait_for("the readable report on the clipboard",
                 lambda: date_aside(clipboard().encode(), date) == expected_text)
    finally:
        w.close()


def keyboard_case():
    """Space and Return after Start change nothing; a held key types on in a text field but presses a button
    once: a held Space on "Skip this step" skips one step, not every step up to the send page."""
    w = Wizard(["hardware Kelvara K61: Port 1"])
    try:
        # The letters a held key types in the name field show in the report: they prove the server repeats.
        w.click(NAME_FIELD)
        w.hold("x")
        w.click(CONSENT)
        wait_for("the Start button to be enabled", lambda: w.pixel((700, 613)) == BRIGHT)
        w.key("Tab")
        w.key("Return")
        wait_for("the capture page", w.on_capture_page)
        w.send("b0 10 01")
        w.wait_chips(1)
        w.key("space")
        w.key("Return")
        w.send("b0 11 01")
        w.wait_chips(2)
        check(w.on_capture_page(), "still on the capture page")

        title = (16, 106, 868, 26)
        before = w.region(title)
        w.click(SKIP)
        wait_for("the faders step", lambda: w.region(title) != before)
        before = w.region(title)
        w.hold("space")
        wait_for("the pads step", lambda: w.region(title) != before)
        # A pad's chip shows only on the pads step, and only once the held key's events are behind the program.
        w.send("99 24 64")
        w.wait_chips(1)
        for _ in range(3):
            w.next_step()
        wait_for("the send page", w.on_send_page)
        w.click(COPY)
        report = wait_for("the report on the clipboard", clipboard)
        device = re.search(r"^Device: (.*)$", report, re.M)
        check(device is not None and re.fullmatch(r"Kelvara K61x{2,}", device.group(1)),
              "the held letter was repeated into the name: %r" % report[:200])
        expected_text, _ = oracle(["device " + device.group(1), "b0 10 01", "b0 11 01", "skip", "skip",
                                   "99 24 64", "next", "next", "next"])
        report = re.sub(r"^Date: .*$", "Date: DATE", report, count=1, flags=re.M)
        check(report.encode() == expected_text, "one step skipped per keystroke: %r" % report)
    finally:
        w.close()


def hot_plug_case():
    w = Wizard(["virtual Midi Through: Port 0", "hardware unplugged Kelvara Pads: Port 1"])
    try:
        row0 = (16 + 20, 132 + 15)
        check(w.pixel(row0) == RAISED, "the software source is chosen at first")
        first_row = (16, 132, 410, 30)
        before = w.region(first_row)
        w.send("plug 2")
        # The controller is listed first and chosen within one poll: the name follows it into the report.
        wait_for("the controller to be listed", lambda: w.region(first_row) != before)
        check(w.pixel(row0) == RAISED, "the first row is the chosen one")
        w.start_capture()
        w.send("2: b0 01 01")
        w.wait_chips(1)
        w.send("unplug 2", "plug 2")
        # Until the device is opened again nothing arrives; then, after the next check, it does.
        w.send_until("the device plugged in again reaches the session", "2: b0 02 01", lambda: w.chips() >= 2)
        w.click(BACK)
        wait_for("the device page", lambda: not w.on_capture_page())
        w.click(START)
        wait_for("the capture page again", w.on_capture_page)
        w.wait_chips(2)
        report = saved_report(w)
        check("Device: Kelvara Pads\n" in report, "the controller plugged in later was chosen")
        check("Knobs ch1 cc: 1 2\n" in report, "the captured steps were kept: " + report)
    finally:
        w.close()


def device_hold_case():
    """Captured controls keep their device: a controller plugged in later does not replace an automatic
    software choice, and a device unplugged during the capture stays chosen, grey, until it is back."""
    w = Wizard(["virtual Midi Through: Port 0", "hardware unplugged Kelvara K61: Port 1"])
    try:
        check(w.chosen_row(2) == 0, "the software source is chosen at first")
        w.start_capture()
        w.send("1: b0 01 01")
        w.wait_chips(1)
        w.click(BACK)
        wait_for("the device page", lambda: not w.on_capture_page())
        first_row = (16, 132, 410, 30)
        before = w.region(first_row)
        w.send("plug 2")
        wait_for("the controller to be listed first", lambda: w.region(first_row) != before)
        check(w.chosen_row(2) == 1, "the software source the capture came from stays chosen")
        w.click(START)
        wait_for("the capture page again", w.on_capture_page)
        check(w.chips() == 1, "the capture was kept")
        w.send("1: b0 02 01")
        w.wait_chips(2)

        w.send("unplug 1")
        w.click(BACK)
        wait_for("the device page", lambda: not w.on_capture_page())
        wait_for("the unplugged device as a grey row of its own", lambda: w.row_has_ink(1, GONE_GREY))
        check(w.chosen_row(2) == 1, "the gone device stays chosen")
        w.shot("device-page-kept-device-gone.png")
        w.click(row_point(1))
        w.send("plug 1")
        wait_for("the device to be back", lambda: not w.row_has_ink(1, GONE_GREY))
        check(w.chosen_row(2) == 1, "it is still the chosen one")
        w.click(START)
        wait_for("the capture page again", w.on_capture_page)
        check(w.chips() == 2, "the capture was kept")
        w.send_until("the device plugged in again reaches the session", "1: b0 03 01", lambda: w.chips() >= 3)
    finally:
        w.close()


def saved_report(w):
    """The readable report the send page saves, once the remaining steps are passed."""
    for _ in range(5):
        w.next_step()
    wait_for("the send page", w.on_send_page)
    w.click(SAVE)
    names = wait_for("both saved files", w.saved)
    with open(os.path.join(w.out, names[1]), "rb") as f:
        return f.read().decode()


def twin_devices_case():
    """Two sources with one name are two rows: the second opens the second, and the report names the device
    plainly. A click on the hint band picks nothing."""
    w = Wizard(["hardware Twin: Port 1", "hardware Twin: Port 1", "virtual Bus A", "virtual Bus B",
                "virtual Bus C"])
    try:
        wait_for("the hint band", lambda: w.pixel(HINT_BAND_END) == HINT)
        check(w.chosen_row(4) == 0, "the first source alone is chosen at first")
        w.click(row_point(1))
        wait_for("the second row chosen", lambda: w.chosen_row(4) == 1)
        w.shot("device-page-two-same-named-sources.png")
        # The band lies over the fifth row; scrolled up, that row shows whether the click chose it.
        before = w.region(LIST)
        w.click(HINT_BAND)
        run(["xdotool", "mousemove", "--window", w.window, "216", "160", "click", "5"])
        wait_for("the list to scroll", lambda: w.region(LIST) != before)
        check(w.chosen_row(5, scroll=26) == 1, "the click on the band chose nothing")
        w.start_capture()
        w.send("1: b0 01 01", "2: b0 02 01", "1: b0 03 01", "2: b0 04 01")
        w.wait_chips(2)
        report = saved_report(w)
        check("Device: Twin\n" in report, "the plain name is proposed: " + report)
        # Packets of the first source, had they counted, would show here or in a later step.
        check("Knobs ch1 cc: 2 4\n" in report and "Faders ch1" not in report, "only the second counted: " + report)
    finally:
        w.close()


TWIN = "hardware Twin: Port 1"


def twin_capture_case():
    """Two identical controllers, one of them captured: whatever the other does, and when the captured one is
    unplugged and plugged in again, the saved report's knob line holds the packets of the capture's own
    controller and no others. Source 1 is the first twin, source 2 the second; each scenario runs the program
    anew."""

    def control_lines(w):
        """The control lines of the saved readable report."""
        report = saved_report(w)
        check("Device: Twin\n" in report, "the device name: " + report)
        return re.findall(r"^[A-Za-z]+ ch\d+ .*$", report, re.M)

    def choose_second(w):
        w.click(row_point(1))
        wait_for("the second twin chosen", lambda: w.chosen_row(2) == 1)

    def back(w):
        w.click(BACK)
        wait_for("the device page", lambda: not w.on_capture_page())

    def start_again(w, chips):
        w.click(START)
        wait_for("the capture page again", w.on_capture_page)
        check(w.chips() == chips, "Start kept the capture")

    def first_replugged(w):
        """A: the first twin, chosen by itself, is unplugged and plugged in again during the capture."""
        check(w.chosen_row(2) == 0, "the first twin is chosen at first")
        w.start_capture()
        w.send("2: b0 02 01", "1: b0 01 01")
        w.wait_chips(1)
        w.send("unplug 1", "plug 1", "2: b0 04 01")
        w.send_until("the twin plugged in again reaches the session", "1: b0 03 01", lambda: w.chips() >= 2)
        w.send("2: b0 05 01", "1: b0 06 01")
        w.wait_chips(3)
        return "1 3 6"

    def both_unplugged(w):
        """B: the second twin is chosen, both are unplugged, the chosen one is plugged in again, then the
        other."""
        choose_second(w)
        w.start_capture()
        w.send("1: b0 01 01", "2: b0 02 01")
        w.wait_chips(1)
        w.send("unplug 1", "unplug 2", "plug 2")
        w.send_until("the chosen twin plugged in again reaches the session", "2: b0 03 01", lambda: w.chips() >= 2)
        w.send("plug 1")
        back(w)
        # The band shows with the second row, listed by a poll that first looked for a source to take the place
        # of the chosen one.
        wait_for("the other twin listed", lambda: w.pixel(HINT_BAND_END) == HINT)
        check(w.chosen_row(2) == 0, "the twin plugged in first is the chosen one")
        start_again(w, 2)
        w.send("1: b0 04 01", "2: b0 05 01")
        w.wait_chips(3)
        return "2 3 5"

    def other_unplugged(w):
        """C: the second twin is chosen and the first unplugged: Back, the one row left, Start."""
        choose_second(w)
        w.start_capture()
        w.send("1: b0 01 01", "2: b0 02 01")
        w.wait_chips(1)
        w.send("unplug 1")
        back(w)
        wait_for("the capture's controller chosen on the one row left", lambda: w.chosen_row(2) == 0)
        w.click(row_point(0))
        start_again(w, 1)
        w.send("2: b0 04 01")
        w.wait_chips(2)
        return "2 4"

    def other_replugged(w):
        """D: the second twin is chosen, the first unplugged and plugged in again (listed last now): Back, the
        first row, Start."""
        choose_second(w)
        w.start_capture()
        w.send("1: b0 01 01", "2: b0 02 01")
        w.wait_chips(1)
        w.send("unplug 1", "plug 1")
        back(w)
        wait_for("the capture's controller chosen on the first row", lambda: w.chosen_row(2) == 0)
        w.click(row_point(0))
        start_again(w, 1)
        w.send("1: b0 03 01", "2: b0 04 01")
        w.wait_chips(2)
        return "2 4"

    for scenario in (first_replugged, both_unplugged, other_unplugged, other_replugged):
        w = Wizard([TWIN, TWIN])
        try:
            knobs = scenario(w)
            lines = control_lines(w)
            check(lines == ["Knobs ch1 cc: " + knobs], "%s: the report's control lines %r" % (scenario.__name__, lines))
        finally:
            w.close()


def two_devices_case():
    """Two controllers whose names share their first 40 file-name bytes, each captured and saved on one day in
    one run: the second save gets the next number, and both reports stay on disk."""
    first = "Kelvara Studio Controller Keyboard Edition A"
    second = "Kelvara Studio Controller Keyboard Edition B"
    w = Wizard(["hardware " + first, "hardware " + second])
    try:
        def capture_and_save(packet, files):
            w.send(packet)
            w.wait_chips(1)
            for _ in range(5):
                w.next_step()
            wait_for("the send page", w.on_send_page)
            w.click(SAVE)
            wait_for("%d saved files" % files, lambda: len(os.listdir(w.out)) == files)
            return sorted(os.listdir(w.out))

        w.start_capture()
        base = capture_and_save("b0 10 01", 2)[0][:-len(".json")]
        check(base.startswith("kel-controller-spende-Kelvara_Studio_Controller_Keyboard_Editi-"), "file name " + base)
        w.click(SEND_BACK)
        wait_for("the capture page", w.on_capture_page)
        w.click(BACK)
        wait_for("the device page", lambda: not w.on_capture_page())
        w.click(SECOND_ROW)
        wait_for("the second device to be chosen", lambda: w.pixel(SECOND_ROW) == RAISED)
        wait_for("the Start button to be enabled", lambda: w.pixel((700, 613)) == BRIGHT)
        w.click(START)
        wait_for("the capture page", w.on_capture_page)
        names = capture_and_save("2: b0 11 01", 4)
        second_base = min(set(names) - {base + ".json", base + ".txt"})[:-len(".json")]
        if second_base != base + "-2":
            # Only a save after midnight may find the plain name of its own date free.
            stem = base[:-len("YYYY-MM-DD")]
            check(second_base.startswith(stem) and len(second_base) == len(base) and second_base > base,
                  "file names: %r" % names)
        check(names == sorted([base + ".json", base + ".txt", second_base + ".json", second_base + ".txt"]),
              "file names: %r" % names)
        for name, device in ((base + ".json", first), (second_base + ".json", second)):
            with open(os.path.join(w.out, name), "rb") as f:
                check(json.loads(f.read())["device"] == device, "the device in " + name)
        for name, device in ((base + ".txt", first), (second_base + ".txt", second)):
            with open(os.path.join(w.out, name), "rb") as f:
                check(("Device: %s\n" % device).encode() in f.read(), "the device in " + name)
    finally:
        w.close()


def unknown_argument_case():
    done = run([PROGRAM, "--verbose"])
    check(done.returncode == 2, "exit code %d" % done.returncode)
    check(done.stderr == "kel-controller-spende: unknown argument --verbose\n", "message %r" % done.stderr)


def no_display_case():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory(prefix="kel-e2e-") as home:
        # A MIDI script that is a folder: said once, before the window is even tried.
        env.update(HOME=home, KEL_MIDI_SCRIPT=home)
        done = run([PROGRAM], env=env, timeout=DEADLINE)
    check(done.returncode == 1, "exit code %d" % done.returncode)
    check("kel-controller-spende: no display\n" in done.stderr, "message %r" % done.stderr)
    script = "kel-controller-spende: MIDI script %s cannot be used: it is a folder\n" % env["HOME"]
    check(done.stderr.count(script) == 1, "the script said once: %r" % done.stderr)


def run_ms_case():
    with tempfile.TemporaryDirectory(prefix="kel-e2e-") as home:
        start = time.monotonic()
        done = run([PROGRAM, "--run-ms", "500"], env=dict(os.environ, HOME=home), timeout=DEADLINE)
        elapsed = time.monotonic() - start
    check(done.returncode == 0, "exit code %d: %s" % (done.returncode, done.stderr))
    check(0.5 <= elapsed, "ran %.2f s" % elapsed)


def midi_unavailable_case():
    # A machine with a sequencer cannot show the program without one: the case says so and ends as skipped
    # (the test's SKIP_RETURN_CODE), never as passed without having checked anything.
    skipped = 77
    if os.path.exists("/dev/snd/seq"):
        print("SKIPPED: /dev/snd/seq exists: this machine has a MIDI system", file=sys.stderr)
        sys.exit(skipped)
    env = {k: v for k, v in os.environ.items() if k != "KEL_MIDI_SCRIPT"}
    with tempfile.TemporaryDirectory(prefix="kel-e2e-") as home:
        env["HOME"] = home
        done = run([PROGRAM, "--run-ms", "200"], env=env, timeout=DEADLINE)
    check(done.returncode == 0, "exit code %d" % done.returncode)
    check(done.stderr.count("kel-controller-spende: MIDI system not available\n") == 1, "stderr %r" % done.stderr)


def close_button_case():
    w = Wizard(["hardware Kelvara K61: Port 1"])
    try:
        check(run([SEND_CLOSE, w.window]).returncode == 0, "the close request was sent")
        code = w.process.wait(DEADLINE)
        check(code == 0, "exit code %d" % code)
    finally:
        w.close()


def geometry(window):
    """The window's position and size on the screen, as xdotool reports them."""
    out = run(["xdotool", "getwindowgeometry", window]).stdout
    position = out.split("Position: ")[1].split()[0]
    size = out.split("Geometry: ")[1].split()[0]
    x, y = (int(v) for v in position.split(","))
    width, height = (int(v) for v in size.split("x"))
    return x, y, width, height


def zoom_case():
    """Ctrl+= three times: after each step the whole window lies on the screen, whatever the screen's size."""
    screen_w, screen_h = (int(v) for v in run(["xdotool", "getdisplaygeometry"]).stdout.split())
    w = Wizard(["hardware Kelvara K61: Port 1"])
    try:
        for step in range(1, 4):
            before = geometry(w.window)
            w.key("ctrl+equal")

            def grown_inside():
                x, y, width, height = now = geometry(w.window)
                inside = x >= 0 and y >= 0 and x + width <= screen_w and y + height <= screen_h
                return now if now[2:] != before[2:] and inside else None

            try:
                wait_for("zoom step %d to leave the window on the screen" % step, grown_inside)
            except Failure as failure:
                raise Failure("%s: %r on %dx%d" % (failure, geometry(w.window), screen_w, screen_h))
    finally:
        w.close()


def clipboard_within(seconds):
    """The clipboard's text, or None when its owner does not answer in time."""
    try:
        return run(["xclip", "-o", "-selection", "clipboard"], timeout=seconds).stdout
    except subprocess.TimeoutExpired:
        return None


def owner(text):
    """An xclip process that owns the clipboard with text, once it answers for it."""
    process = subprocess.Popen(["xclip", "-i", "-quiet", "-selection", "clipboard"], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
    process.stdin.write(text)
    process.stdin.close()
    wait_for("xclip to own the clipboard with %r" % text, lambda: clipboard_within(DEADLINE) == text)
    return process


def paste_after_stall_case():
    """A paste while the clipboard's owner is stopped gives up; the owner's late answer, once it goes on, does
    not spoil the pastes from two fresh owners after it: each gives its own text. Ctrl+V held with a stopped
    owner waits on it once, not once per repeat: Ctrl+Q after it ends the program at once."""
    w = Wizard(["hardware Kelvara K61: Port 1"])
    owners = []

    def after(keys, what):
        """Sends keys and waits until the field shows a change."""
        before = w.region(NAME_FIELD_RECT)
        w.key(*keys)
        wait_for(what, lambda: w.region(NAME_FIELD_RECT) != before)

    try:
        w.click(NAME_FIELD)
        after(["ctrl+a"], "the device name to be selected")
        stalled = owner("stalled")
        owners.append(stalled)
        os.kill(stalled.pid, signal.SIGSTOP)
        # The z shows only once the paste before it has given up: keys are handled in order.
        after(["ctrl+v", "z"], "the paste from the stopped owner to give up")
        os.kill(stalled.pid, signal.SIGCONT)
        after(["BackSpace"], "the field to be empty")
        for text in ("third", "fourth"):
            owners.append(owner(text))
            # The stopped owner answered the old request before it saw that it lost the clipboard.
            stalled.wait(DEADLINE)
            after(["ctrl+v"], "the paste of %r" % text)
        w.key("ctrl+a", "ctrl+c")
        owners[-1].wait(DEADLINE)  # it lost the clipboard to the program's copy
        got = clipboard_within(DEADLINE)
        check(got == "thirdfourth", "the name field holds %r" % got)

        silent = owner("silent")
        owners.append(silent)
        os.kill(silent.pid, signal.SIGSTOP)
        w.hold("ctrl+v", 4)  # about 85 repeats, which would cost as many timeouts
        w.key("ctrl+q")
        try:
            code = w.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after Ctrl+V held with a stopped clipboard owner")
        check(code == 0, "exit code %d" % code)
    finally:
        for process in owners:
            if process.poll() is None:
                os.kill(process.pid, signal.SIGCONT)
                process.terminate()
                process.wait(DEADLINE)
        w.close()


def pictures_case():
    """The three pages at scales 1 and 2 in four languages, as PNG files for a person to look at."""
    folder = sys.argv[4]
    os.makedirs(folder, exist_ok=True)
    for language in ("en", "de", "el", "pseudo"):
        for scale in (1, 2):
            w = Wizard(["hardware Kelvara K61: Port 1", "virtual Midi Through: Port 0"], language=language,
                       scale=scale)
            try:
                name = os.path.join(folder, "%s@%dx-" % (language, scale))
                w.screen().png(name + "1-device.png")
                w.start_capture()
                w.send(*KNOBS)
                w.wait_chips(4)
                w.screen().png(name + "2-capture.png")
                for _ in range(5):
                    w.next_step()
                wait_for("the send page", w.on_send_page)
                w.screen().png(name + "3-send-readable.png")
                w.click(JSON)
                wait_for("the JSON report", lambda: w.pixel((JSON[0], 140)) == BRIGHT)
                w.screen().png(name + "4-send-json.png")
            finally:
                w.close()


CASES = {
    "capture": capture_case,
    "keyboard": keyboard_case,
    "hot-plug": hot_plug_case,
    "device-hold": device_hold_case,
    "twin-devices": twin_devices_case,
    "twin-capture": twin_capture_case,
    "two-devices": two_devices_case,
    "unknown-argument": unknown_argument_case,
    "no-display": no_display_case,
    "run-ms": run_ms_case,
    "midi-unavailable": midi_unavailable_case,
    "close-button": close_button_case,
    "zoom": zoom_case,
    "paste-after-stall": paste_after_stall_case,
    "pictures": pictures_case,
}

# Cases that run without an X server of their own.
SERVERLESS = ("unknown-argument", "no-display")

if __name__ == "__main__":
    try:
        # xvfb-run hands over as soon as it believes the server is up; a program started before the server
        # answers would fail for a reason that is not its own.
        if CASE not in SERVERLESS:
            wait_for("the X server to answer", display_answers)
        CASES[CASE]()
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
