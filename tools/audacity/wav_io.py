"""32-bit float WAV files (what Audacity exports and jack_capture records here), read and written without
third-party modules, and the levels the measurements report."""
import array
import math
import struct

FLOAT_FORMAT, EXTENSIBLE_FORMAT = 3, 0xFFFE
SILENT = 1e-5   # a frame is silent when every channel is within this of 0


class Wav:
    def __init__(self, rate, channels, samples):
        self.rate, self.channels, self.samples = rate, channels, samples   # samples interleaved

    @property
    def frames(self):
        return len(self.samples) // self.channels

    def frame_peak(self, frame):
        base = frame * self.channels
        return max(abs(x) for x in self.samples[base:base + self.channels])

    def slice(self, first, last):
        """Frames [first, last) as a new file."""
        return Wav(self.rate, self.channels, self.samples[first * self.channels:last * self.channels])

    def ms(self, frame):
        return 1000.0 * frame / self.rate


def read(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise RuntimeError(f"{path}: not a WAV file")
    pos, fmt = 12, None
    while pos + 8 <= len(data):
        chunk, size = struct.unpack_from("<4sI", data, pos)
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", body)
            if tag == EXTENSIBLE_FORMAT:
                tag = struct.unpack_from("<H", body, 24)[0]
            fmt = (tag, channels, rate, bits)
        elif chunk == b"data" and fmt:
            tag, channels, rate, bits = fmt
            if tag != FLOAT_FORMAT or bits != 32:
                raise RuntimeError(f"{path}: format {tag} of {bits} bits, not 32-bit float")
            samples = array.array("f")
            samples.frombytes(body[:len(body) - len(body) % 4])
            return Wav(rate, channels, samples)
        pos += 8 + size + (size & 1)
    raise RuntimeError(f"{path}: no audio data")


def write(path, wav):
    body = array.array("f", wav.samples).tobytes()
    frame_bytes = wav.channels * 4
    fmt = struct.pack("<HHIIHH", FLOAT_FORMAT, wav.channels, wav.rate, wav.rate * frame_bytes, frame_bytes, 32)
    with open(path, "wb") as out:
        out.write(struct.pack("<4sI4s", b"RIFF", 4 + 8 + len(fmt) + 8 + len(body), b"WAVE"))
        out.write(struct.pack("<4sI", b"fmt ", len(fmt)) + fmt)
        out.write(struct.pack("<4sI", b"data", len(body)) + body)


def tone_then_silence(rate, tone_seconds, silent_seconds, hz=440.0, level=0.5):
    """A stereo sine for tone_seconds, then silence."""
    tone = int(tone_seconds * rate)
    samples = array.array("f", bytes(4 * 2 * (tone + int(silent_seconds * rate))))
    for n in range(tone):
        samples[2 * n] = samples[2 * n + 1] = level * math.sin(2 * math.pi * hz * n / rate)
    return Wav(rate, 2, samples)


def sounding(wav, first=0, last=None):
    """Where wav sounds (a frame not silent) within [first, last): (count, first frame, last frame, peak)."""
    last = wav.frames if last is None else last
    count, first_found, last_found, peak = 0, None, None, 0.0
    for frame in range(first, last):
        level = wav.frame_peak(frame)
        if level > SILENT:
            count += 1
            first_found = frame if first_found is None else first_found
            last_found = frame
        peak = max(peak, level)
    return count, first_found, last_found, peak


def describe_sounding(wav, first=0, last=None, origin=0):
    """Where wav sounds within [first, last), in ms from the frame origin."""
    count, first_found, last_found, peak = sounding(wav, first, last)
    if not count:
        return f"silent (peak {peak:.2g})"
    return (f"sounds in {count} frames ({wav.ms(count):.1f} ms), from {wav.ms(first_found - origin):.1f} to "
            f"{wav.ms(last_found - origin):.1f} ms, peak {peak:.4f} ({20 * math.log10(peak):.1f} dBFS)")
