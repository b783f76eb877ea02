#!/usr/bin/env python3
"""Loudness figures of a raw capture of the game's output, so that a mix can be judged by numbers.

A capture is what SDL's disk audio driver writes: interleaved stereo 32-bit float at 48 kHz, the format
the game opens its device with. Make one with tools/audio/capture.sh, or by hand:

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/level1.raw longshot --story 1 --level 1

and then:

    tools/audio/levels.py /tmp/level1.raw

Figures are unweighted dBFS: 20 log10 of the RMS or of the peak sample, both channels together (a
full-scale sine reads -3.0 dBFS RMS and 0.0 dBFS peak). Printed:
  - the whole capture's RMS and peak, and how many samples sit at or beyond the clip level;
  - the bed: the median RMS of 400 ms windows, which is the music wherever no shot sounds;
  - the loudest events: windows whose peak stands 6 dB or more above the bed's own peak level, with their
    time and peak, loudest first (a gunshot, a headshot call, being hit).
"""
import argparse
import array
import math
import sys


def dbfs(value):
    return -math.inf if value <= 0.0 else 20.0 * math.log10(value)


def fmt(value):
    return "-inf" if value == -math.inf else f"{value:6.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("capture", help="raw interleaved float32 samples")
    parser.add_argument("--rate", type=int, default=48000, help="frames per second (default 48000)")
    parser.add_argument("--channels", type=int, default=2, help="channels (default 2)")
    parser.add_argument("--skip", type=float, default=0.0, help="seconds to leave out at the start")
    parser.add_argument("--window", type=float, default=0.4, help="window in seconds (default 0.4)")
    parser.add_argument("--clip", type=float, default=0.999, help="|sample| counted as clipped (default 0.999)")
    parser.add_argument("--events", type=int, default=12, help="loudest events listed (default 12)")
    args = parser.parse_args()

    samples = array.array("f")
    try:
        with open(args.capture, "rb") as f:
            data = f.read()
    except OSError as e:
        sys.exit(f"levels: {args.capture}: {e.strerror}")
    usable = len(data) - len(data) % (4 * args.channels)
    samples.frombytes(data[:usable])
    if sys.byteorder != "little":
        samples.byteswap()
    start = int(args.skip * args.rate) * args.channels
    samples = samples[start:]
    if not samples:
        sys.exit(f"levels: {args.capture}: no samples after {args.skip} s")
    if any(math.isnan(s) or math.isinf(s) for s in samples):
        sys.exit(f"levels: {args.capture}: holds NaN or infinite samples (is it float32?)")

    per_window = max(1, int(args.window * args.rate)) * args.channels
    windows = []  # (time, rms, peak)
    total_square = 0.0
    peak = 0.0
    clipped = 0
    for begin in range(0, len(samples), per_window):
        chunk = samples[begin:begin + per_window]
        square = math.fsum(s * s for s in chunk)
        top = max(abs(min(chunk)), abs(max(chunk)))
        clipped += sum(1 for s in chunk if abs(s) >= args.clip)
        total_square += square
        peak = max(peak, top)
        windows.append((args.skip + begin / args.channels / args.rate, math.sqrt(square / len(chunk)), top))

    seconds = len(samples) / args.channels / args.rate
    rms = math.sqrt(total_square / len(samples))
    by_rms = sorted(w[1] for w in windows)
    bed = by_rms[len(by_rms) // 2]
    bed_peak = sorted(w[2] for w in windows)[len(windows) // 2]
    print(f"capture      {args.capture}: {seconds:.1f} s")
    print(f"rms          {fmt(dbfs(rms))} dBFS (whole capture)")
    print(f"peak         {fmt(dbfs(peak))} dBFS")
    print(f"clipped      {clipped} samples at or beyond {args.clip}")
    print(f"bed          {fmt(dbfs(bed))} dBFS rms, {fmt(dbfs(bed_peak))} dBFS peak (median {args.window:g} s window)")
    events = [w for w in windows if dbfs(w[2]) >= dbfs(bed_peak) + 6.0]
    events.sort(key=lambda w: -w[2])
    print(f"events       {len(events)} windows 6 dB or more above the bed's peak")
    for t, window_rms, window_peak in events[:args.events]:
        print(f"  {t:7.2f} s  peak {fmt(dbfs(window_peak))} dBFS  rms {fmt(dbfs(window_rms))} dBFS")


if __name__ == "__main__":
    main()
