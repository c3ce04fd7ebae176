"""Makes every sound of the sample game into data/Info: spoken lines (espeak-ng), effects
(sox) and the background music, all encoded as ".wma" (ffmpeg, wmav2).

Run through tools/assets/build.
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "data", "Info")
GLOBAL = os.path.join(ROOT, "GlobalReferences")
DOCTOR = os.path.join(GLOBAL, "doctor", "sounds")
ANN = os.path.join(ROOT, "screens", "floor1door1room", "sounds")
ZOE = os.path.join(ROOT, "screens", "floor2puzzleroom", "sounds")
BEN = os.path.join(ROOT, "screens", "floor1door2room", "sounds")
ROBO = os.path.join(ROOT, "screens", "floor2door1room", "sounds")
EFFECTS = os.path.join(GLOBAL, "sounds")

RATE = 22050

# A warm, slower voice for the doctor; a brighter, higher one for a child patient.
DOCTOR_VOICE = ["-v", "en-us+f3", "-s", "150", "-p", "48", "-g", "4"]
CHILD_VOICE = ["-v", "en-us+f4", "-s", "135", "-p", "78", "-g", "3"]

DOCTOR_LINES = {
    "hello": "Hi! Let's play doctor!",
    "helpmedicalbook": "Use the red book for a hint!",
    "helppatientroom": "Someone needs our help!",
    "helptoolroom": "Click a tool to put it in your bag.",
    "helpelevator": "Press a number to ride the elevator.",
    "helptoolitem": "Pick your tool, then use it!",
    "toomany": "Oh no, your bag is full!",
    "floordone": "Hooray! This floor is all well!",
    "startover": "Oops! Let's start over.",
    "tryagain": "Oops! Try again.",
    "goodtry": "Good try! Let's try again.",
    "signdoor1": "Ann's room.",
    "signdoor2": "Ben's room.",
    "signdoor3": "The tool room.",
    "signdoor4": "The elevator.",
    "annbetter2": "Ann's hand is all better!",
    "anndefaultbook": "Cool her hand with the wet sponge.",
    "annbetter1book": "Now put on the burn lotion.",
    "annhealedbook": "Ann is all better!",
    "anncheck": "No fever. Her hand hurts.",
    "handinfo": "This is your helping hand.",
    "medicalbookinfo": "The book gives you hints.",
    "spongeinfo": "A cool, wet sponge.",
    "burnlotioninfo": "Lotion soothes a burn.",
    "thermometerinfo": "It checks for a fever.",
    "blueoxygenmaskinfo": "A mask helps you breathe.",
    "batteryinfo": "A battery gives power.",
    "bencheck": "No fever. Let's help Ben!",
    "bendefaultbook": "Dig Ben out with the shovel.",
    "benbetter1book": "Baking soda for his tummy.",
    "robocheck": "Robots don't get fevers!",
    "robodefaultbook": "Robo needs a new battery.",
    "robobetter1book": "Robo is too hot! Cool water!",
    "signrobo": "Robo's room.",
    # floor 2: the lab
    "signlab": "The science lab.",
    "infolight": "A little light. It moves!",
    "infomatter": "An ice cube. It can melt!",
    "infogoal": "Bring it to the star!",
    "infoleftmirror": "This mirror turns it right.",
    "inforightmirror": "This mirror turns it down.",
    "infospipe": "This pipe sends it up.",
    "infosolidtoliquidpipe": "The warm pipe melts ice.",
    "infosolidobstacle": "Water gets through. Ice stops.",
    "infomudfilter": "The filter takes out the mud.",
    "inforedfactory": "This paints it red.",
    "infobluefactory": "This paints it blue.",
    "infopipe": "A glass tube. It goes straight.",
    "infostart": "Press go to try it!",
    "inforeset": "Press here to try again.",
    "infotoolbox": "Pick a piece from the toolbox.",
    "zoedefaultbook": "Zoe is cold. Make a lamp!",
    "zoebetter1book": "Make Zoe clean water!",
    "zoebetter2book": "Zoe is sad. Make a rainbow!",
    "zoehealedbook": "Zoe is all better!",
    "better1patientzoe": "A warm lamp for Zoe!",
    "better2patientzoe": "Clean water for Zoe!",
    "better3patientzoe": "Zoe is all better now!",
    # floor 3: the hall, Finn's cabin on fire, the space room and the art room
    "floor3hint": "Welcome to floor three!",
    "signspace": "The space room.",
    "signfire": "Finn's cabin.",
    "signart": "The art room.",
    "spacehint": "Look at the stars! Click them.",
    "arthint": "Move the mouse to paint!",
    "fire1": "Great spraying! Keep going!",
    "fire2": "Almost out! One more!",
    "fireout": "Hooray! The fire is out!",
    "finndefaultbook": "Stop, Finn! The stop sign.",
    "finnbetter1book": "Now drop! The drop sign.",
    "planetring": "A planet with rings!",
    "planetred": "A red planet. It is rocky!",
    "wormhole": "A wormhole! Whoosh!",
    "shootingstar": "A shooting star! Make a wish!",
    "rocket": "A rocket, round and round!",
}

# The questions the lab's goals ask (the doctor's voice, shared sounds).
QUESTION_LINES = {
    "askstar": "Can you bring the light to the star?",
    "askwater": "Melt the ice for the star!",
    "askcolours": "Make the light red, then blue!",
}

ANN_LINES = {
    "ouch": "Ouch!",
    "sore": "My hand hurts.",
    "better": "Ahh, that feels better.",
    "thanks": "Thank you, doctor!",
}

BEN_LINES = {
    "cough": "Cough, cough!",
    "ouch": "Ouch!",
    "thanks": "Thank you, doctor!",
}

# A low, even voice for the robot.
ROBOT_VOICE = ["-v", "en-us+m3", "-s", "130", "-p", "25", "-g", "6"]
ROBO_LINES = {
    "beep": "Beep. Low battery.",
    "ouch": "Bzzt!",
    "thanks": "Beep boop! Thank you!",
}

ZOE_LINES = {
    "cold": "Brr! I'm so cold.",
    "thirsty": "I'm thirsty.",
    "gloomy": "I feel a bit sad.",
    "thanks": "Thank you, doctor!",
}

# What each arcade screen says when it opens: the rule of its game, in the doctor's voice.
ARCADE_LINES = {
    "bobblerscreen": "Pop the germs, not the red cells!",
    "blinkerscreen": "Bounce the ball at the blocks!",
    "shooterscreen": "Zap the bugs! Dodge the drops.",
}

# Short effects as sox synthesis arguments (after "sox -n out.wav").
EFFECT_ARGS = {
    "pop": ["synth", "0.14", "sine", "500-1300", "fade", "0", "0.14", "0.09", "vol", "0.7"],
    "ding": ["synth", "0.9", "sine", "1318.5", "sine", "1975.5", "remix", "-",
             "fade", "0", "0.9", "0.8", "vol", "0.6"],
    "tada": ["synth", "0.8", "pluck", "523.25", "pluck", "659.25", "pluck", "783.99",
             "delay", "0", "0.09", "0.18", "remix", "-", "fade", "0", "0.8", "0.3",
             "vol", "0.8"],
    "boing": ["synth", "0.4", "sine", "300-120", "tremolo", "18", "60",
              "fade", "0", "0.4", "0.2", "vol", "0.7"],
    # A soft bump when a piece on the puzzle board stops, and a chime when a piece acts.
    "bonk": ["synth", "0.25", "sine", "180-90", "lowpass", "900", "fade", "0", "0.25", "0.2",
             "vol", "0.6"],
    # The shooter's zapper firing a spark.
    "zap": ["synth", "0.18", "square", "1400-300", "lowpass", "3000", "fade", "0", "0.18",
            "0.12", "vol", "0.4"],
    # The hose in Finn's cabin: a short hiss of water.
    "splash": ["synth", "0.5", "pinknoise", "lowpass", "2500", "highpass", "300",
               "fade", "0.03", "0.5", "0.3", "vol", "0.5"],
    "chime": ["synth", "0.5", "sine", "1046.5", "sine", "1568", "remix", "-",
              "fade", "0", "0.5", "0.45", "vol", "0.5"],
}


def run(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def encode(wav, target, bitrate="32k"):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    run(["ffmpeg", "-y", "-loglevel", "error", "-i", wav, "-ac", "1", "-ar", str(RATE),
         "-c:a", "wmav2", "-b:a", bitrate, "-map_metadata", "-1", "-fflags", "+bitexact",
         "-flags:a", "+bitexact", target])


def speak(text, voice, target, work):
    raw = os.path.join(work, "raw.wav")
    soft = os.path.join(work, "soft.wav")
    run(["espeak-ng", *voice, "-w", raw, text])
    # Trim the silence around the line, soften the top and even out the level.
    run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", soft, "silence", "1", "0.02", "0.5%",
         "reverse", "silence", "1", "0.02", "0.5%", "reverse", "lowpass", "5500",
         "bass", "+3", "pad", "0.03", "0.08", "norm", "-2"])
    seconds = float(subprocess.run(["soxi", "-D", soft], check=True, capture_output=True,
                                   text=True).stdout)
    if seconds >= 3.0:
        raise SystemExit(f"'{text}' lasts {seconds:.2f} s; keep spoken lines under 3 s")
    encode(soft, target)


def effect(name, work):
    wav = os.path.join(work, name + ".wav")
    run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", wav, *EFFECT_ARGS[name]])
    seconds = float(subprocess.run(["soxi", "-D", wav], check=True, capture_output=True,
                                   text=True).stdout)
    if seconds >= 1.0:
        raise SystemExit(f"effect '{name}' lasts {seconds:.2f} s; keep effects under 1 s")
    encode(wav, os.path.join(EFFECTS, name + ".wma"))


def write_wav(path, samples, level, fade_in, fade_out):
    """Mono 16-bit samples scaled so the loudest is `level`, with linear fades (in samples;
    0 for none) so a tune neither clicks in nor stops dead."""
    peak = max(abs(v) for v in samples) or 1.0
    total = len(samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for i, v in enumerate(samples):
            gain = min(1.0, (total - i) / fade_out)
            if fade_in:
                gain = min(gain, i / fade_in)
            frames += struct.pack("<h", int(v / peak * level * gain * 32767))
        w.writeframes(bytes(frames))


def music(target, work):
    """About a minute of a gentle tune: a soft bell melody over slow pentatonic chords."""
    bpm = 96
    beat = 60 / bpm
    scale = [0, 2, 4, 7, 9, 12, 14, 16]  # C major pentatonic, two octaves
    chords = [[0, 4, 7], [-3, 0, 4], [-7, -3, 0], [-5, -1, 2]]  # C, Am, F, G
    # Eight bars of melody, repeated with a variation; indices into the scale (None: rest).
    melody = [0, 2, 4, 2, 3, 4, None, 4, 5, 4, 3, 2, 1, 2, None, None,
              2, 3, 4, 5, 6, 5, 4, None, 3, 2, 1, 2, 0, None, None, None]
    bars = 24  # 24 bars of 4 beats at 96 bpm: 60 s
    total = int(bars * 4 * beat * RATE)
    samples = [0.0] * total

    def tone(start, length, freq, level, decay):
        s0 = int(start * RATE)
        for i in range(int(length * RATE)):
            if s0 + i >= total:
                break
            t = i / RATE
            env = math.exp(-t * decay) * min(1.0, t * 80)
            samples[s0 + i] += level * env * (math.sin(2 * math.pi * freq * t)
                                              + 0.3 * math.sin(4 * math.pi * freq * t))

    def freq(semitones):
        return 261.63 * 2 ** (semitones / 12)

    for bar in range(bars):
        chord = chords[bar % 4]
        for step in range(2):  # two soft chord strums a bar
            for n in chord:
                tone((bar * 4 + step * 2) * beat, 2 * beat, freq(n - 12), 0.08, 1.6)
        for step in range(4):
            index = melody[(bar * 4 + step) % len(melody)]
            if index is None:
                continue
            shift = 12 if (bar // 8) == 1 else 0  # the middle section an octave up
            tone((bar * 4 + step) * beat, 1.5 * beat, freq(scale[index] + shift), 0.16, 3.0)
    wav = os.path.join(work, "music.wav")
    write_wav(wav, samples, 0.8, fade_in=0, fade_out=int(2 * RATE))
    encode(wav, target, bitrate="32k")


def main():
    with tempfile.TemporaryDirectory() as work:
        for name, text in DOCTOR_LINES.items():
            speak(text, DOCTOR_VOICE, os.path.join(DOCTOR, name + ".wma"), work)
        for name, text in ANN_LINES.items():
            speak(text, CHILD_VOICE, os.path.join(ANN, name + ".wma"), work)
        for name, text in BEN_LINES.items():
            speak(text, CHILD_VOICE, os.path.join(BEN, name + ".wma"), work)
        for name, text in ROBO_LINES.items():
            speak(text, ROBOT_VOICE, os.path.join(ROBO, name + ".wma"), work)
        for name, text in ZOE_LINES.items():
            speak(text, CHILD_VOICE, os.path.join(ZOE, name + ".wma"), work)
        for screen, text in ARCADE_LINES.items():
            speak(text, DOCTOR_VOICE,
                  os.path.join(ROOT, "screens", screen, "sounds", "rules.wma"), work)
        for name, text in QUESTION_LINES.items():
            speak(text, DOCTOR_VOICE, os.path.join(EFFECTS, name + ".wma"), work)
        for name in EFFECT_ARGS:
            effect(name, work)
        music(os.path.join(ROOT, "doodle.wma"), work)


if __name__ == "__main__":
    main()
