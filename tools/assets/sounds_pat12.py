"""Spoken lines for floors 1 and 2 that came with the second round of tools: the doctor on
the six new tools, Ben's and Robo's later states, where a tool goes on the body, the star
chart; Ben's and Robo's own new lines.

Run through tools/assets/build, after sounds.py.
"""

import os
import tempfile

from sounds import BEN, CHILD_VOICE, DOCTOR, DOCTOR_VOICE, ROBO, ROBOT_VOICE, speak

DOCTOR_LINES = {
    "bakingsodainfo": "Baking soda calms a sore tummy.",
    "shovelinfo": "A shovel digs in the sand.",
    "bluewatertankinfo": "Cool water cools you down.",
    "redwatertankinfo": "Warm water warms you up.",
    "greenoxygenmaskinfo": "A green mask helps you breathe.",
    "redoxygenmaskinfo": "A red mask helps you breathe.",
    "benbetter2book": "Any oxygen mask helps Ben.",
    "benhealedbook": "Ben is all better!",
    "better3patientben": "Ben can breathe again!",
    "robobetter2book": "Now he is icy! Warm water!",
    "robohealedbook": "Robo is all better!",
    "better3patientrobo": "Robo is good as new!",
    "onthehead": "Try it on the head!",
    "onthearm": "Try it on the arm!",
    "onthetummy": "Try it on the tummy!",
    "starchart": "A star for every patient you help!",
}

BEN_LINES = {
    "stuck": "I'm stuck in the sand!",
    "tummy": "My tummy hurts.",
    "phew": "Phew, that's better!",
}

ROBO_LINES = {
    "hot": "Beep! Too hot!",
    "cold": "Brr! So cold!",
}


def main():
    with tempfile.TemporaryDirectory() as work:
        for name, text in DOCTOR_LINES.items():
            speak(text, DOCTOR_VOICE, os.path.join(DOCTOR, name + ".wma"), work)
        for name, text in BEN_LINES.items():
            speak(text, CHILD_VOICE, os.path.join(BEN, name + ".wma"), work)
        for name, text in ROBO_LINES.items():
            speak(text, ROBOT_VOICE, os.path.join(ROBO, name + ".wma"), work)


if __name__ == "__main__":
    main()
