#!/usr/bin/env python3
"""Writes the two example signatures: pen positions "x,y", y downwards, in a 600 by 200 box.

The report draws a signature at a fifth of its size with its origin 80 points above the signature
line, so the box is placed at y 190 to 390: the writing then rests just above the line.

Each stroke is a run of pen-down points; an empty line lifts the pen between strokes. The strokes
imitate joined-up handwriting: a capital, a run of loops whose heights follow the letters, and an
underline flourish. The output is deterministic, so the committed files can be regenerated.
"""
import math
import random
import sys
from pathlib import Path


def capital(x0, top, height, rng):
    """A tall looped capital: down stroke, then a bowl back to the top."""
    points = []
    for i in range(24):
        t = i / 23
        points.append((x0 + 6 * t + rng.uniform(-0.6, 0.6), top + height * t))
    for i in range(30):
        a = math.pi * (1.5 - i / 29 * 1.6)
        points.append((x0 + 18 + 22 * math.cos(a), top + height * 0.35 + height * 0.35 * math.sin(a)))
    return points


def cursive_word(x0, baseline, letters, rng):
    """Joined loops, one per letter; ascenders and descenders change the loop's height."""
    points = []
    x = x0
    for letter in letters:
        rise = {"a": 28, "d": 70, "l": 75, "h": 72, "t": 60, "k": 72, "b": 72, "f": 70}.get(letter, 30)
        drop = 40 if letter in "gjpqy" else 0
        steps = 24
        for i in range(steps):
            t = i / (steps - 1) * 2 * math.pi
            py = baseline - rise * (1 - math.cos(t)) / 2 + drop * math.sin(t / 2) ** 2
            # Loops turn back at the top of each letter; the whole word leans to the right.
            px = x + 5.5 * t + 10 * math.sin(t) + (baseline - py) * 0.3 + rng.uniform(-0.5, 0.5)
            points.append((px, py))
        x += 5.5 * 2 * math.pi
    return points, x


def underline(x0, x1, y, rng):
    points = []
    for i in range(30):
        t = i / 29
        points.append((x0 + (x1 - x0) * t, y + 8 * math.sin(t * math.pi) - 14 * t + rng.uniform(-0.4, 0.4)))
    return points


def signature(first_initial_x, words, seed):
    rng = random.Random(seed)
    strokes = [capital(first_initial_x, 30, 120, rng)]
    x = first_initial_x + 45
    for letters in words:
        word, x = cursive_word(x, 140, letters, rng)
        strokes.append(word)
        x += 22
    strokes.append(underline(first_initial_x + 10, min(x, 590), 176, rng))
    return strokes


BOX_TOP = 190


def write(path, strokes):
    lines = []
    for stroke in strokes:
        for px, py in stroke:
            # Keep every point inside the box and off zero, which would read as a pen-up point.
            px = min(max(px, 1.0), 599.0)
            py = BOX_TOP + min(max(py, 1.0), 199.0)
            lines.append(f"{px:.1f},{py:.1f}")
        lines.append("")
    Path(path).write_text("\n".join(lines) + "\n", newline="\n")


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    write(folder / "subject_signature.txt", signature(20, ["ane", "doe"], seed=7))
    write(folder / "operator_signature.txt", signature(30, ["am", "whitaker"], seed=11))


if __name__ == "__main__":
    main()
