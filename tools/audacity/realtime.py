"""What Debian's Audacity 3.2.4 plays through the legacy-interface plug-in added to a track as a realtime effect,
played, stopped and played again from a silent stretch. Run through measure_realtime.sh.

The track: a 440 Hz sine of 2 s (0.5), then 10 s of silence, 48 kHz stereo. Audacity runs in a scratch home
under the work folder with the plug-in alone in its VST path and alone enabled among the effects that run in
real time, plays to a JACK server of its own on the dummy driver, and jack_capture records each playback into
a file of its own. The plug-in is added to the track once, with its own settings, through the track's
Realtime Effects panel (real X input: Audacity's scripting has no command for it), and stays on the track for
every playback. For each case the track is played from 0 s for about 2.4 s (the tone, then its echoes ringing)
and stopped, then played from the case's position, where the track is silent, for about 3 s and stopped:
  - the first playback: where it sounds after the tone (the effect's echoes: it must sound, or the effect is
    not on), with its peak and the peak of its last 100 ms (the echoes ringing when it was stopped);
  - the second playback: anything it sounds is the first playback's echoes (the input is silence): it must
    be silent.
With --trace, gdb attached to Audacity logs what the plug-in is given (gdb_time_info.py): for each playback
and for two offline applications of the effect to the whole track afterwards, the instances of the plug-in
made, the host's calls that prepare them (effMainsChanged, the rates set) and the samplePos of every time info
Audacity answers. Under gdb Audacity falls behind the device, so the recordings of a traced run have gaps:
take the levels from a run without --trace.
"""
import argparse
import os
import shutil
import signal
import sys
import tempfile
import time

import wav_io
from audacity_session import AudacitySession, VirtualDisplay, prepare_home
from jack_device import Capture, JackServer
from realtime_panel import add_realtime_effect, leave_only_enabled
from time_info import TimeInfoLog, summary
from x_input import XInput

RATE = 48000
TONE_SECONDS, SILENT_SECONDS = 2.0, 10.0   # every playback is stopped before the track's end
FIRST_PLAY_SECONDS, SECOND_PLAY_SECONDS = 2.4, 3.0   # the first stopped while the tone's echoes ring loud
JACK_HOST = "JACK Audio Connection Kit"
# Where the second playback of each case starts (s), the track silent there.
SECOND_STARTS = (3.0, 5.0)


class Realtime:
    def __init__(self, args):
        self.args = args
        self.work = args.work or tempfile.mkdtemp(prefix="qv-audacity-realtime-")
        os.makedirs(self.work, exist_ok=True)
        self.home = os.path.join(self.work, "home")
        self.rows = []

    def path(self, name):
        return os.path.join(self.work, name)

    def row(self, text):
        self.rows.append(text)
        print(text, flush=True)

    def register(self, display, server):
        """A first start registers the plug-in; then it is left the only realtime effect enabled."""
        session = AudacitySession(self.home, display, self.path("audacity.log"), server.env())
        session.quit()
        registry = os.path.join(self.home, ".config", "audacity", "pluginregistry.cfg")
        print(f"disabled {leave_only_enabled(registry, 'tessel')} other realtime effects", flush=True)

    def play(self, session, server, trace, start, seconds, wav, label):
        """Plays the track from start (s) for about seconds and stops, recording what Audacity plays."""
        capture = Capture(server, wav, self.path("jack_capture.log"))
        try:
            if trace:
                trace.mark(label)
            session.do(f"SelectTime: Start={start} End={start}")
            session.do("DefaultPlayStop:")
            server.wait_playing(True)
            time.sleep(seconds)
            if server.playing():   # (the toggle would start a playback that had ended)
                session.do("DefaultPlayStop:")
            server.wait_playing(False)
        finally:
            capture.stop()
        return wav_io.read(wav)

    def first_playback(self, label, played):
        onset = next((f for f in range(played.frames) if played.frame_peak(f) > wav_io.SILENT), None)
        if onset is None:
            raise RuntimeError(f"{label}: Audacity played nothing")
        tone_end = onset + int(TONE_SECONDS * RATE)
        after = wav_io.sounding(played, tone_end)
        if not after[0]:
            raise RuntimeError(f"{label}: no echo after the tone: is the realtime effect on the track?")
        stop = after[2] + 1
        ringing = wav_io.sounding(played, max(tone_end, stop - RATE // 10), stop)[3]
        self.row(f"{label}: peak {wav_io.sounding(played)[3]:.4f}; after the tone (ms from its end) "
                 f"{wav_io.describe_sounding(played, tone_end, origin=tone_end)}; the last 100 ms before the stop "
                 f"peak {ringing:.4f}")

    def second_playback(self, label, played):
        self.row(f"{label}: {wav_io.describe_sounding(played)} (ms from the recording's start; "
                 f"{played.ms(played.frames):.0f} ms recorded)")

    def cases(self, session, server, trace):
        for number, start in enumerate(SECOND_STARTS, 1):
            label = f"case {number}, first playback from 0 s"
            self.first_playback(label, self.play(session, server, trace, 0.0, FIRST_PLAY_SECONDS,
                                                 self.path(f"play-{number}-a.wav"), label))
            label = f"case {number}, second playback from {start:g} s (silence there)"
            self.second_playback(label, self.play(session, server, trace, start, SECOND_PLAY_SECONDS,
                                                  self.path(f"play-{number}-b.wav"), label))

    def offline(self, session, trace):
        """Two offline applications of the effect to the whole track, for what the trace shows of them."""
        name = session.effect_command("tessel")
        for number in (1, 2):
            trace.mark(f"offline application {number} to the whole track")
            session.do("SelectAll:")
            session.do(f"{name}:")

    def run(self):
        print(f"work folder: {self.work}", flush=True)
        track = self.path("tone-then-silence.wav")
        wav_io.write(track, wav_io.tone_then_silence(RATE, TONE_SECONDS, SILENT_SECONDS))
        prepare_home(self.home, self.args.plugin, audio_host=JACK_HOST)
        display = VirtualDisplay()
        server = JackServer(self.home, self.path("jackd.log"), rate=RATE)
        try:
            self.register(display.name, server)
            session = AudacitySession(self.home, display.name, self.path("audacity.log"), server.env())
            trace = None
            try:
                if self.args.trace:
                    trace = TimeInfoLog(session.process.pid, self.path("time-info.log"), self.path("gdb.log"))
                    trace.mark("the effect added to the track")
                session.do(f'Import2: Filename="{track}"')
                add_realtime_effect(session, XInput(display.name), "tone-then-silence")
                self.cases(session, server, trace)
                if trace:
                    self.offline(session, trace)
            finally:
                session.quit()
                if trace:
                    trace.close()
        finally:
            server.stop()
            display.stop()
        print("\nsummary (48 kHz; silent: |x| <= 1e-5 in both channels)")
        for row in self.rows:
            print("  " + row)
        if trace:
            print("what the plug-in was given (gdb):")
            for line in summary(self.path("time-info.log")):
                print("  " + line)
        if not self.args.keep:
            shutil.rmtree(self.home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("plugin", help="the legacy-interface plug-in (.so) to measure")
    parser.add_argument("--work", help="folder for the files (default: a new one under /tmp)")
    parser.add_argument("--trace", action="store_true", help="log what the plug-in is given, with gdb")
    parser.add_argument("--keep", action="store_true", help="keep the scratch home")
    args = parser.parse_args()
    args.plugin = os.path.abspath(args.plugin)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("realtime: terminated"))   # so that every process started ends
    try:
        Realtime(args).run()
    except (RuntimeError, TimeoutError, EOFError) as problem:
        print(f"realtime: {problem}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
