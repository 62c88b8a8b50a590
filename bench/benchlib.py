"""What the benchmarks under Xvfb share: a private X server with openbox and
a session bus, the bodies they paste, bench/probe driving a window from
outside, the clipboard's floors, and the program's own window.

Imported by the stage scripts beside it (bench/boxes, paste, click, startup,
shell); bench/run runs them in turn.
"""
import contextlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

MiB = 1 << 20
LIMIT_S = 90             # a step not answered by then ends that window's run
SETTLE_S = 0.15
FRAME_QUIET_S = 0.1      # the frames of a step end where the window stays undrawn this long
AT_ONCE_NS = 20e6        # a ping answered within this found the window idle

def wait_for(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    sys.exit(f"bench: {what}")


class Desktop:
    """A private X server with openbox, ended on exit."""

    def __init__(self, tmp):
        self.procs = []
        read_fd, write_fd = os.pipe()
        self.procs.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=open(os.path.join(tmp, "xvfb.log"), "w")))
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.close()
            sys.exit("bench: Xvfb did not start")
        self.display = f":{number}"
        env = dict(os.environ, DISPLAY=self.display)
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True).stdout,
            20, "openbox did not start")

    def close(self):
        for proc in reversed(self.procs):
            proc.terminate()
            proc.wait()


def session_bus(tmp):
    """A private session bus for every run alike, or none without dbus-daemon."""
    if not shutil.which("dbus-daemon"):
        return None, None
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                             f"--address=unix:path={tmp}/bus"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    return proc, proc.stdout.readline().strip()


@contextlib.contextmanager
def x_session(prefix, extra_env=None):
    """A private Xvfb with openbox and a session bus, all ended on leaving:
    yields a temporary folder and the environment for the programs under it."""
    tmp = tempfile.mkdtemp(prefix=prefix)
    desktop = Desktop(tmp)
    bus, bus_address = session_bus(tmp)
    try:
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(DISPLAY=desktop.display, XDG_RUNTIME_DIR=tmp, LC_ALL="C.UTF-8")
        if bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = bus_address
        env.update(extra_env or {})
        yield tmp, env
    finally:
        if bus:
            bus.terminate()
            bus.wait()
        desktop.close()
        shutil.rmtree(tmp, ignore_errors=True)


KEYSYMS = {"ctrl": 0xFFE3, "shift": 0xFFE1, "Home": 0xFF50, "End": 0xFF57, "Up": 0xFF52,
           "Page_Up": 0xFF55, "Delete": 0xFFFF}

LINE = "日本語のテキスト Zorvik " + "x" * 31 + "\n"   # 64 bytes of UTF-8


def body_bytes(size, lines):
    """SIZE bytes of UTF-8 in LINES lines (the last without its line feed)."""
    if lines > 1:
        line = LINE.encode()
        assert len(line) == 64
        text = (line * (size // 64 + 1))[:size]
        if lines < size // 64:  # a few long lines: keep only LINES-1 breaks
            text = text.replace(b"\n", b"y")
            step = size // lines
            text = bytearray(text)
            for i in range(1, lines):  # the blank after the Japanese, not inside a character
                text[i * step + 24] = 0x0A
            text = bytes(text)
        return text
    return b"abc\xe6\x97\xa5" * (size // 6) + b"x" * (size % 6)


JAPANESE = "日本語のテキストを貼り付けます。改行のない長い行でも速く読めること。"  # three bytes a character


def japanese_bytes(size, lines):
    """SIZE bytes of Japanese text in LINES lines (the last without its line feed)."""
    unit = JAPANESE.encode()
    length = (size - (lines - 1)) // lines
    line = (unit * (length // len(unit) + 1))[:length - length % 3] + b"x" * (length % 3)
    text = b"\n".join([line] * lines)
    return text + b"x" * (size - len(text))


def body_chars(chars):
    """A body of CHARS UTF-16 units in lines of 64 units, as UTF-8."""
    line = "日本語のテキスト Zorvik 😀 " + "x" * 44 + "\n"
    assert len(line.encode("utf-16-le")) // 2 == 64
    return (line * (chars // 64)).encode()


def utf16_units(data):
    return len(data.decode("utf-8", "replace").encode("utf-16-le")) // 2


def run(cmd, env, **kw):
    return subprocess.run(cmd, env=env, capture_output=True, **kw)


def chord(text):
    """"ctrl+v" as the probe's hex keysyms."""
    return "+".join(f"{KEYSYMS.get(k, ord(k[0]) if len(k) == 1 else 0):x}" for k in text.split("+"))


class Failed(Exception):
    pass


def step_frames(damage, start, pings):
    """The frames of a step that began at START, among the times of the
    window's damage reports (the probe clears the damage as each comes, so
    that each frame reports once): from the first on, until the window stays
    undrawn for FRAME_QUIET_S while it answers PINGS (sent, answered) at
    once. A caret's blink comes after such a pause; the wait of a busy
    window before a late frame is none."""
    busy = sorted((s, a) for s, a in pings if a - s >= AT_ONCE_NS and a > start)
    quiet = FRAME_QUIET_S * 1e9

    def paused(since, until):
        """Whether the window stayed idle for QUIET somewhere between."""
        t = since
        for sent, answered in busy:
            if answered <= t:
                continue
            if sent >= until:
                break
            if sent - t >= quiet:
                return True
            t = answered
        return until - t >= quiet

    frames = []
    for d in sorted(damage):
        if d < start:
            continue
        # The first frame is the step's, however late: a paste comes while
        # the window answers.
        if frames and paused(frames[-1], d):
            break
        frames.append(d)
    return frames


class Probe:
    """bench/probe on one window; its reports collected in the background."""

    def __init__(self, binary, window, env):
        self.proc = subprocess.Popen([binary, str(window)], env=env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        self.pings = {}       # serial: (sent, answered)
        self.damage = []
        self.inputs = []
        self.cond = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        self.answered(self.step("")[1])

    def _read(self):
        for line in self.proc.stdout:
            kind, *values = line.split()
            with self.cond:
                if kind == "P":
                    self.pings[int(values[2])] = (int(values[0]), int(values[1]))
                elif kind == "D":
                    self.damage.append(int(values[0]))
                elif kind in ("I", "E"):
                    self.inputs.append((kind, [int(v) for v in values]))
                self.cond.notify_all()

    def step(self, actions):
        """Sends one step; returns (the time its input went out, the ping behind it)."""
        with self.cond:
            seen = len(self.inputs)
            self.proc.stdin.write(actions + "\n")
            self.proc.stdin.flush()
            if not self.cond.wait_for(lambda: len(self.inputs) > seen, 10):
                sys.exit("bench: the probe does not answer")
            kind, values = self.inputs[seen]
        if kind == "E":
            sys.exit(f"bench: the probe cannot send {actions!r}")
        return values[0], values[1]

    def answered(self, serial, limit_s=LIMIT_S):
        with self.cond:
            if not self.cond.wait_for(lambda: serial in self.pings, limit_s):
                return None
            return self.pings[serial][1]

    def timed(self, actions, settle_s=SETTLE_S, limit_s=LIMIT_S, first_drawing=False):
        """One step, from its input, in ms: until the window answered after
        its longest wait until then, and until its last frame; how many
        frames it drew (step_frames); and until its first frame. With
        FIRST_DRAWING the step lasts until that has come: a paste is read
        while the window answers.

        Qt answers a ping as it reads it, possibly before it has handed on
        the input read with it: the ping right behind the input can come
        back early, so the window has answered once the next one, sent as
        that came back, is answered too. The step lasts until the window,
        left alone for SETTLE_S, answers a ping at once and its frames have
        ended."""
        start, serial = self.step(actions)
        if self.answered(serial, limit_s) is None:
            raise Failed(f"no answer within {limit_s:g} s")
        if first_drawing:
            with self.cond:
                if not self.cond.wait_for(lambda: any(d >= start for d in self.damage), limit_s):
                    raise Failed(f"nothing drawn within {limit_s:g} s")
        deadline = time.monotonic() + limit_s
        while True:
            time.sleep(settle_s)
            sent, last = self.step("")
            end = self.answered(last, limit_s)
            if end is None or time.monotonic() > deadline:
                raise Failed(f"no answer within {limit_s:g} s")
            with self.cond:
                damage = [d for d in self.damage if d >= start]
                pings = list(self.pings.values())
            # Its frames have ended once the window stayed undrawn for
            # FRAME_QUIET_S after them.
            framing = damage and len(step_frames(damage, start, pings)) == len(damage) \
                and end - damage[-1] < FRAME_QUIET_S * 1e9
            if end - sent < AT_ONCE_NS and not framing:
                break
        with self.cond:
            pings = [(s, a) for s, a in self.pings.values() if s <= end and a >= start]
            drawn = [d - start for d in self.damage if start <= d <= end]
            self.pings = {k: v for k, v in self.pings.items() if v[1] >= end}
            self.damage = [d for d in self.damage if d >= end]
        # The ping behind the input and the one sent as it came back.
        answered = max(a for s, a in sorted(p for p in pings if p[0] >= start)[:2])
        frames = [d - start for d in step_frames([start + d for d in drawn], start, pings)]
        # The step's own waits end once it has answered and drawn its frames:
        # a hitch of the machine later in the settle time is none of its doing.
        done = max([answered] + [start + d for d in frames])
        wait = max(a - max(s, start) for s, a in pings if s <= done)
        return (answered - start) / 1e6, wait / 1e6, (frames[-1] / 1e6 if frames else None), len(frames), \
            (frames[0] / 1e6 if frames else None)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def find_window(pid, name, env):
    found = []

    def look():
        # --all: a window of that process and of that name, not either.
        out = run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", name], env, text=True)
        found[:] = out.stdout.split()
        return bool(found)
    wait_for(look, 20, f"the window {name} did not appear")
    return int(found[0])


def serve(path, env):
    """Puts a file on the clipboard, once xclip answers for it there; the
    serving xclip ends when it loses it."""
    proc = subprocess.Popen(["xclip", "-i", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", path],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: read_clipboard(env, 20, "TARGETS") == b"TARGETS\nUTF8_STRING\n", 20,
             "xclip did not take the clipboard")
    return proc


def stop(proc):
    proc.terminate()
    proc.wait()


def wait_ended(proc, seconds):
    """Blocks until PROC has ended, killing it after SECONDS."""
    watchdog = threading.Timer(seconds, proc.kill)
    watchdog.start()
    proc.wait()
    watchdog.cancel()


XCLIP_OUT = ["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"]


def read_clipboard(env, timeout=60, target="UTF8_STRING"):
    out = run(["timeout", str(timeout), "xclip", "-o", "-selection", "clipboard", "-t", target], env)
    return out.stdout if out.returncode == 0 else None


def read_to_null_s(env):
    """xclip -o of the clipboard into /dev/null: the X transfer alone."""
    start = time.perf_counter()
    done = subprocess.run(["timeout", "60", *XCLIP_OUT], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    return elapsed if done.returncode == 0 else None


def x_floor_s(path, env, runs=3, server_cmd=None):
    """xclip -o reading the file from another xclip, its output to /dev/null;
    or from SERVER_CMD, a program that says "ready" once it owns the clipboard."""
    if server_cmd:
        server = subprocess.Popen(server_cmd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if server.stdout.readline().strip() != "ready":
            sys.exit(f"bench: {server_cmd[0]} did not take the clipboard")
    else:
        server = serve(path, env)
    try:
        with open(path, "rb") as source:
            if read_clipboard(env) != source.read():
                sys.exit("bench: xclip did not read back what xclip served")
        return statistics.median(read_to_null_s(env) for _ in range(runs))
    finally:
        stop(server)


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


class Program:
    """The program's own window and its probe."""
    # With the preview open (--preview), the paste and the click redraw it too.
    with_preview = False

    def __init__(self, build, env):
        self.proc = subprocess.Popen([os.path.join(build, "app", "zorvik")], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = find_window(self.proc.pid, "^Zorvik$", env)
        self.probe = Probe(os.path.join(build, "bench", "probe"), self.window, env)
        if Program.with_preview:
            self.probe.timed(f"key {chord('ctrl+p')}")
            find_window(self.proc.pid, "^プレビュー$", env)
        info = run(["xwininfo", "-id", str(self.window)], env, text=True).stdout
        self.origin = tuple(int(line.split(":")[1]) for line in info.splitlines()
                            if "Absolute upper-left" in line)

    def at(self, x_twips, y_twips):
        return self.origin[0] + x_twips // 15, self.origin[1] + y_twips // 15

    def click(self, x_twips, y_twips):
        x, y = self.at(x_twips, y_twips)
        return f"motion {x} {y};press 1;release 1"

    def close(self):
        self.probe.close()
        stop(self.proc)


BODY_BOX = (45 + 1200, 390 + 150)        # twips: inside the text box
MAKE_TAG = (4530 + 427, 45 + 165)


def program_paste(program, path, env):
    """Empties the box and pastes the file: seconds from the Ctrl+V to the
    first drawing after it (the window answers all the while the text comes),
    and the frames it drew."""
    server = serve(path, env)
    try:
        program.probe.timed(program.click(*BODY_BOX))
        program.probe.timed(f"key {chord('ctrl+a')};key {chord('Delete')}")
        _, _, _, frames, first = program.probe.timed(f"key {chord('ctrl+v')}", settle_s=0.5, first_drawing=True)
    finally:
        stop(server)
    return first / 1e3, frames


def make_tag_s(program, want, env):
    """The make-tag click until another process has read the whole tag, that
    read going to /dev/null as the floor's does; checked by a second read."""
    marker = os.path.join(env["XDG_RUNTIME_DIR"], "marker")
    with open(marker, "w") as out:
        out.write("before the click")
    server = serve(marker, env)
    start, _ = program.probe.step(program.click(*MAKE_TAG))
    # Read only once the old owner is gone: a reader that asks while the
    # owner changes can wait forever. Its end is waited for, not polled.
    wait_ended(server, 60)
    if read_to_null_s(env) is None:
        sys.exit("bench: the tag could not be read")
    elapsed = (time.monotonic_ns() - start) / 1e9
    if read_clipboard(env) != want:
        sys.exit("bench: the clipboard holds other bytes than the tag")
    return elapsed


def verdict(value, goal):
    return f"{'met' if value <= goal else 'NOT met'} (<= {goal:g})"


def ms(value):
    return "—" if value is None else f"{value:.1f}"

