#!/usr/bin/env python3
"""Writes the four battle scenes to content/Scenes/. Each scene is played both as a team battle
and as a free-for-all, so it holds both sets of spawn points; the battle controller picks the set
by the mode. The shared building blocks are in greybox.py. Run it from anywhere:
python3 tools/mapgen/battlemaps.py
"""

import json
import math
import pathlib
import sys

from greybox import PLAYER_CENTRE_HEIGHT, Map, _round

SCENES = pathlib.Path(__file__).resolve().parents[2] / "content" / "Scenes"

# Fighters of each form of battle; the controller's defaults, and as many spawn points per scene.
TEAM_FIGHTERS = 8
SOLO_FIGHTERS = 6

# The fighters' templates. Each side list holds two halves: the player's character picks which
# half each side draws from, and a half must hold a template for every fighter drawn from it (four
# for the enemy side of eight fighters). The player's side is team 1 (blue), the enemy side team 0
# (red); in a free-for-all every bot is on team 2, an enemy of everyone. Every fighter of a half is
# a different soldier variant (SOLDIER_ROLES), written next to the scenes by this script.
TEMPLATES = SCENES.parent / "Templates" / "Enemies" / "Battle"
TEMPLATE_PATH = "Templates/Enemies/Battle"

# Catalogue numbers (content/DataConfig/WeaponItems.json) of the guns the variants carry, by name.
# The kill types a gun reports (the kill feed's picture), written as their numbers.
KILL_TYPES = {"ShotGun": 1, "Sniper": 3, "M4Super": 4}
WEAPON_NUMBERS = {"AK47": 4, "M4A1": 5, "Hornet": 6, "Wasp": 7, "Breacher": 9, "AWP": 10, "SG553": 11, "Scar20": 12}

# What a role changes of the base soldier: its gun, health, pace and the armour that shows it.
# Armour pieces are extra hit boxes over the body (they take the damage of the part they cover)
# that fall with the body; each names a shade of its side's colour.
SOLDIER_ROLES = {
    # All-round: accurate bursts at any range.
    "Rifleman": {
        "killType": "M4Super",
        "gun": {"rateOfFire": 3, "minRoundsPerVolley": 2, "maxRoundsPerVolley": 8, "bulletsUntilReload": 30,
                "reloadTime": 2.2, "minPauseTime": 0.8, "randomPauseTimeAdd": 1.2, "inaccuracy": 2.2,
                "maximumDistToFireGun": 60},
        "health": 100, "speed": 3.0, "runSpeed": 4.5, "sprintSpeed": 6.0, "closeIn": 8,
        "armour": [("Helmet", "Sphere", [0, 1.78, 0], [0.34, 0.24, 0.34], 3, 0),
                   ("Vest", "Cube", [0, 1.33, 0], [0.48, 0.36, 0.3], 1, 1)],
    },
    # Fast and light: long, loose volleys from close by.
    "Gunner": {
        "killType": "ShotGun",
        "gun": {"rateOfFire": 5, "minRoundsPerVolley": 4, "maxRoundsPerVolley": 12, "bulletsUntilReload": 40,
                "reloadTime": 1.8, "minPauseTime": 0.6, "randomPauseTimeAdd": 1.0, "inaccuracy": 3.5,
                "maximumDistToFireGun": 35},
        "health": 85, "speed": 3.4, "runSpeed": 5.2, "sprintSpeed": 6.8, "closeIn": 6,
        "armour": [("Cap", "Cube", [0, 1.85, 0.04], [0.3, 0.08, 0.36], 3, 0),
                   ("Belt", "Cube", [0, 1.02, 0], [0.4, 0.12, 0.26], 1, 2)],
    },
    # Heavy and slow: a spread of pellets that only tells up close.
    "Stormer": {
        "killType": "ShotGun",
        "gun": {"pelletsPerShot": 6, "rateOfFire": 1.4, "minRoundsPerVolley": 1, "maxRoundsPerVolley": 4,
                "bulletsUntilReload": 8, "reloadTime": 2.8, "minPauseTime": 0.6, "randomPauseTimeAdd": 1.0,
                "inaccuracy": 5, "maximumDistToFireGun": 22},
        "health": 130, "speed": 2.7, "runSpeed": 4.2, "sprintSpeed": 5.6, "closeIn": 4,
        "armour": [("Helmet", "Sphere", [0, 1.78, 0], [0.38, 0.26, 0.38], 3, 1),
                   ("Vest", "Cube", [0, 1.3, 0], [0.56, 0.46, 0.36], 1, 0),
                   ("Pads", "Cube", [0, 1.5, 0], [0.7, 0.1, 0.26], 0.75, 2)],
    },
    # Slow, single aimed shots from far off.
    "Marksman": {
        "killType": "Sniper",
        "gun": {"rateOfFire": 1.2, "minRoundsPerVolley": 1, "maxRoundsPerVolley": 4, "bulletsUntilReload": 10,
                "reloadTime": 2.6, "minPauseTime": 0.8, "randomPauseTimeAdd": 1.2, "inaccuracy": 0.9,
                "maximumDistToFireGun": 90},
        "health": 90, "speed": 2.8, "runSpeed": 4.3, "sprintSpeed": 5.8, "closeIn": 14,
        "armour": [("Hood", "Sphere", [0, 1.76, -0.03], [0.36, 0.3, 0.38], 3, 2),
                   ("Pack", "Cube", [0, 1.32, -0.2], [0.34, 0.4, 0.14], 1, 1)],
    },
}

# Each side's three shades, light to dark, and its teams.
SIDES = {
    "Blue": {"base": "Templates/Enemies/SoldierBlue",
             "shades": [[0.35, 0.6, 1.0], [0.16, 0.38, 0.85], [0.08, 0.2, 0.5]]},
    "Red": {"base": "Templates/Enemies/SoldierRed",
            "shades": [[1.0, 0.42, 0.35], [0.82, 0.16, 0.14], [0.48, 0.08, 0.08]]},
    "FFA": {"base": "Templates/Enemies/SoldierFFA",
            "shades": [[1.0, 0.82, 0.3], [0.95, 0.6, 0.1], [0.6, 0.36, 0.05]]},
}

# The base soldier's body parts, which fall when it dies; the armour joins them.
BODY_PARTS = ["Head", "Chest", "Hips", "ArmL", "ArmR", "LegL", "LegR"]

# A side's two halves, one variant of each role with different guns; the free-for-all draws five.
TEAM_HALVES = [[("Rifleman", "M4A1"), ("Gunner", "Hornet"), ("Stormer", "Breacher"), ("Marksman", "Scar20")],
               [("Rifleman", "AK47"), ("Gunner", "Wasp"), ("Stormer", "Breacher"), ("Marksman", "AWP")]]
SOLO_VARIANTS = [("Rifleman", "AK47"), ("Rifleman", "SG553"), ("Gunner", "Wasp"), ("Stormer", "Breacher"),
                 ("Marksman", "Scar20")]


def soldier_variant(side, role, weapon, shade_shift):
    """A template instance of the side's soldier: the role's gun, tuning and armour, the armour in
    the side's shades (turned by `shade_shift`, so that two variants of one role look apart)."""
    spec = SOLDIER_ROLES[role]
    shades = SIDES[side]["shades"]
    armour = []
    for name, primitive, position, size, multiplier, shade in spec["armour"]:
        colour = shades[(shade + shade_shift) % len(shades)]
        collider = {"type": "SphereCollider", "radius": 0.5} if primitive == "Sphere" else {"type": "BoxCollider"}
        armour.append({
            "name": name, "tag": "HitBox", "layer": 13, "position": position, "scale": size,
            "components": [
                {"type": "MeshRenderer", "primitive": primitive,
                 "materials": [{"name": f"{side}{name}", "colors": {"_Color": colour + [1]}}]},
                collider,
                {"type": "Rigidbody", "isKinematic": True, "mass": 2},
                {"type": "HitBox", "damageMultiplyer": multiplier, "myScript": "."},
            ]})
    gun = {"type": "GunScript", "currentWeapon": WEAPON_NUMBERS[weapon], "killType": KILL_TYPES[spec["killType"]]}
    gun.update(spec["gun"])
    return {
        "template": SIDES[side]["base"],
        "name": f"{side}{role}",
        "components": [
            {"type": "NavMeshAgent", "speed": spec["speed"]},
            {"type": "BaseScript", "runSpeed": spec["runSpeed"], "sprintSpeed": spec["sprintSpeed"],
             "minDistToTargetIfNotInCover": spec["closeIn"]},
            gun,
            {"type": "HealthScript", "health": spec["health"], "rigidbodies": BODY_PARTS + [a["name"] for a in armour]},
        ],
        "children": armour,
    }


def variant_name(side, role, weapon):
    return f"{side}{role}{weapon}"


def side_variants(side, halves):
    return [(side, role, weapon) for half in halves for role, weapon in half]


TEAM_GOOD_VARIANTS = side_variants("Blue", TEAM_HALVES)
TEAM_BAD_VARIANTS = side_variants("Red", TEAM_HALVES)
SOLO_VARIANT_LIST = side_variants("FFA", [SOLO_VARIANTS])
TEAM_GOOD_TEMPLATES = [f"{TEMPLATE_PATH}/{variant_name(*v)}" for v in TEAM_GOOD_VARIANTS]
TEAM_BAD_TEMPLATES = [f"{TEMPLATE_PATH}/{variant_name(*v)}" for v in TEAM_BAD_VARIANTS]
SOLO_TEMPLATES = [f"{TEMPLATE_PATH}/{variant_name(*v)}" for v in SOLO_VARIANT_LIST]


def write_soldier_variants():
    """Writes every listed variant once; a second variant of a role on one side takes the next
    shades. Returns the files written."""
    TEMPLATES.mkdir(parents=True, exist_ok=True)
    written = []
    done = []
    for side, role, weapon in TEAM_GOOD_VARIANTS + TEAM_BAD_VARIANTS + SOLO_VARIANT_LIST:
        if (side, role, weapon) in done:
            continue
        shift = sum(1 for other in done if other[:2] == (side, role))
        path = TEMPLATES / f"{variant_name(side, role, weapon)}.json"
        path.write_text(json.dumps(soldier_variant(side, role, weapon, shift), indent=2) + "\n")
        done.append((side, role, weapon))
        written.append(path)
    return written


WARM_LAMP = [1.0, 0.85, 0.6]
WORK_LAMP = [1.0, 0.95, 0.85]


class BattleMap(Map):
    """A battle scene: the team set-up (the player's side first, then the enemy side), the
    free-for-all set-up, cover nodes and patrol routes for the soldier agents."""

    def __init__(self, scene, map_names, size_x, size_z):
        super().__init__(scene, map_names, zombie=False, size_x=size_x, size_z=size_z)
        self.team_spawns = ([], [])
        self.solo_spawns = []
        self.routes = []

    def team_spawn(self, side, x, z, y=0.0):
        """A spawn point of the player's side (0) or the enemy side (1)."""
        self.team_spawns[side].append([x, y + PLAYER_CENTRE_HEIGHT, z])

    def solo_spawn(self, x, z, y=0.0):
        self.solo_spawns.append([x, y + PLAYER_CENTRE_HEIGHT, z])

    def patrol(self, points):
        """A patrol route through floor points (x, z), or (x, z, y) up on something."""
        self.routes.append([(p[0], p[2] if len(p) == 3 else 0.0, p[1]) for p in points])

    @staticmethod
    def _facing_centre(name, position):
        # Spawn points sit at the player's body centre, agents drop from there onto the floor.
        yaw = math.degrees(math.atan2(-position[0], -position[2])) if (position[0] or position[2]) else 0.0
        return {"name": name, "position": _round(position), "rotation": [0, round(yaw, 3), 0]}

    def _route_objects(self):
        routes = []
        for i, points in enumerate(self.routes):
            waypoints = [{"name": f"W{j}", "position": _round(point)} for j, point in enumerate(points)]
            routes.append({"name": f"Route{i}", "components": [{"type": "WaypointGroup"}], "children": waypoints})
        return routes

    def scene_json(self):
        if [len(s) for s in self.team_spawns] != [TEAM_FIGHTERS // 2] * 2:
            raise ValueError(f"{self.scene}: a team battle needs {TEAM_FIGHTERS // 2} spawn points a side")
        if len(self.solo_spawns) != SOLO_FIGHTERS:
            raise ValueError(f"{self.scene}: a free-for-all needs {SOLO_FIGHTERS} spawn points")
        level_components = [{"type": "NavMeshSettings", "layerMask": 1, "agentRadius": 0.5, "agentMaxClimb": 0.4,
                             "agentMaxSlope": 35}]
        if self.render_settings:
            level_components.append(self.render_settings)
        order = ["Ground", "Boundary", "Buildings", "Structures", "Cover", "Props", "Ladders", "Lights"]
        groups = [self.groups[n].json() for n in order if n in self.groups]
        groups += [g.json() for n, g in self.groups.items() if n not in order]
        team = [self._facing_centre(f"T{i}", p) for i, p in enumerate(self.team_spawns[0] + self.team_spawns[1])]
        solo = [self._facing_centre(f"S{i}", p) for i, p in enumerate(self.solo_spawns)]
        return {"objects": [
            # The rig comes first, so that the registries are there when the player wakes and signs up.
            {"name": "MatchRig", "template": "Templates/Match/BattleMatch"},
            {"name": "Level", "components": level_components, "children": groups},
            {"name": "TeamSpawns", "children": team},
            {"name": "SoloSpawns", "children": solo},
            {"name": "CoverNodes", "children": self._cover_objects()},
            {"name": "PatrolRoutes", "children": self._route_objects()},
            {"name": "Match", "components": [
                {"type": "GameController",
                 "teamNum": TEAM_FIGHTERS,
                 "soloNum": SOLO_FIGHTERS,
                 "m_Player": "Player",
                 "allTeamGoodList": TEAM_GOOD_TEMPLATES,
                 "allTeamBadList": TEAM_BAD_TEMPLATES,
                 "soloObjects": SOLO_TEMPLATES,
                 "teamSpawnPosition": [f"TeamSpawns/{s['name']}" for s in team],
                 "soloSpawnPosition": [f"SoloSpawns/{s['name']}" for s in solo]},
                {"type": "AudioSource"},
            ]},
            {"name": "Player", "template": "Templates/Player/Player", "position": team[0]["position"]},
        ]}


# --- "Demo 1" (level1, level8): a town square ------------------------------------------------

def town_square():
    m = BattleMap("Demo 1", "level1 and level8", size_x=72, size_z=72)
    m.atmosphere([0.34, 0.33, 0.3, 1], fog_color=[0.75, 0.7, 0.6, 1], fog_start=35, fog_end=110)
    m.sun(50, 30, [1.0, 0.93, 0.8], 1.1)
    m.ground("Sand")
    m.box("Ground", "Paving", [0, 0.01, 0], [40, 0.02, 40], "Gravel", solid=False)
    m.perimeter(6, "Brick")

    # Houses in the four corners, taller on the diagonal so each side has a high block to hide by.
    for x, z, w, d, h, material in ((-26, -26, 14, 14, 8, "Plaster"), (26, 26, 14, 14, 8, "Plaster"),
                                    (-26, 26, 14, 12, 5, "Brick"), (26, -26, 14, 12, 5, "Brick")):
        m.block("Buildings", "House", x, z, w, d, h, material)
        m.block("Buildings", "Roof", x, z, w + 0.6, d + 0.6, 0.3, "Roof", y=h)
    # A raised terrace in the west, up a ramp from the south and stairs from the square; sandbags
    # along its edge look over the square.
    m.block("Structures", "Terrace", -28, 0, 10, 16, 2.0, "Concrete")
    m.ramp_to("Structures", -28, -8, 0, 6, 3, 2.0, "Concrete")
    m.stairs_to("Structures", -23, 0, -90, 2.0, 2.0, "Concrete")
    m.cover_block(-27, 4, 3, 0.8, 1.1, "Sandbag", y=2.0)
    # An arcade of pillars in the east.
    for z in (-8, 0, 8):
        m.cover_block(20, z, 1.5, 1.5, 3.0, "Plaster")
    m.block("Structures", "ArcadeRoof", 20, 0, 3, 20, 0.4, "Roof", y=3.0)
    # The fountain in the middle and the market stalls round it.
    m.cover_block(0, 0, 6, 6, 1.0, "Concrete")
    for x, z in ((-10, -10), (10, 10), (-10, 10), (10, -10)):
        m.cover_block(x, z, 3, 1.2, 1.1, "Wood")
    # Carts and crates in front of both sides' spawns.
    for x, z in ((-6, -20), (6, -22), (-6, 20), (6, 22)):
        m.cover_block(x, z, 2, 1.4, 1.2, "Crate")
    for x, z in ((-14, -24), (14, 24)):
        m.cover_block(x, z, 4.2, 1.9, 1.4, "ContainerRed", yaw=90)
    for x, z in ((-18, -18), (18, 18), (-18, 18), (18, -18)):
        m.lamp(x, z, 4.5, WARM_LAMP, 1.6, 16)

    for x, z in ((-9, -31), (-3, -32), (3, -32), (9, -31)):
        m.team_spawn(0, x, z)
    for x, z in ((-9, 31), (-3, 32), (3, 32), (9, 31)):
        m.team_spawn(1, x, z)
    for x, z, y in ((0, -31, 0), (-14, 14, 0), (30, 0, 0), (0, 31, 0), (14, -14, 0), (-29, -2, 2.0)):
        m.solo_spawn(x, z, y)

    m.patrol([(-13, -13), (13, -13), (13, 13), (-13, 13)])
    m.patrol([(0, -26), (16, -4), (16, 6), (0, 26)])
    m.patrol([(-28, -4, 2.0), (-28, 6, 2.0), (-20, 6), (-16, -4)])
    return m


# --- "Demo 10" (level2, level6): a container port ---------------------------------------------

def container_port():
    m = BattleMap("Demo 10", "level2 and level6", size_x=84, size_z=64)
    m.atmosphere([0.3, 0.32, 0.36, 1], fog_color=[0.55, 0.6, 0.66, 1], fog_start=25, fog_end=95)
    m.sun(35, -60, [0.95, 0.95, 1.0], 0.9)
    m.ground("Asphalt")
    m.perimeter(5, "Metal")

    # Two rows of containers make three lanes; some are stacked two high.
    for z, row in ((-12, ((-30, 12, 5.2, "ContainerRed"), (-12, 6, 2.6, "ContainerBlue"),
                         (12, 12, 2.6, "ContainerGreen"), (30, 6, 5.2, "ContainerOrange"))),
                   (12, ((-30, 6, 5.2, "ContainerOrange"), (-12, 12, 2.6, "ContainerGreen"),
                         (12, 6, 2.6, "ContainerBlue"), (30, 12, 5.2, "ContainerRed")))):
        for x, length, h, material in row:
            m.cover_block(x, z, length, 2.6, h, material)
    # The crane's platform in the middle, with a ramp up from either end: the high ground over
    # the middle lane.
    m.block("Structures", "CranePlatform", 0, 0, 8, 8, 3.0, "Hazard")
    m.ramp_to("Structures", -4, 0, 90, 9, 3, 3.0, "Metal")
    m.ramp_to("Structures", 4, 0, -90, 9, 3, 3.0, "Metal")
    m.cover_block(0, 2.5, 3, 0.6, 1.1, "Metal", y=3.0, sides=(-1,))
    m.cover_block(0, -2.5, 3, 0.6, 1.1, "Metal", y=3.0, sides=(1,))
    # Crates by the ramps, the crane's legs in the west, a shed in the east.
    for x, z in ((-10, -5), (10, 5), (-16, 5), (16, -5)):
        m.cover_block(x, z, 2, 1.4, 1.2, "Crate")
    for z in (-8, 8):
        m.block("Props", "CraneLeg", -36, z, 1.2, 1.2, 8, "Hazard")
    m.box("Structures", "CraneBeam", [-36, 8.4, 0], [1.2, 0.8, 17.2], "Hazard", solid=False)
    m.block("Buildings", "Shed", 37, 0, 8, 12, 6, "Metal")
    # Bollards and a forklift near the spawns.
    for x, z in ((-8, -22), (8, -22), (-8, 22), (8, 22)):
        m.cover_block(x, z, 1.4, 2.6, 2.0, "Hazard")
    for x in (-24, 0, 24):
        for z in (-20, 20):
            m.lamp(x, z, 6.0, WORK_LAMP, 1.8, 18)

    for x, z in ((-10, -27), (-4, -28), (4, -28), (10, -27)):
        m.team_spawn(0, x, z)
    for x, z in ((-10, 27), (-4, 28), (4, 28), (10, 27)):
        m.team_spawn(1, x, z)
    for x, z, y in ((0, -27, 0), (-30, 0, 0), (0, 0, 3.0), (0, 27, 0), (28, -2, 0), (-22, 24, 0)):
        m.solo_spawn(x, z, y)

    m.patrol([(-22, -6), (22, -6), (22, 6), (-22, 6)])
    m.patrol([(-34, -20), (34, -20)])
    m.patrol([(34, 20), (-34, 20)])
    m.patrol([(-14, 0), (0, 0, 3.0), (14, 0)])
    return m


# --- "Demo 2" (level3, level5): a hill fort in ruins ------------------------------------------

def hill_fort():
    m = BattleMap("Demo 2", "level3 and level5", size_x=70, size_z=80)
    m.atmosphere([0.3, 0.34, 0.3, 1], fog_color=[0.55, 0.62, 0.55, 1], fog_start=25, fog_end=90)
    m.sun(40, 120, [1.0, 0.95, 0.85], 1.0)
    m.ground("Grass")
    m.perimeter(5, "DarkConcrete")

    # The hill: two tiers, ramps onto the first from both sides' ends, stairs onto the top, and
    # a ruined wall on the top to fight over.
    m.block("Structures", "Tier", 0, 0, 20, 16, 1.6, "Dirt")
    m.block("Structures", "Tier", 0, 0, 10, 8, 1.6, "Gravel", y=1.6)
    m.ramp_to("Structures", 0, -8, 0, 5, 3, 1.6, "Dirt")
    m.ramp_to("Structures", 0, 8, 180, 5, 3, 1.6, "Dirt")
    m.stairs_to("Structures", 5, 0, -90, 1.6, 2.0, "Gravel", base=1.6)
    m.stairs_to("Structures", -5, 0, 90, 1.6, 2.0, "Gravel", base=1.6)
    m.cover_block(0, 0, 4, 0.6, 1.1, "Brick", y=3.2)
    # Ruined walls, high on one flank and low on the other, swapped between the ends.
    m.cover_block(-20, -10, 8, 0.8, 2.4, "Brick")
    m.cover_block(20, 10, 8, 0.8, 2.4, "Brick")
    m.cover_block(-20, 14, 6, 0.8, 1.2, "Brick")
    m.cover_block(20, -14, 6, 0.8, 1.2, "Brick")
    # Two bunkers on the flanks and boulders in the fields.
    for x in (-25, 25):
        m.cover_block(x, 0, 6, 6, 2.5, "DarkConcrete")
    for x, z in ((-8, -22), (9, -20), (-9, 21), (8, 23), (-14, 0), (14, 0)):
        m.cover_block(x, z, 2.2, 1.6, 1.1, "Gravel")
    # Trees: tall, thin, block sight.
    for x, z in ((-12, -28), (16, -27), (-30, 12), (29, -12), (-16, 28), (12, 29), (-4, -16), (4, 16)):
        m.block("Props", "Tree", x, z, 0.8, 0.8, 6, "Wood")
    m.lamp(0, 0, 6.0, WARM_LAMP, 1.4, 18)

    for x, z in ((-10, -33), (-4, -34), (4, -34), (10, -33)):
        m.team_spawn(0, x, z)
    for x, z in ((-10, 33), (-4, 34), (4, 34), (10, 33)):
        m.team_spawn(1, x, z)
    for x, z, y in ((0, -33, 0), (-28, -22, 0), (28, 22, 0), (0, 33, 0), (28, -24, 0), (-28, 24, 0)):
        m.solo_spawn(x, z, y)

    m.patrol([(-14, -12), (14, -12), (14, 12), (-14, 12)])
    m.patrol([(0, -15), (0, -6, 1.6), (0, 6, 1.6), (0, 15)])
    m.patrol([(-31, -30), (-31, 30)])
    m.patrol([(31, 30), (31, -30)])
    return m


# --- "Demo 3" (level4, level7): a car park deck by an office block ------------------------------

def car_park():
    m = BattleMap("Demo 3", "level4 and level7", size_x=64, size_z=64)
    m.atmosphere([0.26, 0.27, 0.32, 1], fog_color=[0.3, 0.32, 0.4, 1], fog_start=20, fog_end=80)
    m.sun(30, -150, [0.8, 0.85, 1.0], 0.7)
    m.ground("Asphalt")
    m.perimeter(5, "Concrete")

    # The deck: a raised level over the north half, a ramp up from the west and one from the east.
    m.block("Structures", "Deck", 0, 8, 30, 14, 3.0, "Concrete")
    m.ramp_to("Structures", -15, 4, 90, 10, 3.5, 3.0, "Concrete")
    m.ramp_to("Structures", 15, 12, -90, 10, 3.5, 3.0, "Concrete")
    m.block("Structures", "Parapet", 0, 1.2, 22, 0.3, 1.0, "Hazard", y=3.0)
    # Parked cars, up on the deck and down below.
    for x, z, yaw, material, y in ((-8, 7, 0, "ContainerBlue", 3.0), (8, 10, 0, "ContainerRed", 3.0),
                                   (-2, 12.5, 90, "Metal", 3.0), (-20, -6, 0, "ContainerGreen", 0.0),
                                   (20, -4, 0, "Metal", 0.0), (-4, -12, 90, "ContainerOrange", 0.0),
                                   (8, -16, 90, "ContainerBlue", 0.0), (-22, 22, 0, "Metal", 0.0),
                                   (22, 24, 0, "ContainerRed", 0.0)):
        m.cover_block(x, z, 1.9, 4.2, 1.4, material, yaw=yaw, y=y)
    # The office block and a kiosk on the south side, planters along the deck's foot.
    m.block("Buildings", "Office", -22, -18, 12, 10, 9, "Plaster")
    m.cover_block(20, -16, 6, 4, 3.0, "Brick")
    for x in (-10, -3, 4, 11):
        m.cover_block(x, -3, 3, 1.0, 0.9, "Grass")
    # Concrete pillars north of the deck.
    for x, z in ((-12, 20), (12, 20), (0, 20)):
        m.cover_block(x, z, 1.2, 1.2, 3.0, "DarkConcrete")
    for x, z in ((-20, -20), (20, -20), (0, -24), (-20, 22), (20, 22), (0, 8)):
        m.lamp(x, z, 6.5 if z == 8 else 4.5, WORK_LAMP, 1.5, 16)

    for x, z in ((-10, -27), (-4, -28), (4, -28), (10, -27)):
        m.team_spawn(0, x, z)
    for x, z in ((-10, 27), (-4, 28), (4, 28), (10, 27)):
        m.team_spawn(1, x, z)
    for x, z, y in ((0, -27, 0), (-28, -4, 0), (0, 8, 3.0), (0, 27, 0), (27, 2, 0), (-20, 27, 0)):
        m.solo_spawn(x, z, y)

    m.patrol([(-20, -9), (20, -9), (26, 18), (-26, 18)])
    m.patrol([(-12, 4, 3.0), (12, 4, 3.0), (12, 12, 3.0), (-12, 12, 3.0)])
    m.patrol([(-28, -24), (-28, 24)])
    return m


LAYOUTS = [town_square, container_port, hill_fort, car_park]


def main():
    for path in write_soldier_variants():
        print(f"wrote {path.relative_to(SCENES.parents[1])}")
    for layout in LAYOUTS:
        battle_map = layout()
        path = battle_map.write(SCENES)
        print(f"wrote {path.relative_to(SCENES.parents[1])} ({battle_map.map_name})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
