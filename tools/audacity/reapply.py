"""The effect applied a second time to a silent stretch of the track after a loud one, in Audacity, against a
fresh render of what that stretch held. Runs in measure.py's second session, with the states as user presets.

The track: a 440 Hz sine of 2 s (0.5), then 4 s of silence, 48 kHz stereo. Each case applies the effect with
one state to a first selection, then with the same or another state to the silent stretch (2 to 6 s). The second
application renders only what its selection holds: the first application's echoes there, or silence where
the first selection was the tone alone. Nothing of what the first application heard may sound in it. For each
case one row: what the second selection held, and the second application's output over it against qvrender
rendering what it held as Audacity calls (a fresh instance: started at 44.1 kHz, the state and every parameter
handed over, 48 kHz set without a suspend, blocks of 8192), with the frames that sound where that render is
silent (|x| <= 1e-5): an echo heard where there should be silence. Times are in ms from the second
selection's start.
"""
import math

import wav_io

RATE = 48000
TONE_SECONDS, SILENT_SECONDS = 2.0, 4.0
SILENT_STRETCH = (TONE_SECONDS, TONE_SECONDS + SILENT_SECONDS)
# Ringing states (plain values): A as the click meter's A, 316 ms (290 ms in Audacity, see the README),
# feedback 0.6, mix 0.5; B 200 ms (0.1 x 10^0.3 s), feedback 0.3, mix 0.8.
BASE = ["delaymode=0", "simpl_timerng=1", "simpl_timel_sync=0", "simpl_timer_sync=0", "simpl_offst=0.5",
        "simpl_unlink=0", "simpl_pingpong=0"]
STATES = {
    "ringA": BASE + ["simpl_timel=0.5", "simpl_timer=0.5", "simpl_fb=0.6", "master_mix=0.5"],
    "ringB": BASE + ["simpl_timel=0.3", "simpl_timer=0.3", "simpl_fb=0.3", "master_mix=0.8"],
}
# (label, first selection in s, its state, second state); the second selection is always SILENT_STRETCH.
CASES = [
    ("the whole file, then its silent stretch, the same state", (0.0, 6.0), "ringA", "ringA"),
    ("the whole file, then its silent stretch, another state", (0.0, 6.0), "ringA", "ringB"),
    ("the tone alone, then the silent stretch, the same state", (0.0, 2.0), "ringA", "ringA"),
    ("the tone alone, then the silent stretch, another state", (0.0, 2.0), "ringA", "ringB"),
]


def prepare(measure):
    """The input and the states' files, in the work folder."""
    wav_io.write(measure.path("tone-then-silence.wav"), wav_io.tone_then_silence(RATE, TONE_SECONDS, SILENT_SECONDS))
    for name, attributes in STATES.items():
        sets = [a for s in attributes for a in ("--set", s)]
        measure.qvrender("state", measure.path(f"{name}.state"), "--plugin", measure.args.plugin, *sets)


def add_presets(measure):
    for name in STATES:
        measure.add_user_preset(name, measure.path(f"{name}.state"))


def select_and_apply(session, name, selection, state):
    session.do("SelectAll:")
    session.do(f"SelectTime: Start={selection[0]} End={selection[1]}")
    session.do(f'{name}: Use_Preset="User Preset:{state}"')


def heard_where_silent(reference, output):
    """Frames where output sounds and reference is silent: (count, first, last, peak)."""
    frames = [f for f in range(min(reference.frames, output.frames))
              if reference.frame_peak(f) <= wav_io.SILENT < output.frame_peak(f)]
    if not frames:
        return 0, None, None, 0.0
    return len(frames), frames[0], frames[-1], max(output.frame_peak(f) for f in frames)


def compare_row(measure, label, held, reference, output):
    count, first, last, peak = heard_where_silent(wav_io.read(reference), wav_io.read(output))
    echo = "nothing" if not count else \
        (f"{count} frames ({1000.0 * count / RATE:.1f} ms), from {1000.0 * first / RATE:.1f} to "
         f"{1000.0 * last / RATE:.1f} ms, peak {peak:.4f} ({20 * math.log10(peak):.1f} dBFS)")
    output_level = wav_io.describe_sounding(wav_io.read(output))
    differing = measure.qvrender("compare", reference, output)
    line = (f"{label}: the second selection held {held}; the second application {output_level}; sounding where "
            f"the fresh render is silent: {echo}; against the fresh render: {differing}")
    measure.rows.append(line)
    print(line, flush=True)


def run(measure, session, name):
    """Every case, in the session; one row each."""
    first_frame, last_frame = (int(s * RATE) for s in SILENT_STRETCH)
    for number, (label, first_selection, first_state, second_state) in enumerate(CASES, 1):
        stem = measure.path(f"reapply-{number}")
        session.load(measure.path("tone-then-silence.wav"))
        select_and_apply(session, name, first_selection, first_state)
        session.export(f"{stem}-first.wav")
        select_and_apply(session, name, SILENT_STRETCH, second_state)
        session.export(f"{stem}-second.wav")
        held = wav_io.read(f"{stem}-first.wav").slice(first_frame, last_frame)
        wav_io.write(f"{stem}-held.wav", held)
        wav_io.write(f"{stem}-output.wav", wav_io.read(f"{stem}-second.wav").slice(first_frame, last_frame))
        measure.qvrender("render", f"{stem}-held.wav", f"{stem}-fresh.wav", "--state",
                         measure.path(f"{second_state}.state"), "--mode", "at-once", "--prepare-rate", "44100",
                         "--resend-params", "--plugin", measure.args.plugin)
        compare_row(measure, f"applied again, {label}", wav_io.describe_sounding(held), f"{stem}-fresh.wav",
                    f"{stem}-output.wav")
