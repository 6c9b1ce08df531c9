"""What Debian's Audacity 3.2.4 makes of the legacy-interface plug-in applied as an effect, against the reference
qvrender renders from the same input with the same state applied before the render. Run through measure.sh.

Inputs at 48 kHz, stereo: a 440 Hz sine (6 s), a click train (6 s, one every 250 ms), an impulse (2 s, at
100 ms) and a 440 Hz sine of 10 minutes. Audacity runs in a scratch home under the work folder with the plug-in
alone in its VST path, imports each file into a 48 kHz project, selects all, applies the effect through
mod-script-pipe and exports 32-bit float WAV. For each it prints the frames silent (|x| <= 1e-5 in both
channels) where the reference sounds and the frames differing by more than 1e-4, with their milliseconds:
  - the sine, the effect applied with Audacity's current settings (the plug-in's own state, which Audacity
    hands over before each render), --runs times: each distinct outcome with how many runs gave it;
  - the clicks; the sine with the effect applied twice; the 10 minutes, with the wall time of the effect;
  - the sine with the effect's dialog opened, two knobs of the plug-in's editor dragged with the real pointer
    and Apply pressed (against the state Audacity saved as the settings it applied);
  - where the echo of a single-echo state (316.23 ms, no feedback, fully wet) lands after the impulse, the
    state handed to Audacity as a user preset;
  - the effect applied again to the silent stretch after a tone, with the same state or another (reapply.py):
    what the second application sounds where a fresh render of what its selection held is silent.
The same comparisons through qvrender alone: the sine rendered at once as Audacity calls (started at 44.1 kHz,
the state and every parameter handed over, 48 kHz set without a suspend, blocks of 8192 at once), --runs
times; and the echo with the state applied first but the plug-in started at 44.1 kHz, which is what Audacity
renders once a state it hands over is in before its first block.
The reference plays 0.3 s of silence before the input, so that the fade-in the plug-in makes after a state
applied before its first block is over. The echoes glide for 12 to 24 s after the plug-in starts, by how many
samples it has processed and in which blocks, so renders that start differently differ in their echoes
however right they are: a start without those 0.3 s by up to 0.008 from the first echo on, a start 3 s earlier
by up to 0.06, blocks of 512 rather than 8192 by up to 0.1. Silence where the reference sounds is the fault's
mark; a difference of up to about 0.1 from the first echo on alone is not.
"""
import argparse
import base64
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import reapply
from audacity_session import AudacitySession, VirtualDisplay, prepare_home
from x_input import XInput

RATE = 48000
# A single echo at 316.2 ms: both free times at the middle of the 0.1 to 1 s range (0.1 x 10^0.5 s), no
# feedback, fully wet (the state's attributes, plain values).
ECHO_STATE = ["delaymode=0", "simpl_timerng=1", "simpl_timel_sync=0", "simpl_timer_sync=0", "simpl_timel=0.5",
              "simpl_timer=0.5", "simpl_offst=0.5", "simpl_unlink=0", "simpl_pingpong=0", "simpl_fb=0", "master_mix=1"]
ECHO_MS, IMPULSE_MS = 100.0 * 10 ** 0.5, 100.0   # the echo 316.23 ms after the impulse at 100 ms


def decode_base64(value):
    """Base64 as Audacity's config files hold it: '=' may be written '\\=' and the padding left out."""
    text = value.replace("\\=", "").rstrip("=")
    return base64.b64decode(text + "=" * (-len(text) % 4))


def decode_id(encoded):
    return decode_base64(encoded).decode("utf-8", "replace")


def attribute(text, name):
    found = re.search(" " + name + '="([^"]*)"', text)
    return found.group(1) if found else "?"


class Measure:
    def __init__(self, args):
        self.args = args
        self.work = args.work or tempfile.mkdtemp(prefix="qv-audacity-")
        os.makedirs(self.work, exist_ok=True)
        self.home = os.path.join(self.work, "home")
        self.rows = []

    def path(self, name):
        return os.path.join(self.work, name)

    def qvrender(self, *arguments):
        result = subprocess.run([self.args.qvrender, *arguments], capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError(f"qvrender {' '.join(arguments)}: {result.stderr.strip()}")
        return result.stdout.strip()

    def reference(self, source, out, state):
        return self.qvrender("render", source, out, "--plugin", self.args.plugin, "--state", state)

    def compare(self, label, reference, output):
        line = self.qvrender("compare", reference, output, "--label", label)
        self.rows.append(line)
        print(line, flush=True)

    def compare_runs(self, label, reference, outputs):
        """One row per distinct outcome of several runs of the same render, with how many runs gave it."""
        outcomes = collections.Counter(self.qvrender("compare", reference, output) for output in outputs)
        for outcome, count in outcomes.most_common():
            line = f"{label}, {count} of {len(outputs)} runs: {outcome}"
            self.rows.append(line)
            print(line, flush=True)

    def onset(self, label, wav):
        line = self.qvrender("onset", wav, "--from-ms", str(IMPULSE_MS + 1))
        found = re.search(r"first at half the peak at ([0-9.]+) ms", line)
        text = f"{label}: " + (f"echo {float(found.group(1)) - IMPULSE_MS:.2f} ms after the impulse" if found
                               else "no echo (silent)")
        self.rows.append(text)
        print(text, flush=True)

    def inputs(self):
        signal = lambda kind, name, *extra: self.qvrender("signal", kind, self.path(name), "--rate", str(RATE), *extra)
        signal("sine", "sine.wav", "--seconds", "6", "--hz", "440", "--level", "0.5")
        signal("clicks", "clicks.wav", "--seconds", "6", "--every-ms", "250", "--level", "0.8")
        signal("impulse", "impulse.wav", "--seconds", "2", "--at-ms", str(IMPULSE_MS), "--level", "0.8")
        if self.args.long:
            signal("sine", "long.wav", "--seconds", "600", "--hz", "440", "--level", "0.5")
        self.qvrender("state", self.path("default.state"), "--plugin", self.args.plugin)
        sets = [a for s in ECHO_STATE for a in ("--set", s)]
        self.qvrender("state", self.path("echo.state"), "--plugin", self.args.plugin, *sets)
        reapply.prepare(self)

    def references(self):
        for name in ["sine", "clicks"] + (["long"] if self.args.long else []):
            print(self.reference(self.path(f"{name}.wav"), self.path(f"ref-{name}.wav"), self.path("default.state")))
        print(self.reference(self.path("ref-sine.wav"), self.path("ref-sine-twice.wav"), self.path("default.state")))
        print(self.reference(self.path("impulse.wav"), self.path("ref-echo.wav"), self.path("echo.state")))
        self.onset("echo, reference (qvrender, applied first)", self.path("ref-echo.wav"))
        # The same fast render through qvrender, as Audacity calls: started at 44.1 kHz, the state and every
        # parameter handed over, the file's rate set without a suspend, blocks of 8192 at once.
        # What the plug-in's own thread has done by the time the blocks come varies from run to run.
        at_once = ["--mode", "at-once", "--prepare-rate", "44100", "--resend-params", "--plugin", self.args.plugin]
        outputs = [self.path(f"qvrender-at-once-sine-{run}.wav") for run in range(1, self.args.runs + 1)]
        for output in outputs:
            self.qvrender("render", self.path("sine.wav"), output, "--state", self.path("default.state"), *at_once)
        self.compare_runs("sine, qvrender at once (as Audacity calls)", self.path("ref-sine.wav"), outputs)
        self.qvrender("render", self.path("impulse.wav"), self.path("qvrender-at-once-echo.wav"), "--state",
                      self.path("echo.state"), *at_once)
        self.onset("echo, qvrender at once (as Audacity calls)", self.path("qvrender-at-once-echo.wav"))
        # The state applied first, but the plug-in started at 44.1 kHz and handed 48 kHz without a suspend:
        # what Audacity renders once a state it hands over is in before its first block.
        self.qvrender("render", self.path("impulse.wav"), self.path("qvrender-44k-echo.wav"), "--state",
                      self.path("echo.state"), "--prepare-rate", "44100", "--plugin", self.args.plugin)
        self.onset("echo, qvrender applied first, started at 44.1 kHz", self.path("qvrender-44k-echo.wav"))

    def apply(self, session, source, out, command, times=1):
        session.load(source)
        start = time.monotonic()
        for _ in range(times):
            session.do(command)
        seconds = time.monotonic() - start
        session.export(out)
        return seconds

    def first_session(self, display):
        session = AudacitySession(self.home, display, self.path("audacity.log"))
        try:
            name = session.effect_command("tessel")
            print(f"Audacity's command for the plug-in: {name}", flush=True)
            # Audacity takes no parameters from a script for a plug-in of this interface, and applies it with
            # its current settings: the state it read from the plug-in when it first loaded it (a chunk) and
            # every parameter's value, which it hands over before each render.
            with_state = f"{name}:"
            outputs = [self.path(f"audacity-sine-{run}.wav") for run in range(1, self.args.runs + 1)]
            for output in outputs:
                self.apply(session, self.path("sine.wav"), output, with_state)
            self.compare_runs("sine, Audacity", self.path("ref-sine.wav"), outputs)
            self.apply(session, self.path("clicks.wav"), self.path("audacity-clicks.wav"), with_state)
            self.compare("clicks, Audacity", self.path("ref-clicks.wav"), self.path("audacity-clicks.wav"))
            self.apply(session, self.path("sine.wav"), self.path("audacity-sine-twice.wav"), with_state, times=2)
            self.compare("sine applied twice, Audacity", self.path("ref-sine-twice.wav"),
                         self.path("audacity-sine-twice.wav"))
            if self.args.long:
                seconds = self.apply(session, self.path("long.wav"), self.path("audacity-long.wav"), with_state)
                self.compare(f"10 min sine, Audacity (the effect took {seconds:.1f} s of wall time)",
                             self.path("ref-long.wav"), self.path("audacity-long.wav"))
        finally:
            session.quit()
        return name

    def settings_file(self):
        return os.path.join(self.home, ".config", "audacity", "pluginsettings.cfg")

    def current_settings(self):
        """The config group of the plug-in's current settings in Audacity's plug-in settings, and its keys."""
        text = open(self.settings_file()).read()
        for match in re.finditer(r"^\[(pluginsettings/base64\\:(.+?))/private/CurrentSettings\]\n((?:[^\[].*\n)*)",
                                 text, re.M):
            if "tessel" in decode_id(match.group(2)).lower():
                return match.group(1), dict(line.split("=", 1) for line in match.group(3).splitlines() if "=" in line)
        raise RuntimeError("Audacity saved no current settings for the plug-in")

    def add_user_preset(self, preset, state_file):
        """Writes a user preset holding the state into Audacity's plug-in settings, with the identifiers of the
        current settings it saved for the plug-in."""
        group, keys = self.current_settings()
        chunk = base64.b64encode(open(state_file, "rb").read()).decode()
        with open(self.settings_file(), "a") as out:
            out.write(f"[{group}/private/UserPresets/{preset}]\n")
            for key in ("UniqueID", "Version", "Elements"):
                out.write(f"{key}={keys[key]}\n")
            out.write(f"Chunk={chunk}\n")

    def plugin_id(self):
        """The plug-in's identifier in Audacity's registry: also the name of its menu command."""
        text = open(os.path.join(self.home, ".config", "audacity", "pluginregistry.cfg")).read()
        for match in re.finditer(r"^\[pluginregistry/Effect/base64\\:(.+?)\]$", text, re.M):
            if "tessel" in decode_id(match.group(1)).lower():
                return decode_id(match.group(1))
        raise RuntimeError("Audacity registered no plug-in named like tessel")

    def second_session(self, display, name):
        self.add_user_preset("echo316", self.path("echo.state"))
        reapply.add_presets(self)
        session = AudacitySession(self.home, display, self.path("audacity.log"))
        try:
            # First, while Audacity's current settings for the plug-in are still its own state.
            if self.args.editor:
                self.editor_case(session, display)
            self.apply(session, self.path("impulse.wav"), self.path("audacity-echo.wav"),
                       f'{name}: Use_Preset="User Preset:echo316"')
            self.onset("echo, Audacity, the state as a user preset", self.path("audacity-echo.wav"))
            self.compare("echo, Audacity, the state as a user preset", self.path("ref-echo.wav"),
                         self.path("audacity-echo.wav"))
            reapply.run(self, session, name)
        finally:
            session.quit()

    def editor_case(self, session, display):
        """The effect's dialog opened from its menu command (a script can invoke it by the plug-in's
        identifier, and Audacity then asks for the settings as from the menu), two knobs of the plug-in's own
        editor dragged with the real pointer (the feedback up, the mix down), and Apply pressed. The
        reference is rendered from the state Audacity saved as the settings it applied."""
        session.load(self.path("sine.wav"))
        pointer = XInput(display)
        answer = {}

        def invoke():
            try:
                answer["result"] = session.pipe.command(self.plugin_id() + ":", 600)
            except (TimeoutError, EOFError) as problem:
                answer["result"] = (False, [str(problem)])

        waiting = threading.Thread(target=invoke)
        waiting.start()
        dialog = pointer.window_named("QV-Tessel_free")
        deadline = time.time() + 60
        editors = []
        while not editors and time.time() < deadline:
            # The plug-in's editor: a window in the dialog of its 950:390 shape.
            editors = [c for c in pointer.children(dialog) if c[1] > 100 and abs(c[1] * 390 - c[2] * 950) < 950]
            time.sleep(0.2)
        if not editors:
            raise RuntimeError("the dialog shows no editor of the plug-in")
        _, width, _, left, top = editors[-1]
        scale = width / 950
        time.sleep(1.0)   # the editor paints and takes input once the framework's message thread has run
        pointer.drag(left + round(382 * scale), top + round(101 * scale), 0, -40)   # Delay FB up
        pointer.drag(left + round(482 * scale), top + round(330 * scale), 0, 40)    # Master Mix down
        time.sleep(1.0)   # the automation reaches Audacity's settings on its main thread
        x, y, w, _ = pointer.geometry(dialog)
        pointer.click(x + w - 40, y + 22)   # Apply, at the right end of the dialog's button bar
        deadline = time.time() + 30
        while pointer.exists(dialog) and time.time() < deadline:
            time.sleep(0.2)
        if pointer.exists(dialog):
            pointer.key(dialog, "Escape")
            waiting.join(60)
            raise RuntimeError("the click on Apply did not close the effect's dialog")
        waiting.join(600)
        ok, lines = answer.get("result", (False, ["no answer"]))
        if not ok:
            raise RuntimeError(f"the effect applied from its dialog failed: {' '.join(lines)}")
        session.export(self.path("audacity-editor.wav"))

        _, keys = self.current_settings()
        state = decode_base64(keys["Chunk"])
        with open(self.path("editor.state"), "wb") as out:
            out.write(state)
        text = state.decode("utf-8", "replace")
        values = ", ".join(f"{key} {attribute(text, key)}" for key in ("simpl_fb", "master_mix"))
        print(self.reference(self.path("sine.wav"), self.path("ref-editor.wav"), self.path("editor.state")))
        self.compare(f"sine, Audacity, two knobs dragged in the editor (Audacity saved {values})",
                     self.path("ref-editor.wav"), self.path("audacity-editor.wav"))

    def run(self):
        print(f"work folder: {self.work}", flush=True)
        self.inputs()
        self.references()
        prepare_home(self.home, self.args.plugin)
        display = VirtualDisplay()
        try:
            name = self.first_session(display.name)
            self.second_session(display.name, name)
        finally:
            display.stop()
        print("\nsummary (frames at 48 kHz; silent: |x| <= 1e-5 in both channels; differing: by more than 1e-4;"
              f" the echo belongs {ECHO_MS:.2f} ms after the impulse, {ECHO_MS * 44100 / RATE:.2f} ms when the"
              " delay runs at 44.1 kHz)")
        for row in self.rows:
            print("  " + row)
        if not self.args.keep:
            shutil.rmtree(self.home, ignore_errors=True)
            for name in os.listdir(self.work):
                if "long" in name:
                    os.remove(self.path(name))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("plugin", help="the legacy-interface plug-in (.so) to measure")
    parser.add_argument("--qvrender", required=True)
    parser.add_argument("--work", help="folder for the files (default: a new one under /tmp)")
    parser.add_argument("--no-long", dest="long", action="store_false", help="leave out the 10 minutes")
    parser.add_argument("--runs", type=int, default=10, help="runs of the sine at once, in qvrender and Audacity")
    parser.add_argument("--no-editor", dest="editor", action="store_false",
                        help="leave out the knobs dragged in the plug-in's editor")
    parser.add_argument("--keep", action="store_true", help="keep the scratch home and the 10-minute files")
    args = parser.parse_args()
    args.plugin = os.path.abspath(args.plugin)
    try:
        Measure(args).run()
    except (RuntimeError, TimeoutError, EOFError) as problem:
        print(f"measure: {problem}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
