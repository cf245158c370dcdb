#!/usr/bin/env python3
"""The scoring of scripts/voicegen.py --measure and its loudness, on known cases.

Runs without flite or the recogniser: only the pure functions are used."""

import math
import os
import sys
import unittest

sys.dont_write_bytecode = True  # the test leaves nothing behind in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import voicegen  # noqa: E402


def sine(amplitude, seconds, freq=997.0, rate=voicegen.RATE):
    return [int(round(amplitude * 32767 * math.sin(2 * math.pi * freq * i / rate))) for i in range(int(seconds * rate))]


class WordErrorRate(unittest.TestCase):
    def test_known_pairs_of_said_and_heard_give_their_rate(self):
        cases = [
            # said, heard, word error rate
            ("Well done!", "well done", 0.0),
            ("Spray the dirty spot!", "spray the journey spot", 0.25),          # one word replaced
            ("Dust away the cobweb!", "dust away the", 0.25),                    # one word dropped
            ("Let's go!", "let's go go", 0.5),                                   # one word added
            ("Not the bomb!", "", 1.0),                                          # nothing heard
            ("Hooray!", "carry a", 2.0),                                         # more wrong than said
            ("Snip, snip, snip the messy bush!", "snip snip snip nancy bush", 2 / 6),
        ]
        for said, heard, rate in cases:
            with self.subTest(said=said, heard=heard):
                self.assertAlmostEqual(voicegen.word_error_rate(said, heard), rate)

    def test_case_punctuation_numbers_and_hyphens_are_not_errors(self):
        cases = [
            ("Play a game to open stop 5!", "play a game to open stop five"),
            ("Play a game to open stop 16!", "play a game to open stop sixteen"),
            ("Stop 21", "stop twenty one"),
            ("Time's up!", "time's up"),
            ("Ask a grown-up to help!", "ask a grown up to help"),
            ("Oops! No room for pictures right now.", "OOPS no room for pictures right now"),
        ]
        for said, heard in cases:
            with self.subTest(said=said):
                self.assertEqual(voicegen.word_error_rate(said, heard), 0.0)

    def test_a_line_with_no_words_is_refused(self):
        with self.assertRaises(ValueError):
            voicegen.word_error_rate("!?", "anything")


class Loudness(unittest.TestCase):
    def test_a_sine_near_one_kilohertz_reads_its_mean_square_level(self):
        # BS.1770's reference: at 997 Hz the loudness is the RMS level in dB (sine: peak - 3.01 dB).
        self.assertAlmostEqual(voicegen.loudness(sine(0.1, 2.0)), -23.01, delta=0.2)
        self.assertAlmostEqual(voicegen.loudness(sine(0.5, 2.0)), -9.03, delta=0.2)

    def test_silence_has_no_loudness(self):
        self.assertEqual(voicegen.loudness([0] * voicegen.RATE), -math.inf)

    def test_quiet_gaps_do_not_lower_the_loudness_of_the_words(self):
        # Three seconds of silence between two seconds of words lower their mean square by 4 dB;
        # the gate keeps the blocks of words, and only those that straddle an edge pull it down.
        words = sine(0.1, 1.0)
        gapped = words + [0] * (3 * voicegen.RATE) + words
        self.assertAlmostEqual(voicegen.loudness(gapped), voicegen.loudness(words), delta=1.0)

    def test_tidied_clips_of_different_levels_come_out_equally_loud(self):
        quiet, loud = sine(0.05, 0.8, 440), sine(0.6, 0.3, 440)
        a, b = voicegen.tidy(quiet, -20.0), voicegen.tidy(loud, -20.0)
        self.assertAlmostEqual(voicegen.loudness(a), -20.0, delta=0.1)
        self.assertAlmostEqual(voicegen.loudness(b), -20.0, delta=0.1)

    def test_a_clip_too_peaky_for_the_loudness_is_held_under_the_peak(self):
        click = [0] * 4000 + [30000] + [0] * 4000
        out = voicegen.tidy(click, -3.0)
        self.assertLessEqual(max(abs(s) for s in out), round(voicegen.PEAK * 32767))
        self.assertGreater(max(abs(s) for s in out), 0.88 * 32767)


if __name__ == "__main__":
    unittest.main()
