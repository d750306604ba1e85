#!/usr/bin/env python3
"""Draws the catalogue pictures that content/DataConfig names: a flat weapon silhouette for every
record of WeaponItems.json (content/UI/Weapons/) and a portrait badge for every record of
CharacterItems.json (content/UI/Characters/); and the HUD's own marks (content/UI/HUD/). Python 3 standard library only; run it from anywhere:
python3 tools/sprites/sprites.py
The output is deterministic, so unchanged drawings give byte-identical files.
"""

import json
import math
import pathlib
import struct
import sys
import zlib

CONTENT = pathlib.Path(__file__).resolve().parents[2] / "content"

# Weapon pictures fill the HUD's weapon slots (120 x 60 and 120 x 70, aspect kept) at twice their size.
WEAPON_SIZE = (240, 120)
CHARACTER_SIZE = (128, 128)
# The share of the weapon picture that the drawing is scaled to fill, centred.
WEAPON_FILL = 0.9
# Edges are smoothed by drawing at this many samples per pixel along each axis.
SUPERSAMPLE = 4

STEEL = (222, 227, 233, 255)
GUNMETAL = (128, 138, 150, 255)
DARK = (70, 76, 86, 255)
WOOD = (176, 122, 74, 255)
OLIVE = (120, 138, 84, 255)
MEDIC = (214, 58, 58, 255)
SHADOW = (0, 0, 0, 110)
SHADOW_OFFSET = 3  # output pixels, down and to the right


def png_bytes(width, height, rgba):
    """An 8-bit RGBA PNG of `rgba` (rows from the top, 4 bytes a pixel)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = width * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


class Canvas:
    """Shapes in picture units (the picture is `units` wide, y down), painted in order, each one
    covering what lies under it. Rendering can fit the drawing to the picture, trim it to a circle
    and lay a soft offset shadow of it underneath."""

    def __init__(self, size, units):
        self.width, self.height = size
        self.units = units
        self.sw, self.sh = self.width * SUPERSAMPLE, self.height * SUPERSAMPLE
        self.shapes = []  # ("polygon", colour, points) or ("ellipse", colour, (cx, cy, rx, ry))

    def polygon(self, colour, points):
        self.shapes.append(("polygon", colour, list(points)))

    def rect(self, colour, x, y, w, h):
        self.polygon(colour, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)])

    def rounded(self, colour, x, y, w, h, r):
        """A rectangle with corners rounded by r."""
        r = min(r, w / 2, h / 2)
        points = []
        for cx, cy, start in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
            for step in range(7):
                a = math.radians(start + step * 15)
                points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.polygon(colour, points)

    def ellipse(self, colour, cx, cy, rx, ry=None):
        self.shapes.append(("ellipse", colour, (cx, cy, rx, ry if ry is not None else rx)))

    def _bounds(self):
        xs, ys = [], []
        for kind, _, geometry in self.shapes:
            if kind == "polygon":
                xs += [p[0] for p in geometry]
                ys += [p[1] for p in geometry]
            else:
                cx, cy, rx, ry = geometry
                xs += [cx - rx, cx + rx]
                ys += [cy - ry, cy + ry]
        return min(xs), min(ys), max(xs), max(ys)

    def _placement(self, fit):
        """Scale and offset from units to samples; with `fit`, the drawing is centred and scaled
        to fill that share of the picture."""
        k = self.width / self.units * SUPERSAMPLE
        if not fit:
            return k, 0.0, 0.0
        x0, y0, x1, y1 = self._bounds()
        k = min(self.sw * fit / (x1 - x0), self.sh * fit / (y1 - y0))
        return k, (self.sw - (x1 - x0) * k) / 2 - x0 * k, (self.sh - (y1 - y0) * k) / 2 - y0 * k

    def _spans(self, kind, geometry, k, ox, oy):
        rows = {}
        if kind == "ellipse":
            cx, cy, rx, ry = geometry[0] * k + ox, geometry[1] * k + oy, geometry[2] * k, geometry[3] * k
            for row in range(max(0, int(cy - ry)), min(self.sh, int(cy + ry) + 1)):
                t = (row + 0.5 - cy) / ry
                if abs(t) < 1:
                    half = rx * math.sqrt(1 - t * t)
                    rows[row] = [(max(0, int(round(cx - half))), min(self.sw, int(round(cx + half))))]
            return rows
        pts = [(x * k + ox, y * k + oy) for x, y in geometry]
        top = max(0, int(math.floor(min(p[1] for p in pts))))
        bottom = min(self.sh - 1, int(math.ceil(max(p[1] for p in pts))))
        for row in range(top, bottom + 1):
            y = row + 0.5
            xs = sorted(x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]) if (y0 <= y < y1) or (y1 <= y < y0))
            spans = [(max(0, int(round(a))), min(self.sw, int(round(b)))) for a, b in zip(xs[::2], xs[1::2])]
            if spans:
                rows[row] = spans
        return rows

    @staticmethod
    def _clip(rows, circle):
        cx, cy, r = circle
        clipped = {}
        for row, spans in rows.items():
            t = (row + 0.5 - cy) / r
            if abs(t) >= 1:
                continue
            half = r * math.sqrt(1 - t * t)
            lo, hi = int(round(cx - half)), int(round(cx + half))
            kept = [(max(a, lo), min(b, hi)) for a, b in spans if min(b, hi) > max(a, lo)]
            if kept:
                clipped[row] = kept
        return clipped

    def render(self, shadow=True, fit=None, clip_circle=None):
        """The PNG; `clip_circle` (cx, cy, r in units) trims every shape to that circle."""
        k, ox, oy = self._placement(fit)
        samples = [[None] * self.sw for _ in range(self.sh)]
        cover = [bytearray(self.sw) for _ in range(self.sh)]
        for kind, colour, geometry in self.shapes:
            rows = self._spans(kind, geometry, k, ox, oy)
            if clip_circle:
                rows = self._clip(rows, (clip_circle[0] * k + ox, clip_circle[1] * k + oy, clip_circle[2] * k))
            for row, spans in rows.items():
                line, mask = samples[row], cover[row]
                for a, b in spans:
                    for x in range(a, b):
                        line[x] = colour
                        mask[x] = 1
        out = bytearray(self.width * self.height * 4)
        n = SUPERSAMPLE * SUPERSAMPLE
        shift = SHADOW_OFFSET * SUPERSAMPLE
        for py in range(self.height):
            for px in range(self.width):
                r = g = b = a = 0.0
                shade = 0
                for sy in range(py * SUPERSAMPLE, (py + 1) * SUPERSAMPLE):
                    line = samples[sy]
                    shadow_row = cover[sy - shift] if shadow and sy >= shift else None
                    for sx in range(px * SUPERSAMPLE, (px + 1) * SUPERSAMPLE):
                        c = line[sx]
                        if c is not None:
                            alpha = c[3] / 255.0
                            r += c[0] * alpha
                            g += c[1] * alpha
                            b += c[2] * alpha
                            a += alpha
                        elif shadow_row is not None and sx >= shift and shadow_row[sx - shift]:
                            shade += 1
                # The shadow shows only where no shape covers the sample.
                shadow_alpha = shade * SHADOW[3] / 255.0
                a_total = a + shadow_alpha
                i = (py * self.width + px) * 4
                if a_total > 0:
                    out[i] = int(round(r / a_total)) if a else 0
                    out[i + 1] = int(round(g / a_total)) if a else 0
                    out[i + 2] = int(round(b / a_total)) if a else 0
                    out[i + 3] = int(round(255 * a_total / n))
        return png_bytes(self.width, self.height, out)


# ---------------------------------------------------------------------------------------------
# Weapons, drawn facing right on a 100 x 50 unit picture, then fitted to it.

def _stock(c, colour, x0, x1, top, bottom):
    c.polygon(colour, [(x0, top), (x1, top + 2), (x1, bottom - 2), (x0 + 2, bottom + 4), (x0, bottom + 4)])


def draw_pistol(c, revolver=False):
    if revolver:
        c.rect(STEEL, 30, 15, 46, 6)                     # barrel
        c.rounded(GUNMETAL, 36, 14, 20, 13, 3)           # cylinder
        c.rect(STEEL, 28, 13, 10, 13)                    # frame
    else:
        c.rounded(STEEL, 26, 13, 50, 10, 2)              # slide
        c.rect(DARK, 70, 11, 3, 2)                       # front sight
        c.rect(STEEL, 30, 22, 30, 5)                     # frame
    c.polygon(GUNMETAL, [(28, 24), (40, 24), (37, 44), (24, 44), (26, 30)])  # grip
    c.polygon(DARK, [(40, 25), (50, 25), (50, 31), (44, 33), (40, 30)])      # trigger guard


def draw_smg(c, compact=False):
    c.rounded(STEEL, 22, 14, 50, 11, 2)                  # receiver
    if compact:
        c.rounded(DARK, 72, 15, 24, 8, 3)                # suppressor
        c.polygon(GUNMETAL, [(60, 25), (66, 25), (65, 37), (60, 37)])        # fore grip
        c.polygon(GUNMETAL, [(36, 25), (43, 25), (43, 40), (36, 40)])        # magazine in the grip
        c.rect(DARK, 26, 11, 12, 3)                      # sight rail
    else:
        c.rect(STEEL, 72, 17, 16, 4)                     # barrel
        c.rect(DARK, 88, 16, 5, 6)                       # muzzle
        c.polygon(GUNMETAL, [(48, 25), (55, 25), (56, 46), (49, 46)])        # long magazine
        c.polygon(GUNMETAL, [(30, 25), (39, 25), (36, 40), (27, 40)])        # grip
        c.polygon(DARK, [(6, 15), (22, 15), (22, 19), (10, 19), (10, 27), (6, 27)])  # wire stock


def draw_rifle(c, scoped=False, wooden=False):
    body = WOOD if wooden else STEEL
    c.rounded(STEEL, 26, 15, 42, 10, 2)                  # receiver
    c.rect(body, 60, 17, 20, 7)                          # handguard
    c.rect(STEEL, 80, 19, 14, 3)                         # barrel
    c.rect(DARK, 93, 18, 4, 5)                           # muzzle
    _stock(c, body, 4, 26, 16, 26)
    c.polygon(GUNMETAL, [(45, 25), (53, 25), (57, 41), (49, 43)] if wooden else [(45, 25), (53, 25), (54, 42), (46, 42)])
    c.polygon(GUNMETAL, [(32, 25), (40, 25), (37, 39), (29, 39)])            # grip
    if scoped:
        c.rect(DARK, 36, 11, 3, 4)
        c.rect(DARK, 50, 11, 3, 4)
        c.rounded(DARK, 31, 6, 28, 6, 3)
    else:
        c.rect(DARK, 30, 11, 14, 4)                      # carry handle / rail


def draw_shotgun(c):
    c.rect(STEEL, 30, 14, 64, 5)                         # barrel
    c.rounded(WOOD, 50, 19, 26, 6, 2)                    # pump
    c.rect(STEEL, 30, 19, 44, 3)                         # tube magazine
    c.rounded(STEEL, 24, 13, 20, 11, 2)                  # receiver
    _stock(c, WOOD, 3, 26, 14, 24)
    c.polygon(WOOD, [(24, 22), (31, 22), (27, 36), (20, 36)])                # grip


def draw_sniper(c, marksman=False):
    c.rounded(STEEL, 30, 17, 34, 8, 2)                   # receiver
    c.rect(STEEL, 64, 19, 32, 3)                         # long barrel
    c.rect(DARK, 94, 18, 4, 5)
    _stock(c, OLIVE, 4, 32, 17, 27)
    c.rect(DARK, 38, 11, 3, 6)
    c.rect(DARK, 52, 11, 3, 6)
    c.rounded(DARK, 30, 6, 34, 7, 3.5)                   # scope
    c.ellipse(GUNMETAL, 31, 9.5, 2.5, 4)                 # eyepiece
    c.ellipse(GUNMETAL, 63, 9.5, 2.5, 4.5)               # objective
    if marksman:
        c.polygon(GUNMETAL, [(48, 25), (55, 25), (55, 37), (48, 37)])        # box magazine
    else:
        c.polygon(DARK, [(64, 22), (66, 22), (72, 36), (70, 36)])            # bipod
        c.polygon(DARK, [(68, 22), (70, 22), (66, 36), (64, 36)])
    c.polygon(GUNMETAL, [(34, 25), (41, 25), (38, 38), (31, 38)])


def draw_machine_gun(c):
    c.rounded(STEEL, 22, 14, 46, 12, 2)
    c.rect(GUNMETAL, 62, 16, 18, 8)                      # barrel shroud
    c.rect(STEEL, 80, 18, 14, 4)
    c.rect(DARK, 93, 17, 4, 6)
    _stock(c, STEEL, 4, 22, 15, 26)
    c.rounded(OLIVE, 40, 26, 16, 13, 2)                  # ammunition box
    c.polygon(GUNMETAL, [(28, 26), (36, 26), (33, 39), (25, 39)])
    c.polygon(DARK, [(76, 24), (78, 24), (84, 40), (82, 40)])                # bipod
    c.polygon(DARK, [(80, 24), (82, 24), (78, 40), (76, 40)])


def draw_launcher(c):
    c.rounded(OLIVE, 16, 12, 66, 14, 3)                  # tube
    c.polygon(GUNMETAL, [(82, 10), (94, 6), (94, 32), (82, 28)])             # flared muzzle
    c.rect(GUNMETAL, 8, 13, 8, 12)                       # rear cap
    c.rounded(DARK, 36, 6, 16, 6, 2)                     # sight
    c.polygon(GUNMETAL, [(40, 26), (48, 26), (45, 40), (37, 40)])            # grip
    c.polygon(GUNMETAL, [(58, 26), (64, 26), (63, 36), (57, 36)])            # fore grip


def draw_knife(c):
    c.polygon(STEEL, [(40, 22), (60, 18), (80, 14), (94, 16), (84, 24), (62, 30), (40, 29)])  # curved blade
    c.rect(DARK, 36, 16, 5, 18)                          # guard
    c.rounded(WOOD, 10, 20, 27, 10, 4)                   # handle
    c.ellipse(DARK, 12, 25, 2.5)                         # pommel


def _grenade(c, cx, cy, s):
    c.rounded(OLIVE, cx - 8 * s, cy - 9 * s, 16 * s, 20 * s, 7 * s)
    c.rect(DARK, cx - 8 * s, cy - 1 * s, 16 * s, 2 * s)
    c.rect(GUNMETAL, cx - 4 * s, cy - 13 * s, 8 * s, 5 * s)   # fuse head
    c.polygon(GUNMETAL, [(cx + 4 * s, cy - 13 * s), (cx + 12 * s, cy - 10 * s), (cx + 11 * s, cy - 2 * s),
                         (cx + 9 * s, cy - 2 * s), (cx + 9 * s, cy - 9 * s), (cx + 4 * s, cy - 10 * s)])  # lever
    c.ellipse(STEEL, cx - 6 * s, cy - 12 * s, 2.5 * s)    # pull ring


def draw_grenade(c, pack=False):
    if pack:
        _grenade(c, 34, 28, 0.95)
        _grenade(c, 66, 28, 0.95)
        _grenade(c, 50, 25, 1.05)
    else:
        _grenade(c, 50, 27, 1.25)


def draw_medkit(c):
    c.rounded(STEEL, 28, 10, 44, 32, 4)
    c.rounded(DARK, 42, 5, 16, 7, 2)                     # handle
    c.rect(STEEL, 45, 8, 10, 4)
    c.rect(MEDIC, 46, 15, 8, 22)
    c.rect(MEDIC, 39, 22, 22, 8)


WEAPON_DRAWINGS = {
    "pistol": draw_pistol,
    "revolver": lambda c: draw_pistol(c, revolver=True),
    "smg": draw_smg,
    "compact smg": lambda c: draw_smg(c, compact=True),
    "rifle": draw_rifle,
    "wooden rifle": lambda c: draw_rifle(c, wooden=True),
    "scoped rifle": lambda c: draw_rifle(c, scoped=True),
    "shotgun": draw_shotgun,
    "sniper": draw_sniper,
    "marksman": lambda c: draw_sniper(c, marksman=True),
    "machine gun": draw_machine_gun,
    "launcher": draw_launcher,
    "knife": draw_knife,
    "grenade": draw_grenade,
    "grenade pack": lambda c: draw_grenade(c, pack=True),
    "medkit": draw_medkit,
}

# The kind of the catalogue's own guns, by name; a gun not listed here is judged by its stats.
KIND_BY_NAME = {
    "Viper9": "pistol",
    "Magnum": "revolver",
    "AK47": "wooden rifle",
    "M4A1": "rifle",
    "SG553": "scoped rifle",
    "Hornet": "smg",
    "Wasp": "compact smg",
    "Breacher": "shotgun",
    "AWP": "sniper",
    "Scar20": "marksman",
    "Thunder": "launcher",
}


def weapon_kind(record):
    if record.get("isKnife"):
        return "knife"
    if record.get("isHealth"):
        return "medkit"
    if record.get("isGrenade"):
        return "grenade pack" if record.get("grenadeBeSoldNum_Money", 10) > 1 else "grenade"
    name = record.get("displayName", "")
    if name in KIND_BY_NAME:
        return KIND_BY_NAME[name]
    zoom, rate, clip, power = record.get("zoom", 0), record.get("fireRate", 0), record.get("bulletNum", 0), record.get("power", 0)
    if zoom >= 6:
        return "sniper"
    if power >= 200 and clip <= 20:
        return "launcher"
    if power >= 100 and rate >= 0.6:
        return "shotgun"
    if rate <= 0.08:
        return "machine gun" if clip >= 300 else "smg"
    if rate >= 0.2:
        return "pistol"
    return "rifle"


# ---------------------------------------------------------------------------------------------
# Characters: a head-and-shoulders silhouette on a round badge, 100 x 100 units, trimmed to the
# badge's rim (BADGE); the headgear and the badge colour tell them apart.

BADGE = (50, 50, 48)

SKIN = (236, 238, 241, 255)


def _portrait(c, badge, headgear):
    c.ellipse(DARK, *BADGE)
    c.ellipse(badge, 50, 50, BADGE[2] - 4)
    c.rounded(SKIN, 22, 70, 56, 40, 18)                  # shoulders (cut off by the badge's lower edge)
    c.rect(SKIN, 43, 58, 14, 14)                         # neck
    c.ellipse(SKIN, 50, 45, 16, 18)                      # head
    headgear(c)


def _beret(c):
    c.polygon(DARK, [(32, 38), (36, 27), (50, 23), (68, 26), (72, 32), (66, 36), (50, 34)])


def _cap(c):
    c.rounded(DARK, 33, 26, 34, 12, 6)
    c.polygon(DARK, [(60, 33), (78, 36), (76, 39), (58, 38)])


def _bandana(c):
    c.rect(DARK, 34, 48, 32, 12)
    c.polygon(DARK, [(34, 48), (50, 66), (66, 48)])
    c.rect(DARK, 34, 32, 32, 5)


def _beanie(c):
    c.rounded(DARK, 33, 22, 34, 18, 9)
    c.rect(DARK, 32, 34, 36, 5)


def _balaclava(c):
    c.ellipse(DARK, 50, 45, 17, 19)
    c.rounded(SKIN, 38, 40, 24, 7, 3.5)                  # eye slit


def _helmet(c):
    c.rounded(DARK, 30, 22, 40, 24, 10)
    c.rounded(GUNMETAL, 34, 38, 32, 8, 3)                # visor


HEADGEAR = {"beret": _beret, "cap": _cap, "bandana": _bandana, "beanie": _beanie, "balaclava": _balaclava,
            "helmet": _helmet}
# Badge colour and headgear of each character, by name; others take them in turn by their id.
CHARACTER_LOOKS = {
    "Hawk": ((58, 112, 196, 255), "beret"),
    "Ranger": ((70, 140, 86, 255), "cap"),
    "Viper": ((150, 70, 160, 255), "bandana"),
    "Wolf": ((120, 124, 132, 255), "beanie"),
    "Ghost": ((44, 52, 64, 255), "balaclava"),
    "Titan": ((196, 140, 44, 255), "helmet"),
}


def character_look(record):
    if record.get("displayName") in CHARACTER_LOOKS:
        return CHARACTER_LOOKS[record["displayName"]]
    looks = list(CHARACTER_LOOKS.values())
    return looks[record.get("id", 0) % len(looks)]


# ---------------------------------------------------------------------------------------------
# HUD marks, drawn in white so that the image's colour tints them.

def draw_damage_arrow():
    """The damage-direction mark: an arrowhead pointing right, out from the screen's centre, as the
    indicator turns it (its image is 40 x 60, pinned by its right edge)."""
    c = Canvas((80, 120), 40)
    c.polygon((255, 255, 255, 255), [(4, 4), (38, 30), (4, 56), (14, 30)])
    return c.render(shadow=False)


HUD_PICTURES = {"UI/HUD/DamageArrow": draw_damage_arrow}


# ---------------------------------------------------------------------------------------------

def write_picture(resource_path, png):
    if not resource_path.startswith(("UI/Weapons/", "UI/Characters/", "UI/HUD/")) or ".." in resource_path:
        raise ValueError(f"picture path {resource_path!r} is outside UI/Weapons, UI/Characters and UI/HUD")
    target = CONTENT / (resource_path + ".png")
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(png)
    return target


def main():
    written = []
    for record in json.loads((CONTENT / "DataConfig/WeaponItems.json").read_text()):
        if not record.get("shopGunSprite"):
            continue
        canvas = Canvas(WEAPON_SIZE, 100)
        WEAPON_DRAWINGS[weapon_kind(record)](canvas)
        written.append(write_picture(record["shopGunSprite"], canvas.render(fit=WEAPON_FILL)))
    for record in json.loads((CONTENT / "DataConfig/CharacterItems.json").read_text()):
        if not record.get("shopGunSprite"):
            continue
        canvas = Canvas(CHARACTER_SIZE, 100)
        badge, headgear = character_look(record)
        _portrait(canvas, badge, HEADGEAR[headgear])
        written.append(write_picture(record["shopGunSprite"], canvas.render(shadow=False, clip_circle=BADGE)))
    for path, draw in HUD_PICTURES.items():
        written.append(write_picture(path, draw()))
    for path in written:
        print(path.relative_to(CONTENT.parent))
    return 0


if __name__ == "__main__":
    sys.exit(main())
