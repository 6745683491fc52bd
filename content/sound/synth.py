"""Small synthesis kit on numpy arrays of float samples (mono, RATE Hz, nominal range -1..1)."""
import math

import numpy

RATE = 44100


def seconds(n):
    return numpy.arange(int(round(n * RATE))) / float(RATE)


def silence(length):
    return numpy.zeros(int(round(length * RATE)))


def noise(length, rng, colour="white"):
    n = int(round(length * RATE))
    white = rng.standard_normal(n)
    if colour == "white":
        return white / 3.0
    if colour == "brown":
        out = numpy.cumsum(white)
        out -= numpy.convolve(out, numpy.ones(512) / 512.0, mode="same")  # keep it centred
        return out / (numpy.abs(out).max() + 1e-9)
    # Pink: white through a few first-order low-passes summed (Voss-like), good enough for whooshes.
    out = numpy.zeros(n)
    for cutoff, gain in ((40, 1.0), (200, 0.7), (1000, 0.5), (5000, 0.35)):
        out += lowpass(white, cutoff) * gain
    return out / (numpy.abs(out).max() + 1e-9)


def lowpass(x, cutoff):
    """One-pole low-pass, vectorised through an exponential kernel."""
    a = math.exp(-2 * math.pi * cutoff / RATE)
    length = min(len(x), int(RATE * 6 / max(cutoff, 1)) + 8)
    kernel = (1 - a) * a ** numpy.arange(length)
    return fft_convolve(x, kernel)


def fft_convolve(x, kernel):
    """Linear convolution cut to len(x), through the FFT for long inputs."""
    if len(x) * len(kernel) < 2_000_000:
        return numpy.convolve(x, kernel)[:len(x)]
    size = 1 << int(math.ceil(math.log2(len(x) + len(kernel))))
    out = numpy.fft.irfft(numpy.fft.rfft(x, size) * numpy.fft.rfft(kernel, size), size)
    return out[:len(x)]


def highpass(x, cutoff):
    return x - lowpass(x, cutoff)


def bandpass(x, low, high):
    return lowpass(highpass(x, low), high)


def envelope(length, attack, decay, curve=4.0, hold=0.0):
    """Rises linearly over attack, holds, then falls exponentially to silence at length."""
    t = seconds(length)
    env = numpy.ones_like(t)
    if attack > 0:
        env = numpy.minimum(env, t / attack)
    start = attack + hold
    tail = numpy.clip((t - start) / max(decay, 1e-6), 0, None)
    env *= numpy.where(t > start, numpy.exp(-curve * tail), 1.0)
    # Close smoothly over the last 5 ms so nothing clicks at the end.
    fade = min(len(t), int(0.005 * RATE))
    if fade:
        env[-fade:] *= numpy.linspace(1, 0, fade)
    return env


def sweep(length, f0, f1, shape="exp", wave="sine", rng=None):
    """An oscillator whose frequency glides from f0 to f1 over the length."""
    t = seconds(length)
    frac = t / max(length, 1e-6)
    if shape == "exp":
        freq = f0 * (f1 / f0) ** frac
    else:
        freq = f0 + (f1 - f0) * frac
    phase = 2 * math.pi * numpy.cumsum(freq) / RATE
    return oscillator(phase, wave)


def oscillator(phase, wave):
    if wave == "sine":
        return numpy.sin(phase)
    if wave == "saw":
        # A band-limited-ish saw: the first harmonics summed (the voices stay low, so 24 do).
        out = numpy.zeros_like(phase)
        for k in range(1, 25):
            out += numpy.sin(k * phase) / k
        return out * 0.55
    if wave == "triangle":
        return 2 / math.pi * numpy.arcsin(numpy.sin(phase))
    raise ValueError(wave)


def tone(length, freq, partials=((1, 1.0),), decay=1.0, attack=0.002, vibrato=0.0, vib_rate=5.0):
    t = seconds(length)
    f = freq * (1 + vibrato * numpy.sin(2 * math.pi * vib_rate * t))
    phase = 2 * math.pi * numpy.cumsum(f) / RATE
    out = numpy.zeros_like(t)
    for ratio, gain in partials:
        out += gain * numpy.sin(ratio * phase)
    return out * envelope(length, attack, decay)


def pluck(length, freq, rng, brightness=0.5, decay=0.996):
    """Karplus-Strong string, computed a period at a time."""
    n = int(round(length * RATE))
    period = max(2, int(round(RATE / freq)))
    out = numpy.zeros(n + period + 1)
    burst = rng.uniform(-1, 1, period)
    burst = lowpass(burst, 800 + 6000 * brightness)
    out[:period] = burst / (numpy.abs(burst).max() + 1e-9)
    pos = period
    while pos < n:
        end = min(pos + period, n)
        prev = out[pos - period:end - period]
        prev2 = out[pos - period - 1:end - period - 1] if pos > period else numpy.concatenate(
            ([0.0], out[pos - period:end - period - 1]))
        out[pos:end] = decay * 0.5 * (prev + prev2)
        pos = end
    return out[:n] * envelope(length, 0.001, length, curve=1.0)


def mix_into(target, sound, at, gain=1.0, wrap=False):
    """Adds sound into target starting at sample `at`; with wrap, what runs past the end continues
    at the start (so a loop's tails land in its own beginning and it repeats seamlessly)."""
    n = len(target)
    at = int(at) % n if wrap else int(at)
    end = at + len(sound)
    if not wrap:
        if at >= n:
            return
        target[at:min(end, n)] += gain * sound[:max(0, min(end, n) - at)]
        return
    idx = 0
    while idx < len(sound):
        chunk = min(len(sound) - idx, n - at)
        target[at:at + chunk] += gain * sound[idx:idx + chunk]
        idx += chunk
        at = 0


def fade_edges(x, fade_in=0.0015, fade_out=0.006):
    """Raised-cosine ramps at both ends, so a sound never starts or stops on a step (a click)."""
    out = numpy.array(x, dtype=numpy.float64)

    def rise(length):
        n = min(len(out), int(length * RATE))
        return 0.5 - 0.5 * numpy.cos(numpy.linspace(0, numpy.pi, n))

    head, tail = rise(fade_in), rise(fade_out)[::-1]
    out[:len(head)] *= head
    out[len(out) - len(tail):] *= tail
    return out


def concat(*parts):
    return numpy.concatenate(parts)


def pad_to(x, length):
    n = int(round(length * RATE))
    if len(x) >= n:
        return x[:n]
    return numpy.concatenate([x, numpy.zeros(n - len(x))])
