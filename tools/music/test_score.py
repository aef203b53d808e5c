"""The score compiler: faults named by file and line, and the MIDI it writes."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import score  # noqa: E402

HEAD = "tempo 120\nbeats 4\nloop\ninstrument lead program 12\ninstrument kit drums\n"


def compile_text(text):
    with tempfile.NamedTemporaryFile("w", suffix=".score", delete=False) as f:
        f.write(text)
    try:
        return score.Score(f.name)
    finally:
        os.unlink(f.name)


class Faults(unittest.TestCase):
    def test_each_fault_names_its_line(self):
        cases = [
            (HEAD + "section A\nlead: C4/3 |\nform A\n", 7, "a bar of 3 beats"),
            (HEAD + "section A\nlead: C4/4\nkit: kick/8\nform A\n", 8, "'kit' lasts 8 beats"),
            (HEAD + "section A\nlead: C4/4\nkit: kick/2\nform A\n", 8, "a line ends inside a bar"),
            (HEAD + "section A\nlead: H4/4\nform A\n", 7, "'H4' is not a note"),
            (HEAD + "section A\nkit: boom/4\nform A\n", 7, "'boom' is not a drum"),
            (HEAD + "section A\nlead: C4/4\nform A B\n", 8, "no section 'B'"),
            (HEAD + "section A\npiano: C4/4\nform A\n", 7, "no instrument 'piano'"),
            (HEAD + "section A\nlead: [ C4/1 C4/1\nform A\n", 7, "a repeat is"),
            (HEAD + "section A\nlead: C4/4 v200\nform A\n", 7, "loudness 200"),
            (HEAD + "lead: C4/4\n", 6, "a part before any section"),
            ("tempo 120\nlength 3000\nloop\ninstrument a program 1\nsection A\na: C4/4\nform A\n", 7,
             "either loops or has a length"),
        ]
        for text, line, says in cases:
            with self.subTest(says=says):
                with self.assertRaises(score.ScoreError) as e:
                    compile_text(text)
                self.assertIn(f".score:{line}: ", str(e.exception))
                self.assertIn(says, str(e.exception))


class Midi(unittest.TestCase):
    def test_a_score_becomes_a_standard_midi_file(self):
        s = compile_text(HEAD + "section A\nlead: v80 [ C4/1 E4+G4/1 ]x2 | # a comment, F#4 a sharp\n"
                         "lead: F#4/4\nkit: [ kick/1 ]x8\nform A A\n")
        self.assertEqual(s.form_beats(), 16)
        m = s.midi(1, 16)
        self.assertEqual(m[:4], b"MThd")
        self.assertEqual(m[8:10], b"\x00\x00")  # format 0
        self.assertEqual(int.from_bytes(m[12:14], "big"), score.TICKS)
        track = m[22:]
        ons = sum(1 for i in range(len(track) - 2) if track[i] & 0xF0 == 0x90 and track[i + 2] == 80)
        self.assertEqual(ons, 2 * (2 * 3 + 1))  # the lead's notes (the kit plays at 90), twice
        self.assertIn(bytes([0x90, 66, 80]), track)  # F#4 read as a note, not a comment
        self.assertTrue(track.endswith(b"\xFF\x2F\x00"))

    def test_a_section_like_another_is_moved_in_pitch_and_its_parts_can_be_replaced(self):
        s = compile_text(HEAD + "section A\nlead: C4/4\nkit: kick/4\n"
                         "section B like A transpose 2\n"
                         "section C like A\nlead: E4/2 G4/2\nform A B C\n")
        self.assertEqual(s.sections["B"]["lead"][0][2], [62])      # C4 up a tone
        self.assertEqual(s.sections["B"]["kit"][0][2], [36])       # the drums stay
        self.assertEqual([n[2] for n in s.sections["C"]["lead"]], [[64], [67]])  # written anew
        self.assertEqual(s.form_beats(), 12)


if __name__ == "__main__":
    unittest.main()
