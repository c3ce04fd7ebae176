"""Drawing helpers for the sample game's pictures.

Sprites are drawn on a transparent canvas at four times their size and reduced, so edges are
smooth; then every pixel is either opaque, in the sprite's own colour (the reduced colour is
divided by its coverage, so edges never blend toward grey), or exactly the key colour
RGB(200, 200, 200), which the engine draws as transparent.
"""

import math
import os

from PIL import Image, ImageDraw, ImageFont

KEY = (200, 200, 200)
SCALE = 4
INK = (43, 35, 64)  # the thick dark outline every shape gets
OUTLINE = 5  # outline width in final pixels

FONT_FILES = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
]


def font(size):
    for path in FONT_FILES:
        if os.path.exists(path):
            return ImageFont.truetype(path, size * SCALE)
    raise SystemExit("no bold font found: install fonts-dejavu-core or fonts-liberation")


class Canvas:
    """A drawing surface in final-pixel coordinates, drawn at SCALE times the size."""

    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        fill = (0, 0, 0, 0) if background is None else tuple(background) + (255,)
        self.image = Image.new("RGBA", (width * SCALE, height * SCALE), fill)
        self.draw = ImageDraw.Draw(self.image)

    @staticmethod
    def _s(values):
        return [round(v * SCALE) for v in values]

    def _w(self, width):
        return max(1, round(width * SCALE))

    def rect(self, box, fill, outline=INK, width=OUTLINE, radius=0):
        box = self._s(box)
        if radius:
            self.draw.rounded_rectangle(box, radius * SCALE, fill=fill, outline=outline,
                                        width=self._w(width) if outline else 0)
        else:
            self.draw.rectangle(box, fill=fill, outline=outline,
                                width=self._w(width) if outline else 0)

    def ellipse(self, box, fill, outline=INK, width=OUTLINE):
        self.draw.ellipse(self._s(box), fill=fill, outline=outline,
                          width=self._w(width) if outline else 0)

    def circle(self, cx, cy, r, fill, outline=INK, width=OUTLINE):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def polygon(self, points, fill, outline=INK, width=OUTLINE):
        pts = [(x * SCALE, y * SCALE) for x, y in points]
        self.draw.polygon(pts, fill=fill)
        if outline:
            self.draw.line(pts + [pts[0]], fill=outline, width=self._w(width), joint="curve")
            for x, y in pts:  # round the corners of the outline
                r = self._w(width) / 2
                self.draw.ellipse((x - r, y - r, x + r, y + r), fill=outline)

    def line(self, points, fill=INK, width=OUTLINE):
        pts = [(x * SCALE, y * SCALE) for x, y in points]
        self.draw.line(pts, fill=fill, width=self._w(width), joint="curve")
        r = self._w(width) / 2
        for x, y in (pts[0], pts[-1]):
            self.draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def arc(self, box, start, end, fill=INK, width=OUTLINE):
        self.draw.arc(self._s(box), start, end, fill=fill, width=self._w(width))

    def text(self, xy, text, size, fill, outline=INK, stroke=3, anchor="mm"):
        self.draw.text((xy[0] * SCALE, xy[1] * SCALE), text, font=font(size), fill=fill,
                       anchor=anchor, stroke_width=round(stroke * SCALE) if outline else 0,
                       stroke_fill=outline)

    def paste(self, other, x, y):
        self.image.alpha_composite(other.image, (round(x * SCALE), round(y * SCALE)))

    def vgradient(self, box, top, bottom):
        x0, y0, x1, y1 = self._s(box)
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            self.draw.line([(x0, y), (x1 - 1, y)], fill=colour)

    def face(self, cx, cy, r, mood="happy", skin=(255, 214, 170), cheeks=True, blink=False):
        """A round friendly face: mood is happy, sad, ouch, talk or calm; blink closes the
        eyes to two small arcs."""
        self.circle(cx, cy, r, skin)
        eye = max(2.5, r * 0.11)
        ex, ey = r * 0.36, cy - r * 0.12
        if blink:
            for sx in (-1, 1):
                x = cx + sx * ex
                self.arc((x - eye * 1.4, ey - eye * 1.6, x + eye * 1.4, ey + eye * 0.8), 20,
                         160, width=eye * 0.8)
        elif mood == "ouch":
            for sx in (-1, 1):  # squeezed eyes > <
                x = cx + sx * ex
                self.line([(x - eye * 1.3, ey - eye), (x + sx * eye * 0.2, ey),
                           (x - eye * 1.3, ey + eye)] if sx < 0 else
                          [(x + eye * 1.3, ey - eye), (x - eye * 0.2, ey),
                           (x + eye * 1.3, ey + eye)], width=eye * 0.8)
        else:
            for sx in (-1, 1):
                self.circle(cx + sx * ex, ey, eye, INK, outline=None)
                self.circle(cx + sx * ex + eye * 0.35, ey - eye * 0.35, eye * 0.35,
                            (255, 255, 255), outline=None)
        if cheeks:
            for sx in (-1, 1):
                self.circle(cx + sx * r * 0.58, cy + r * 0.22, r * 0.14, (255, 150, 160),
                            outline=None)
        mw = r * 0.42
        my = cy + r * 0.3
        if mood == "happy":
            self.arc((cx - mw, my - mw * 0.9, cx + mw, my + mw * 0.5), 20, 160, width=eye * 0.8)
        elif mood == "sad":
            self.arc((cx - mw * 0.8, my + mw * 0.05, cx + mw * 0.8, my + mw * 0.9), 200, 340,
                     width=eye * 0.8)
        elif mood == "talk":
            self.ellipse((cx - mw * 0.45, my - mw * 0.15, cx + mw * 0.45, my + mw * 0.55),
                         (190, 60, 80), width=eye * 0.7)
        elif mood == "ouch":
            self.ellipse((cx - mw * 0.35, my - mw * 0.05, cx + mw * 0.35, my + mw * 0.6),
                         (190, 60, 80), width=eye * 0.7)
        else:  # calm
            self.line([(cx - mw * 0.5, my + mw * 0.2), (cx + mw * 0.5, my + mw * 0.2)],
                      width=eye * 0.8)

    # -- output -------------------------------------------------------------------------

    def reduced(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)

    def keyed(self):
        """The final sprite: opaque pixels in their own colours, the rest exactly KEY."""
        small = self.image.resize((self.width, self.height), Image.BOX)
        out = Image.new("RGB", small.size, KEY)
        src = small.load()
        dst = out.load()
        for y in range(small.height):
            for x in range(small.width):
                r, g, b, a = src[x, y]
                if a < 128:
                    continue
                # BOX keeps straight (not premultiplied) colour; make sure it is never KEY.
                colour = (r, g, b)
                dst[x, y] = (201, 200, 200) if colour == KEY else colour
        return out

    def opaque(self):
        """A background: fully drawn, with any accidental KEY pixel nudged off it."""
        small = self.image.convert("RGB").resize((self.width, self.height), Image.LANCZOS)
        return unkey(small)


def unkey(image):
    px = image.load()
    for y in range(image.height):
        for x in range(image.width):
            if px[x, y] == KEY:
                px[x, y] = (201, 200, 200)
    return image


def save(image, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.lower().endswith(".bmp"):
        image.convert("RGB").save(path, "BMP")
    else:
        # Palette PNGs keep flat-coloured art small; the key colour stays exact.
        quant = image.convert("RGB").quantize(colors=255, method=Image.Quantize.MEDIANCUT,
                                              dither=Image.Dither.NONE)
        check = quant.convert("RGB")
        if _keys(check) != _keys(image.convert("RGB")):
            image.convert("RGB").save(path, "PNG", optimize=True)
        else:
            quant.save(path, "PNG", optimize=True)


def _keys(image):
    return [i for i, p in enumerate(image.getdata()) if p == KEY]


def sheet(width, height, parts):
    """Joins keyed frames [(image, x, y)] into one picture with a KEY background."""
    out = Image.new("RGB", (width, height), KEY)
    for image, x, y in parts:
        out.paste(image, (x, y))
    return out


def star_points(cx, cy, r_out, r_in, n=5, rotate=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotate + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
