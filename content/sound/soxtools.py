"""sox and oggenc around numpy samples: filters and reverb, level checks, Ogg Vorbis encoding."""
import io
import re
import subprocess
import wave

import numpy

from synth import RATE


def to_wav_bytes(samples, channels=1):
    """Float samples (n,) or (n, channels) in -1..1 -> 16-bit WAV bytes."""
    data = numpy.asarray(samples)
    if data.ndim == 1:
        data = data[:, None]
    pcm = numpy.clip(numpy.round(data * 32767.0), -32768, 32767).astype("<i2")
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(data.shape[1])
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()


def from_wav_bytes(data):
    with wave.open(io.BytesIO(data), "rb") as w:
        channels = w.getnchannels()
        frames = numpy.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(numpy.float64)
    frames /= 32767.0
    return frames if channels == 1 else frames.reshape(-1, channels)


def sox_effects(samples, effects, float_headroom=8.0):
    """Runs samples through a sox effects chain (list of words) and returns the result.

    The samples are scaled down before and up after so that filters and reverb cannot clip on the
    way through the 16-bit pipe."""
    data = numpy.asarray(samples) / float_headroom
    channels = 1 if data.ndim == 1 else data.shape[1]
    out = subprocess.run(["sox", "-q", "-t", "wav", "-", "-t", "wav", "-b", "16", "-"] + list(effects),
                         input=to_wav_bytes(data, channels), capture_output=True, check=True).stdout
    return from_wav_bytes(out) * float_headroom


def normalise(samples, peak_db=-3.0):
    peak = float(numpy.abs(samples).max())
    if peak <= 0:
        return samples
    return samples * (10 ** (peak_db / 20.0) / peak)


def encode_ogg(samples, path, quality=4):
    """Writes Ogg Vorbis through oggenc (reads the WAV on stdin)."""
    data = numpy.asarray(samples)
    channels = 1 if data.ndim == 1 else data.shape[1]
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-o", path, "-"],
                   input=to_wav_bytes(data, channels), check=True)


_STAT = re.compile(r"^(Pk lev dB|RMS lev dB|Length s)\s+(\S+)", re.M)


def stats(path):
    """sox's view of a file: peak and RMS level (dBFS, loudest channel) and length in seconds."""
    text = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True,
                          check=True).stderr
    found = {}
    for key, value in _STAT.findall(text):
        try:
            found[key] = float(value)
        except ValueError:
            found[key] = float("-inf")
    return {"peak_db": found.get("Pk lev dB", float("-inf")), "rms_db": found.get("RMS lev dB", float("-inf")),
            "length": found.get("Length s", 0.0)}
