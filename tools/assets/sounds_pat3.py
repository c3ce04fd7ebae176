"""Floor 3's spoken lines beyond the rooms' own: the doctor on the floor's ten safety tools,
the tool cupboard and the three patients (checks, medical-book hints, the healed line), and
the patients' own voices.

Run through tools/assets/build, after sounds.py.
"""

import os
import tempfile

from sounds import CHILD_VOICE, DOCTOR, DOCTOR_VOICE, ROOT, speak

SCREENS = os.path.join(ROOT, "screens")

DOCTOR_LINES = {
    "signcupboard": "The tool cupboard.",
    "stopsigninfo": "The stop sign. Stop still!",
    "dropsigninfo": "The drop sign. Drop down low!",
    "rollsigninfo": "The roll sign. Roll over!",
    "redfireextinguisherinfo": "The red one, with a flame.",
    "bluefireextinguisherinfo": "The blue one, with waves.",
    "greenfireextinguisherinfo": "The green one, with squares.",
    "orangefireextinguisherinfo": "The orange one, with zigzags.",
    "purplefireextinguisherinfo": "The purple one, with stars.",
    "polkadotfireextinguisherinfo": "The pink one, with dots.",
    "stripedfireextinguisherinfo": "The yellow one, with stripes.",
    "finncheck": "Finn's tail is on fire!",
    "finnbetter2book": "Now roll! The roll sign.",
    "finnwellbook": "Finn is all better!",
    "better3patientfinn": "Stop, drop and roll!",
    "cosmocheck": "Cosmo's suit is smoking!",
    "cosmodefaultbook": "Green smoke! The green one.",
    "cosmobetter1book": "Blue smoke! The blue one.",
    "cosmobetter2book": "Hot boots! Red or orange.",
    "cosmowellbook": "Cosmo is all better!",
    "better3patientcosmo": "Cosmo is cool again!",
    "piacheck": "Pia's paints are smoking!",
    "piadefaultbook": "Purple smoke! The purple one.",
    "piabetter1book": "Dotty smoke! The dotty one.",
    "piabetter2book": "Stripy smoke! The stripy one.",
    "piawellbook": "Pia is all better!",
    "better3patientpia": "Pia's paints are safe!",
}

# The patients' voices, in their rooms' sounds folders, named <patient><line>.wma.
PATIENT_LINES = {
    ("floor3fireroom", "finn"): {
        "hot": "My tail is hot!",
        "ouch": "Ouch!",
        "better": "Ooh, that's better.",
        "thanks": "Thank you, doctor!",
    },
    ("floor3spaceroom", "cosmo"): {
        "smoke": "My suit is smoking!",
        "ouch": "Ouch!",
        "better": "Ooh, that's better.",
        "thanks": "Thank you, doctor!",
    },
    ("floor3artroom", "pia"): {
        "smoke": "My paints are smoking!",
        "ouch": "Ouch!",
        "better": "Ooh, that's better.",
        "thanks": "Thank you, doctor!",
    },
}


def main():
    with tempfile.TemporaryDirectory() as work:
        for name, text in DOCTOR_LINES.items():
            speak(text, DOCTOR_VOICE, os.path.join(DOCTOR, name + ".wma"), work)
        for (room, patient), lines in PATIENT_LINES.items():
            for name, text in lines.items():
                speak(text, CHILD_VOICE,
                      os.path.join(SCREENS, room, "sounds", patient + name + ".wma"), work)


if __name__ == "__main__":
    main()
