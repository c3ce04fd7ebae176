"""Sounds of the help screen and the music of the elevator and the arcade games.

Run through tools/assets/build after sounds.py. The tunes are quieter than speech: an object
plays them at full volume, under the doctor's words, once through from when its screen is
shown (an object's sound does not start again by itself), so each lasts longer than a visit.
"""

import math
import os
import tempfile

from sounds import DOCTOR, DOCTOR_VOICE, RATE, ROOT, encode, speak, write_wav

HELP_LINES = {
    "bodyhead": "That is your head. You think with it!",
    "bodyheart": "Your heart goes thump, thump!",
    "bodytummy": "Your tummy holds your lunch!",
    "bodyquiz": "Touch the body to win stars!",
    "freshstart": "Next time, a brand new game!",
}


def tune(target, work, bpm, chords, melody, bars, level, bell):
    """A tune: chords on every beat pair, a melody of scale steps (None: rest)."""
    beat = 60 / bpm
    scale = [0, 2, 4, 5, 7, 9, 11, 12, 14, 16]
    total = int(bars * 4 * beat * RATE)
    samples = [0.0] * total

    def tone(start, length, freq, amp, decay):
        s0 = int(start * RATE)
        w = 2 * math.pi * freq / RATE
        for i in range(min(int(length * RATE), total - s0)):
            t = i / RATE
            env = math.exp(-t * decay) * min(1.0, t * 100)
            samples[s0 + i] += amp * env * (math.sin(w * i) + bell * math.sin(3 * w * i))

    def freq(semitones):
        return 261.63 * 2 ** (semitones / 12)

    for bar in range(bars):
        chord = chords[bar % len(chords)]
        for step in range(2):
            for n in chord:
                tone((bar * 4 + step * 2) * beat, 2 * beat, freq(n - 12), 0.07, 2.0)
        for step in range(8):  # eighth notes
            index = melody[(bar * 8 + step) % len(melody)]
            if index is not None:
                tone((bar * 4 + step / 2) * beat, beat, freq(scale[index]), 0.14, 4.0)
    # Quiet ends: no click when the tune starts or is cut off.
    ramp = int(0.05 * RATE)
    wav = os.path.join(work, "tune.wav")
    write_wav(wav, samples, level, fade_in=ramp, fade_out=ramp)
    encode(wav, target, bitrate="32k")


def main():
    with tempfile.TemporaryDirectory() as work:
        for name, text in HELP_LINES.items():
            speak(text, DOCTOR_VOICE, os.path.join(DOCTOR, name + ".wma"), work)
        # The elevator: a slow, swaying lift tune, longer than a ride.
        tune(os.path.join(ROOT, "screens", "elevator", "sounds", "lifttune.wma"), work,
             bpm=84, chords=[[0, 4, 7], [2, 5, 9], [-1, 2, 7], [0, 4, 7]],
             melody=[4, None, 5, None, 4, None, 2, None, 0, None, 2, 4, None, None, None, None,
                     5, None, 6, None, 5, None, 3, None, 1, None, 3, 4, None, None, None, None],
             bars=8, level=0.35, bell=0.5)
        # The arcade games: quick and bouncy, a minute: longer than a round.
        tune(os.path.join(ROOT, "GlobalReferences", "sounds", "arcadetune.wma"), work,
             bpm=140, chords=[[0, 4, 7], [5, 9, 12], [7, 11, 14], [5, 9, 12]],
             melody=[0, 2, 4, 7, 4, 2, 4, None, 5, 4, 2, 4, 7, None, 7, None,
                     9, 7, 5, 4, 5, 4, 2, None, 4, 2, 1, 2, 0, None, 0, None],
             bars=35, level=0.3, bell=0.2)


if __name__ == "__main__":
    main()
