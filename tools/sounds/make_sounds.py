#!/usr/bin/env python3
"""Writes the game's sound effects into content/audio/ as 16-bit mono WAV files.

Every clip is synthesised from noise, sweeps and partials with a fixed seed, so a rerun writes the
same bytes. Each clip peaks at HEADROOM below full scale: many play at once and the mixer's
limiter only has to catch the rare pile-up. Run from the repository root:

    python3 tools/sounds/make_sounds.py [OUT_DIR]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
HEADROOM = 0.5  # every clip peaks at -6 dBFS
TAU = 2 * math.pi


def samples(seconds):
    return range(int(seconds * RATE))


class Noise:
    """White noise with one-pole low-pass and high-pass shaping."""

    def __init__(self, seed, low=1.0, high=0.0):
        self.rng = random.Random(seed)
        self.low, self.high = low, high
        self.lp = 0.0
        self.hp_prev = 0.0

    def next(self):
        white = self.rng.uniform(-1, 1)
        self.lp += (white - self.lp) * self.low
        out = self.lp - self.hp_prev * self.high
        self.hp_prev = self.lp
        return out


def env(t, attack, decay):
    return min(1.0, t / attack if attack > 0 else 1.0) * math.exp(-t * decay)


def sweep_phase(f0, f1, seconds):
    """Phases of a tone gliding from f0 to f1 (exponentially) over `seconds`."""
    phase, out = 0.0, []
    n = int(seconds * RATE)
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / max(1, n - 1))
        phase += TAU * f / RATE
        out.append(phase)
    return out


def gunshot(seed, seconds, crack, body_hz, body, decay, tail=0.0, tail_decay=6.0):
    n1, n2 = Noise(seed, low=crack), Noise(seed + 1, low=0.05)
    ph = sweep_phase(body_hz, body_hz * 0.45, seconds)
    out = []
    for i in samples(seconds):
        t = i / RATE
        v = n1.next() * env(t, 0.0005, decay)
        v += body * math.sin(ph[i]) * env(t, 0.001, decay * 0.7)
        v += tail * n2.next() * env(t, 0.004, tail_decay)
        out.append(v)
    return out


def explosion(seed, seconds, size):
    n1, n2 = Noise(seed, low=0.12), Noise(seed + 1, low=0.02)
    ph = sweep_phase(70 * (1.4 - size * 0.5), 28, seconds)
    out = []
    for i in samples(seconds):
        t = i / RATE
        crackle = n1.next() * env(t, 0.002, 5 / size)
        rumble = 3.5 * n2.next() * env(t, 0.01, 2.2 / size)
        boom = 0.8 * math.sin(ph[i]) * env(t, 0.003, 3 / size)
        out.append(crackle + rumble + boom)
    return out


def whoosh(seed, seconds, centre):
    n = Noise(seed, low=centre, high=0.9)
    out = []
    for i in samples(seconds):
        t = i / RATE
        shape = math.sin(math.pi * t / seconds) ** 2
        out.append(n.next() * shape)
    return out


def tone(seconds, notes, wave_kind="sine", decay=8.0):
    """Notes: (start, frequency) pairs; each rings until the next."""
    out = []
    for i in samples(seconds):
        t = i / RATE
        start, f = ([(s, f) for s, f in notes if s <= t] or [notes[0]])[-1]
        local = t - start
        if local < 0:
            out.append(0.0)
            continue
        x = TAU * f * local
        if wave_kind == "square":
            v = 0.6 * math.copysign(1, math.sin(x)) * 0.5 + 0.5 * math.sin(x)
        else:
            v = math.sin(x) + 0.3 * math.sin(2 * x)
        out.append(v * env(local, 0.003, decay))
    return out


def mechanical(seed, clicks):
    """Clicks and clacks: (time, pitch, loudness)."""
    seconds = max(c[0] for c in clicks) + 0.12
    n = Noise(seed, low=0.6, high=0.5)
    out = [0.0] * int(seconds * RATE)
    for when, pitch, loud in clicks:
        start = int(when * RATE)
        for i in range(int(0.08 * RATE)):
            t = i / RATE
            if start + i >= len(out):
                break
            out[start + i] += loud * (0.6 * n.next() + math.sin(TAU * pitch * t)) * env(t, 0.0003, 70)
    return out


def loop_of(seconds, f):
    """A loop: f(t) built from whole cycles so that it has no seam."""
    return [f(i / RATE) for i in samples(seconds)]


def engine_like(base, buzz, seed):
    n = Noise(seed, low=0.3)
    return loop_of(1.0, lambda t: sum(math.sin(TAU * base * k * t) / k for k in range(1, 6)) +
                   buzz * n.next())


def footstep(seed, pitch):
    n = Noise(seed, low=0.25)
    out = []
    for i in samples(0.14):
        t = i / RATE
        out.append((n.next() * 1.2 + 0.6 * math.sin(TAU * pitch * t)) * env(t, 0.002, 45))
    return out


def zap(f0, f1, seconds, seed, grit=0.2):
    ph = sweep_phase(f0, f1, seconds)
    n = Noise(seed, low=0.7)
    out = []
    for i in samples(seconds):
        t = i / RATE
        v = math.copysign(1, math.sin(ph[i])) * 0.5 + math.sin(ph[i] * 1.5) * 0.4
        out.append((v + grit * n.next()) * env(t, 0.002, 3.5 / seconds))
    return out


def punch(seed):
    n = Noise(seed, low=0.2)
    ph = sweep_phase(140, 50, 0.25)
    return [(0.8 * math.sin(ph[i]) + 0.7 * n.next()) * env(i / RATE, 0.001, 22) for i in samples(0.25)]


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def delayed(clip, seconds):
    return [0.0] * int(seconds * RATE) + clip


CLIPS = {
    # guns, one voice each
    "Pistol": lambda: gunshot(1, 0.35, 0.6, 220, 0.5, 28, 0.5, 9),
    "Revolver": lambda: gunshot(2, 0.55, 0.5, 150, 0.8, 18, 0.8, 6),
    "Rifle": lambda: gunshot(3, 0.3, 0.75, 260, 0.4, 30, 0.4, 10),
    "MachineGun": lambda: gunshot(4, 0.18, 0.8, 300, 0.35, 40, 0.3, 16),
    "Minigun": lambda: gunshot(5, 0.09, 0.9, 340, 0.3, 60, 0.2, 30),
    "Shotgun": lambda: gunshot(6, 0.6, 0.35, 110, 1.0, 12, 1.2, 5),
    "Sniper": lambda: gunshot(7, 0.9, 0.9, 180, 0.7, 14, 1.0, 3.5),
    "Cannon": lambda: gunshot(8, 0.8, 0.25, 70, 1.4, 8, 1.5, 4),
    "Blaster": lambda: zap(1800, 300, 0.22, 9),
    "Plasma": lambda: zap(900, 120, 0.35, 10, 0.4),
    "GravityGun": lambda: zap(120, 900, 0.45, 11, 0.05),
    "RocketLaunch": lambda: mix(gunshot(12, 0.2, 0.3, 90, 0.8, 25), whoosh(13, 0.8, 0.15)),
    "GrenadeLaunch": lambda: gunshot(14, 0.3, 0.2, 95, 1.2, 20, 0.3, 12),
    "Pop": lambda: mix(gunshot(15, 0.2, 0.3, 400, 0.6, 35), tone(0.2, [(0, 700)], decay=30)),
    "Flame": lambda: loop_of(1.0, lambda t, n=Noise(16, low=0.15): n.next() * 1.5 *
                             (0.8 + 0.2 * math.sin(TAU * 7 * t))),
    # hand to hand
    "Swing": lambda: whoosh(17, 0.3, 0.35),
    "Punch": lambda: punch(18),
    "Chainsaw": lambda: engine_like(60, 0.8, 19),
    # the gun's hands
    "Reload": lambda: mechanical(20, [(0.0, 900, 0.7), (0.18, 600, 1.0), (0.42, 1200, 0.8)]),
    "DryFire": lambda: mechanical(21, [(0.0, 2400, 0.5)]),
    # what the shots hit and what blows up
    "ImpactHard": lambda: mix(mechanical(22, [(0.0, 1800, 0.8)]), gunshot(23, 0.12, 0.9, 500, 0.2, 45)),
    "ImpactFlesh": lambda: punch(24)[: int(0.18 * RATE)],
    "Explosion": lambda: explosion(25, 2.0, 1.0),
    "SmallExplosion": lambda: explosion(26, 1.1, 0.55),
    "FireBurst": lambda: mix(explosion(27, 0.9, 0.4), whoosh(28, 0.9, 0.2)),
    # the character
    "Footstep1": lambda: footstep(29, 90),
    "Footstep2": lambda: footstep(30, 110),
    "Jump": lambda: whoosh(31, 0.18, 0.5),
    "Land": lambda: footstep(32, 70)[: int(0.12 * RATE)],
    "Jetpack": lambda: loop_of(1.0, lambda t, n=Noise(33, low=0.3): 1.2 * n.next() +
                               0.4 * math.sin(TAU * 80 * t)),
    "PickupAmmo": lambda: mix(mechanical(34, [(0.0, 1500, 0.5), (0.07, 1100, 0.5)]),
                              tone(0.25, [(0, 660), (0.08, 880)], decay=14)),
    "PickupHealth": lambda: tone(0.45, [(0, 523), (0.1, 659), (0.2, 784)], decay=9),
    "PickupWeapon": lambda: mix(mechanical(35, [(0.0, 700, 0.8), (0.1, 1400, 0.6)]),
                                tone(0.3, [(0.05, 440), (0.15, 660)], decay=12)),
    # the interface and the match
    "UiClick": lambda: mechanical(36, [(0.0, 3200, 0.6)])[: int(0.05 * RATE)],
    "MatchStart": lambda: tone(0.9, [(0, 523), (0.15, 659), (0.3, 784), (0.45, 1047)], "square", 5),
    "MatchEnd": lambda: tone(1.2, [(0, 784), (0.2, 659), (0.4, 523), (0.6, 392)], "square", 3.5),
    "Frag": lambda: tone(0.4, [(0, 880), (0.1, 1319)], "square", 9),
    "Death": lambda: tone(0.8, [(0, 392), (0.2, 330), (0.4, 262)], "sine", 4),
    "Respawn": lambda: tone(0.5, [(0, 392), (0.12, 587), (0.24, 784)], "sine", 7),
}


def normalised(clip):
    peak = max(abs(x) for x in clip) or 1.0
    fade = int(0.004 * RATE)  # no click where a clip stops
    out = [x * HEADROOM / peak for x in clip]
    for i in range(min(fade, len(out))):
        out[-1 - i] *= i / fade
    return out


def write(path, clip):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(x * 32767))) for x in clip))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join("content", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in CLIPS.items():
        clip = make()
        # loops keep their seam: no fade at the end
        looping = name in ("Flame", "Chainsaw", "Jetpack")
        if looping:
            peak = max(abs(y) for y in clip) or 1.0
            out = [x * HEADROOM / peak for x in clip]
        else:
            out = normalised(clip)
        write(os.path.join(out_dir, name + ".wav"), out)
    print("wrote %d clips to %s" % (len(CLIPS), out_dir))


if __name__ == "__main__":
    main()
