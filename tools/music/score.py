#!/usr/bin/env python3
"""Compiles a plain text score (data/music/*.score) to a standard MIDI file and renders it
to Ogg Vorbis with FluidSynth and a General MIDI soundfont.

    score.py SCORE --midi OUT.mid                      compile only
    score.py SCORE --ogg OUT.ogg --soundfont SF2 [--work DIR]

The score, one statement a line; a word starting with '#' starts a comment:

    tempo 120                 beats a minute
    beats 4                   beats a bar
    loop                      the piece loops: rendered so its end runs into its start
    length 5000               a piece that ends: its length in ms (a tail rings out to it)
    instrument NAME program P [channel C] [volume V] [pan P] [reverb R] [drums]
    section NAME              the lines after it, up to the next section, are its parts:
    section NAME like OTHER [transpose SEMITONES]   OTHER's parts, each one written anew replaced
    NAME: TOKENS              the part of an instrument in the section
    form A B A C              the sections in the order they play

Tokens of a part: NOTE/BEATS (C4/1, F#5/0.5, Bb3/1.5), a chord C4+E4+G4/2, a rest r/1,
`v90` to set the loudness of the notes after it (1..127), and `|` between bars (every bar
must be full). A part of drums takes kick snare hat ohat clap ride crash tom1 tom2 shaker
rim in place of notes. Every part of a section lasts as long as the section.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile

TICKS = 480
DRUMS = {"kick": 36, "rim": 37, "snare": 38, "clap": 39, "hat": 42, "ohat": 46, "crash": 49,
         "ride": 51, "tom1": 45, "tom2": 48, "shaker": 70, "tamb": 54, "cowbell": 56}
LETTERS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class ScoreError(Exception):
    pass


def note_number(name):
    if len(name) < 2 or name[0].upper() not in LETTERS:
        return None
    semi, i = LETTERS[name[0].upper()], 1
    if name[i] == "#":
        semi, i = semi + 1, i + 1
    elif name[i] == "b":
        semi, i = semi - 1, i + 1
    try:
        octave = int(name[i:])
    except ValueError:
        return None
    n = 12 * (octave + 1) + semi
    return n if 0 <= n <= 127 else None


class Score:
    def __init__(self, path):
        self.path = path
        self.tempo, self.beats, self.loop, self.length_ms = 120.0, 4, False, None
        self.instruments = {}  # name -> dict
        self.sections = {}     # name -> {instrument: [(beat, dur, notes, vel)], "_len": beats}
        self.form = []
        self.read()

    def fail(self, line, why):
        raise ScoreError(f"{self.path}:{line}: {why}")

    def read(self):
        section = None
        with open(self.path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                w = raw.split()
                # A comment starts at a word that starts with '#' (a sharp, as in F#4, is not one).
                w = w[:next((i for i, x in enumerate(w) if x.startswith("#")), len(w))]
                if not w:
                    continue
                text = " ".join(w)
                head = w[0]
                if head.endswith(":"):
                    if section is None:
                        self.fail(n, "a part before any section")
                    self.part(n, section, head[:-1], w[1:])
                elif head == "tempo" and len(w) == 2:
                    self.tempo = self.number(n, w[1], 20, 300)
                elif head == "beats" and len(w) == 2:
                    self.beats = int(self.number(n, w[1], 1, 16))
                elif head == "loop" and len(w) == 1:
                    self.loop = True
                elif head == "length" and len(w) == 2:
                    self.length_ms = self.number(n, w[1], 100, 600000)
                elif head == "instrument" and len(w) >= 3:
                    self.instrument(n, w)
                elif head == "section" and len(w) in (2, 4, 6):
                    if w[1] in self.sections:
                        self.fail(n, f"section '{w[1]}' is written twice")
                    self.close(section)
                    section = w[1]
                    self.sections[section] = {"_len": None, "_line": n, "_at": {}, "_vel": {}, "_last": {},
                                              "_copied": set()}
                    if len(w) > 2:
                        self.copy(n, section, w[2:])
                elif head == "form" and len(w) >= 2:
                    self.close(section)
                    section = None
                    for s in w[1:]:
                        if s not in self.sections:
                            self.fail(n, f"no section '{s}' above this line")
                    self.form = w[1:]
                else:
                    self.fail(n, f"cannot read '{text}'")
        self.close(section)
        if not self.form:
            self.fail(n, "the score has no form")
        if self.loop == (self.length_ms is not None):
            self.fail(n, "a score either loops or has a length")

    def number(self, line, word, lo, hi):
        try:
            v = float(word)
        except ValueError:
            self.fail(line, f"'{word}' is not a number")
        if not lo <= v <= hi:
            self.fail(line, f"{word} is outside {lo} .. {hi}")
        return v

    def instrument(self, n, w):
        name = w[1]
        ins = {"program": 0, "channel": len(self.instruments), "volume": 100, "pan": 64,
               "reverb": 40, "drums": False}
        i = 2
        while i < len(w):
            key = w[i]
            if key == "drums":
                ins["drums"], ins["channel"] = True, 9
                i += 1
                continue
            if key not in ins or i + 1 >= len(w):
                self.fail(n, f"an instrument takes program, channel, volume, pan, reverb, drums; not '{key}'")
            ins[key] = int(self.number(n, w[i + 1], 0, 127))
            i += 2
        if ins["channel"] > 15:
            self.fail(n, "channels are 0 .. 15")
        self.instruments[name] = ins

    def expand(self, n, tokens):
        """[ TOKENS ]xN plays the tokens N times."""
        out, i = [], 0
        while i < len(tokens):
            t = tokens[i]
            if t == "[":
                j = i + 1
                while j < len(tokens) and not tokens[j].startswith("]"):
                    if tokens[j] == "[":
                        self.fail(n, "a repeat inside a repeat")
                    j += 1
                if j == len(tokens) or not tokens[j][2:].isdigit() or tokens[j][:2] != "]x":
                    self.fail(n, "a repeat is [ TOKENS ]xN")
                out += tokens[i + 1:j] * int(tokens[j][2:])
                i = j + 1
            else:
                if t.startswith("]"):
                    self.fail(n, "a ']' without its '['")
                out.append(t)
                i += 1
        return out

    def copy(self, n, section, w):
        """section NAME like OTHER [transpose SEMITONES]: OTHER's parts, moved in pitch
        (the drums stay); a part written in the new section replaces the copied one."""
        if w[0] != "like" or (len(w) == 4 and w[2] != "transpose") or len(w) not in (2, 4):
            self.fail(n, "a section is 'section NAME [like OTHER [transpose SEMITONES]]'")
        if w[1] not in self.sections or self.sections[w[1]]["_len"] is None:
            self.fail(n, f"no section '{w[1]}' above this line")
        semis = int(self.number(n, w[3], -24, 24)) if len(w) == 4 else 0
        base, sec = self.sections[w[1]], self.sections[section]
        for name in base["_at"]:
            drums = self.instruments[name]["drums"]
            sec[name] = [(b, d, keys if drums else [k + semis for k in keys], v) for b, d, keys, v in base[name]]
            if any(not 0 <= k <= 127 for _, _, keys, _ in sec[name] for k in keys):
                self.fail(n, f"'{name}' moved out of the MIDI range")
            for key in ("_at", "_vel", "_last"):
                sec[key][name] = base[key][name]
            sec["_copied"].add(name)

    def part(self, n, section, name, tokens):
        """A part; the same instrument again in a section carries on where it stopped."""
        if name not in self.instruments:
            self.fail(n, f"no instrument '{name}'")
        ins = self.instruments[name]
        sec = self.sections[section]
        if name in sec["_copied"]:  # written anew over the copy
            sec["_copied"].discard(name)
            del sec[name], sec["_at"][name]
        notes = sec.setdefault(name, [])
        beat = sec["_at"].get(name, 0.0)
        bar_start, vel = beat, sec["_vel"].get(name, 90)
        for t in self.expand(n, tokens):
            if t == "|":  # whole bars since the last one (a repeat may span several)
                bars = (beat - bar_start) / self.beats
                if bars < 0.5 or abs(bars - round(bars)) > 1e-6:
                    self.fail(n, f"a bar of {beat - bar_start:g} beats, not {self.beats}")
                bar_start = beat
                continue
            if t[0] == "v" and t[1:].isdigit():
                vel = int(t[1:])
                if not 1 <= vel <= 127:
                    self.fail(n, f"loudness {vel} is outside 1 .. 127")
                continue
            if "/" not in t:
                self.fail(n, f"'{t}' is not NOTE/BEATS")
            what, dur = t.rsplit("/", 1)
            d = self.number(n, dur, 1 / 64, 64)
            if what != "r":
                keys = []
                for k in what.split("+"):
                    num = DRUMS.get(k) if ins["drums"] else note_number(k)
                    if num is None:
                        self.fail(n, f"'{k}' is not a {'drum' if ins['drums'] else 'note'}")
                    keys.append(num)
                notes.append((beat, d, keys, vel))
            beat += d
        rest = (beat - bar_start) / self.beats
        if abs(rest - round(rest)) > 1e-6:
            self.fail(n, f"a line ends inside a bar ({beat - bar_start:g} of {self.beats} beats)")
        sec["_at"][name], sec["_vel"][name], sec["_last"][name] = beat, vel, n

    def close(self, section):
        """Every part of a section lasts as long as the others."""
        if section is None:
            return
        sec = self.sections[section]
        if not sec["_at"]:
            self.fail(sec["_line"], f"section '{section}' has no parts")
        first = next(iter(sec["_at"]))
        for name, beats in sec["_at"].items():
            if abs(beats - sec["_at"][first]) > 1e-6:
                self.fail(sec["_last"][name], f"'{name}' lasts {beats:g} beats in section '{section}', "
                                              f"'{first}' {sec['_at'][first]:g}")
        sec["_len"] = sec["_at"][first]

    def form_beats(self):
        return sum(self.sections[s]["_len"] for s in self.form)


    def midi(self, passes, end_beats):
        """A format 0 MIDI file of the form played `passes` times, running to end_beats."""
        events = []  # (tick, order, bytes)
        events.append((0, 0, bytes([0xFF, 0x51, 3]) + int(60e6 / self.tempo).to_bytes(3, "big")))
        for ins in self.instruments.values():
            c = ins["channel"]
            if not ins["drums"]:
                events.append((0, 1, bytes([0xC0 | c, ins["program"]])))
            for cc, v in ((7, ins["volume"]), (10, ins["pan"]), (91, ins["reverb"]), (93, 0)):
                events.append((0, 1, bytes([0xB0 | c, cc, v])))
        at = 0.0
        for _ in range(passes):
            for s in self.form:
                sec = self.sections[s]
                for name in sec["_at"]:
                    notes = sec[name]
                    c = self.instruments[name]["channel"]
                    for beat, d, keys, vel in notes:
                        on = round((at + beat) * TICKS)
                        off = round((at + beat + d) * TICKS) - 1  # off just before the next on
                        for k in keys:
                            events.append((on, 3, bytes([0x90 | c, k, vel])))
                            events.append((max(on + 1, off), 2, bytes([0x80 | c, k, 0])))
                at += sec["_len"]
        end = round(end_beats * TICKS)
        events.append((end, 4, bytes([0xB0, 91, self.instruments[next(iter(self.instruments))]["reverb"]])))
        events.sort(key=lambda e: (e[0], e[1]))
        track, last = bytearray(), 0
        for tick, _, data in events:
            track += vlq(tick - last) + data
            last = tick
        track += b"\x00\xFF\x2F\x00"
        return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + track


def vlq(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise ScoreError(f"{cmd[0]} failed: {r.stderr.strip()}")


def render(score, ogg, soundfont, work):
    rate = 44100
    beat_s = 60.0 / score.tempo
    body = score.form_beats()
    with tempfile.TemporaryDirectory(dir=work) as tmp:
        mid, wav = os.path.join(tmp, "piece.mid"), os.path.join(tmp, "piece.wav")
        if score.loop:
            # Three passes; the middle one is taken, so its start carries the tails of the
            # pass before it and its end runs on into the same notes: the seam is seamless.
            with open(mid, "wb") as f:
                f.write(score.midi(3, 3 * body + 4))
            start, frames = round(body * beat_s * rate), round(body * beat_s * rate)
            trim = ["trim", f"{start}s", f"{frames}s"]
        else:
            length_beats = score.length_ms / 1000 / beat_s
            with open(mid, "wb") as f:
                f.write(score.midi(1, length_beats + 1))
            frames = round(score.length_ms / 1000 * rate)
            trim = ["pad", "0", "2", "trim", "0s", f"{frames}s", "fade", "t", "0", "-0", "0.4"]
        # Chorus off: its drifting modulation would differ between passes.
        run(["fluidsynth", "-ni", "-q", "-C", "0", "-R", "1", "-g", "0.7", "-r", str(rate),
             "-F", wav, "-T", "wav", "-O", "float", soundfont, mid])
        run(["sox", wav, "-C", "5", ogg] + trim + ["gain", "-n", "-3"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("score")
    ap.add_argument("--midi")
    ap.add_argument("--ogg")
    ap.add_argument("--soundfont")
    ap.add_argument("--work", default=None)
    a = ap.parse_args()
    try:
        score = Score(a.score)
        if a.midi:
            with open(a.midi, "wb") as f:
                f.write(score.midi(1, score.form_beats()))
        if a.ogg:
            if not a.soundfont:
                raise ScoreError("--ogg needs --soundfont")
            render(score, a.ogg, a.soundfont, a.work)
    except (ScoreError, OSError) as e:
        print(f"score: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
