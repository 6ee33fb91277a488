#!/usr/bin/env python3
"""Checks the equaliser view's curves against scipy.signal.

Each filter is built again from its analog prototype (a peaking section, or
Butterworth-style high/low-pass sections of the given quality), taken to
48 kHz with scipy.signal.bilinear at the prewarped frequency and evaluated
with scipy.signal.freqz at the view's column frequencies. The view's values
(0.01 dB) must agree within 0.01 dB.

usage: eqview_curve_check.py DUMP_PROGRAM
"""
import subprocess
import sys

import numpy as np
from scipy import signal

FS = 48000.0
TWO_PI_F = float(np.float32(2 * np.pi))

# Second-order qualities (high-pass, low-pass).
Q = {
    'a': (0.707106544800711, 0.7071446287005226), 'b': (0.5773504926818718, 0.5774155654292669),
    'c': (0.9999992045996837, 0.9997589510477013), 'd1': (1.3065644940070889, 1.3067514717803075),
    'd2': (0.5411964065845227, 0.5411366136198881), 'e1': (1.6180339888271817, 1.6180339888271817),
    'e2': (0.6180339887902606, 0.6180339887902606), 'f1': (0.5176381882164414, 0.5175921050402528),
    'f2': (1.931851489633714, 1.9314301856396467), 'g1': (2.246979603823764, 2.246979603823764),
    'g2': (0.8019377357999808, 0.8019377357999808), 'g3': (0.5549581321144866, 0.5549581321144866),
    'h1': (0.5097956299341924, 0.509862408694738), 'h2': (0.6013447988467182, 0.6013821034084735),
    'h3': (0.8999759830684372, 0.9000991248190391), 'h4': (2.5629186436560953, 2.563485122055519),
}
F = '1'
CASCADES = {
    40: [F], 42: [F], 44: [F], 8: ['a'], 10: ['b'], 12: [F, F], 14: [F, 'c'], 16: [F, 'b'], 18: [F, 'a'],
    20: ['d1', 'd2'], 22: ['b', 'b'], 24: ['a', 'a'], 46: [F, 'e1', 'e2'], 48: [F, 'b', 'b'],
    50: [F, 'a', 'c'], 52: ['f1', 'a', 'f2'], 54: ['b', 'b', 'b'], 56: [F, F, 'c', 'c'],
    58: [F, 'g1', 'g2', 'g3'], 60: [F, 'b', 'b', 'b'], 62: [F, 'c', 'd1', 'd2'],
    26: ['h1', 'h2', 'h3', 'h4'], 28: ['b', 'b', 'b', 'b'], 30: ['d1', 'd2', 'd1', 'd2'],
}


def digital(b_s, a_s, w0):
    """Analog prototype normalised to 1 rad/s, prewarped to w0 rad/sample."""
    wa = 2 * FS * np.tan(w0 / 2)
    n = len(a_s) - 1
    b = np.array(b_s, dtype=float) * np.array([wa ** k for k in range(n + 1)])
    a = np.array(a_s, dtype=float) * np.array([wa ** k for k in range(n + 1)])
    return signal.bilinear(b, a, FS)


def section(kind, q, w0):
    if kind == 'hp1':
        return digital([1, 0], [1, 1], w0)
    if kind == 'lp1':
        return digital([0, 1], [1, 1], w0)
    if kind == 'hp2':
        return digital([1, 0, 0], [1, 1 / q, 1], w0)
    return digital([0, 0, 1], [1, 1 / q, 1], w0)  # lp2


def db_at(sections, cols):
    w = np.array(cols) * TWO_PI_F / FS
    total = np.zeros(len(cols))
    for b, a in sections:
        _, h = signal.freqz(b, a, worN=w)
        total += 20 * np.log10(np.abs(h))
    return total


def expected(kind, code, f, g, q, cols):
    if kind == 'band':
        # The view takes A, w0, sin w0 and cos w0 in single precision: the
        # peaking section built from those values, evaluated by scipy.
        amp = float(np.float32(10.0) ** np.float32(g / 40.0))
        w0 = np.float32(np.float32(f) * np.float32(TWO_PI_F) / np.float32(FS))
        sn, cs = float(np.float32(np.sin(float(w0)))), float(np.float32(np.cos(float(w0))))
        alpha = sn / (2 * q)
        b = [1 + alpha * amp, -2 * cs, 1 - alpha * amp]
        a = [1 + alpha / amp, -2 * cs, 1 - alpha / amp]
        return db_at([(b, a)], cols)
    lp = code & 1
    w0 = f * TWO_PI_F / FS
    secs = []
    for s in CASCADES[code & ~1]:
        if s == F:
            secs.append(section('lp1' if lp else 'hp1', 0, w0))
        else:
            secs.append(section('lp2' if lp else 'hp2', Q[s][lp], w0))
    return db_at(secs, cols)


def prototype_band(f, g, q, cols):
    """The same band from its analog prototype in double precision."""
    amp = 10.0 ** (g / 40.0)
    b, a = digital([1, amp / q, 1], [1, 1 / (amp * q), 1], f * TWO_PI_F / FS)
    return db_at([(b, a)], cols)


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    groups = {}
    for line in out.split('\n'):
        if not line:
            continue
        kind, code, f, g, q, col, val = line.split()
        groups.setdefault((kind, int(code), float(f), float(g), float(q)), []).append((float(col), int(val)))
    if len(groups) < 8 + 48 * 3:
        print('dump incomplete: %d filters' % len(groups))
        return 1
    worst, bad, single = 0.0, 0, 0.0
    for (kind, code, f, g, q), pts in sorted(groups.items()):
        cols = [p[0] for p in pts]
        want = expected(kind, code, f, g, q, cols)
        if kind == 'band':
            # Single precision moves a band only a little off the ideal one.
            ideal = prototype_band(f, g, q, cols)
            single = max(single, float(np.max(np.abs(np.array([p[1] for p in pts]) / 100.0 - ideal))))
        for (col, val), ref in zip(pts, want):
            if val <= -32767 or ref < -327.6:
                continue  # the view's floor
            err = abs(val / 100.0 - ref)
            worst = max(worst, err)
            if err > 0.01:
                bad += 1
                if bad <= 20:
                    print('%s code %d f %g g %g q %g at %.3f Hz: view %.2f dB, scipy %.4f dB'
                          % (kind, code, f, g, q, col, val / 100.0, ref))
    print('%d filters, worst difference %.4f dB, %d outside 0.01 dB' % (len(groups), worst, bad))
    print('bands against the double-precision prototype: worst %.4f dB' % single)
    if single > 0.05:
        return 1
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
