#!/usr/bin/env python3
"""Writes the eight solo maps to content/Scenes/. One layout function per map; the shared
building blocks are in greybox.py. Run it from anywhere: python3 tools/mapgen/mapgen.py
"""

import pathlib
import sys

from greybox import Map

SCENES = pathlib.Path(__file__).resolve().parents[2] / "content" / "Scenes"

WARM_LAMP = [1.0, 0.85, 0.6]
WORK_LAMP = [1.0, 0.95, 0.85]


# --- NormalMap0: a village street at dusk (zombies) ----------------------------------------

def village_street():
    m = Map("Demo 11", "NormalMap0", zombie=True, size_x=70, size_z=100)
    m.atmosphere([0.25, 0.25, 0.32, 1], fog_color=[0.32, 0.34, 0.42, 1], fog_start=15, fog_end=75)
    m.sun(25, -40, [1.0, 0.72, 0.5], 0.8)
    m.ground("Grass")
    m.box("Ground", "Street", [0, 0.01, 0], [12, 0.02, 100], "Asphalt", solid=False)
    m.perimeter(5, "Brick")

    # Terraced houses either side of the street, alleys between them.
    for x, houses in ((-17, ((-38, 6, "Plaster"), (-18, 6, "Brick"), (2, 3, "Plaster"), (22, 6, "Brick"),
                             (40, 6, "Plaster"))),
                      (17, ((-36, 6, "Brick"), (-16, 3, "Plaster"), (4, 3, "Brick"), (24, 6, "Plaster"),
                            (41, 4, "Brick")))):
        for z, h, material in houses:
            m.block("Buildings", "House", x, z, 12, 12, h, material)
            m.block("Buildings", "Roof", x, z, 12.6, 12.6, 0.3, "Roof", y=h)
    # A flat roof over the street, up outside stairs and a landing; a ladder to a tall roof behind.
    m.block("Structures", "Landing", 9.85, 3.35, 2.3, 2.0, 3.3, "Wood")
    m.stairs_to("Structures", 9.8, 2.35, 0, 3.3, 1.6, "Wood")
    m.ladder(-23.3, 22, 90, 6.3)

    # Back-yard fences with gaps to run through.
    for side in (-1, 1):
        for z0, z1 in ((-48, -28), (-22, -8), (10, 30), (34, 48)):
            m.wall("Props", side * 28, z0, side * 28, z1, 1.8, "Wood", thickness=0.2)
    # Abandoned cars, a bus slewed across the street, skips.
    for x, z, yaw, material in ((-3, -30, 10, "ContainerRed"), (3.5, -12, -5, "ContainerBlue"),
                                (-2.5, 12, 80, "Metal"), (3, 30, 0, "ContainerGreen")):
        m.block("Cover", "Car", x, z, 1.9, 4.2, 1.4, material, yaw=yaw)
    m.block("Cover", "Bus", 0, -42, 2.6, 10, 3.0, "Hazard", yaw=70)
    for x, z in ((-6.5, -20), (6.5, 18), (-6.5, 36)):
        m.block("Props", "Skip", x, z, 1.6, 3.0, 1.3, "Rust")
    for z in (-40, -20, 0, 20, 40):
        m.block("Props", "LampPost", -6.8, z, 0.2, 0.2, 4.5, "Metal")
        m.lamp(-6.2, z, 4.3, WARM_LAMP, 1.6, 14)
    m.lamp(10, 1, 3.8, [1.0, 0.6, 0.4], 1.2, 10)

    m.player_spawn(0, -2)
    m.player_spawn(-2, 4)
    m.player_spawn(2.5, 6)
    m.enemy_spawn(-2, -47, [(5, -36), (5, -26), (-4, -25), (-5, -36)])
    m.enemy_spawn(3, 46, [(-3, 40), (-3, 24), (4, 24), (4, 40)])
    m.enemy_spawn(-31, -40, [(-31, -24), (-31, -10), (-25, -26), (-31, -44)])
    m.enemy_spawn(31, -42, [(31, -26), (25, -26), (31, -10)])
    m.enemy_spawn(-31, 40, [(-31, 26), (-31, 12), (-25, 32)])
    m.enemy_spawn(31, 38, [(31, 22), (31, 12), (25, 32)])
    m.enemy_spawn(-17, -28, [(-8, -28), (-25, -28), (-17, -29)])
    m.enemy_spawn(17, -26, [(8, -26), (25, -26), (17, -27)])
    m.enemy_spawn(-16, 31, [(-8, 31), (-25, 31), (-16, 32)])
    m.enemy_spawn(17, 32.5, [(8, 32.5), (25, 32.5), (17, 33.5)])
    return m


# --- NormalMap1: a warehouse (soldiers) ----------------------------------------------------

def warehouse():
    m = Map("Demo 9", "NormalMap1", zombie=False, size_x=80, size_z=60)
    m.atmosphere([0.3, 0.3, 0.3, 1])
    m.ground("Concrete")
    m.perimeter(9, "DarkConcrete")
    for x in range(-36, 37, 8):
        m.box("Structures", "Beam", [x, 8.5, 0], [0.4, 0.6, 60], "Metal", solid=False)

    # The mezzanine along the north wall: stairs, a ramp and a ladder up to it.
    m.block("Structures", "Mezzanine", 0, 26, 60, 8, 3.0, "Metal")
    m.block("Structures", "Railing", 0, 22.1, 36, 0.2, 1.1, "Hazard", y=3.0)
    m.stairs_to("Structures", -26, 22, 0, 3.0, 2.0, "Metal")
    m.ramp_to("Structures", 24, 22, 0, 10, 3, 3.0, "Metal")
    m.ladder(-21, 21.95, 0, 3.0)
    # A loading dock in the south-west corner with a ramp down.
    m.block("Structures", "Dock", -20, -27, 16, 6, 1.2, "DarkConcrete")
    m.ramp_to("Structures", -12, -25.5, -90, 4.5, 3, 1.2, "DarkConcrete")

    # Shelving rows: high cover, with aisles between them.
    for x in (-24, -12, 12, 24):
        for z in (-14, 4):
            m.cover_block(x, z, 10, 1.2, 2.6, "Wood")
    # Crate stacks and pallets in the open middle.
    for x, z, h in ((-5, -8, 1.0), (5, -6, 1.2), (0, 9, 1.0), (-4, 14, 1.2), (6, 15, 2.2), (-34, -20, 1.2),
                    (33, -20, 1.0), (-32, 12, 2.2), (33, 12, 1.2), (0, -22, 1.0)):
        m.cover_block(x, z, 2.0, 1.4, h, "Crate")
    m.block("Props", "Forklift", 16, -24, 1.4, 2.6, 2.0, "Hazard")
    m.cover_block(-36, -8, 7, 6, 3.0, "Plaster", group="Buildings")

    for x in (-24, 0, 24):
        for z in (-14, 8):
            m.lamp(x, z, 7.5, WORK_LAMP, 1.8, 18)

    m.player_spawn(-20, -18)
    m.player_spawn(-14, -20)
    m.player_spawn(-26, -19)
    for x, z, y in ((30, 18, 0), (-32, 18, 0), (18, 0, 0), (34, -6, 0), (30, -26, 0), (-2, 18, 0), (18, 26, 3.0),
                    (-20, 26, 3.0), (2, -14, 0), (-36, 0, 0)):
        m.enemy_spawn(x, z, [], y=y)
    return m


# --- NormalMap2: a factory yard (soldiers) ---------------------------------------------------

def factory_yard():
    m = Map("Demo 4", "NormalMap2", zombie=False, size_x=100, size_z=90)
    m.atmosphere([0.32, 0.32, 0.34, 1], fog_color=[0.6, 0.6, 0.58, 1], fog_start=30, fog_end=120)
    m.sun(45, 30, [1.0, 0.96, 0.88], 1.1)
    m.ground("Asphalt")
    m.perimeter(4, "Concrete")

    # The factory hall fills the west end; a loading dock runs along its face.
    m.block("Buildings", "Hall", -38, 0, 24, 60, 10, "Brick")
    m.block("Structures", "Dock", -24, 0, 4, 30, 1.2, "Concrete")
    m.ramp_to("Structures", -24, -15, 0, 5, 3, 1.2, "Concrete")
    m.stairs_to("Structures", -22, 6, -90, 1.2, 2.0, "Concrete")
    # Storage tanks behind a low wall in the north-east.
    for x, z in ((28, 30), (38, 30), (28, 38)):
        m.block("Structures", "Tank", x, z, 6, 6, 7, "Metal")
    m.wall("Cover", 20, 24, 44, 24, 1.1, "Concrete", thickness=0.5)
    m.cover(32, 23, y=0.0)
    m.cover(24, 23, y=0.0)
    # An elevated walkway on pillars across the yard: stairs at the south end, a ladder at the north.
    m.block("Structures", "Walkway", 10, 0, 3, 36, 0.3, "Metal", y=4.0)
    for z in (-16, -6, 6, 16):
        m.block("Structures", "Pillar", 10, z, 0.5, 0.5, 4.0, "Metal")
    m.stairs_to("Structures", 10, -18, 0, 4.3, 3.0, "Metal")
    m.ladder(10, 18.05, 180, 4.3)
    # Containers, barriers and pallets across the open yard.
    for x, z, yaw, material in ((25, -8, 90, "ContainerBlue"), (34, -22, 0, "ContainerRed"),
                                (-4, 26, 0, "ContainerGreen"), (-6, -28, 90, "ContainerOrange")):
        m.cover_block(x, z, 6, 2.5, 2.6, material, yaw=yaw)
    for x, z, yaw in ((0, -8, 0), (-6, 10, 20), (20, 10, 40), (38, 4, 0), (24, -34, 10), (0, 36, 0),
                      (-12, -16, 30), (40, -34, 50)):
        m.cover_block(x, z, 2.2, 0.8, 1.0, "Hazard", yaw=yaw)
    for x in (-20, 0, 20, 40):
        m.lamp(x, -40, 6, WARM_LAMP, 1.4, 16)
        m.lamp(x, 40, 6, WARM_LAMP, 1.4, 16)

    m.player_spawn(-30, -38)
    m.player_spawn(-24, -40)
    m.player_spawn(-18, -38)
    for x, z, y in ((44, 40, 0), (44, 14, 0), (44, -14, 0), (30, -40, 0), (18, 30, 0), (0, 20, 0), (20, -20, 0),
                    (-16, 40, 0), (10, 11, 0), (-20, 22, 0), (-24, 10, 1.2)):
        m.enemy_spawn(x, z, [], y=y)
    return m


# --- NormalMap3: a bunker (zombies) --------------------------------------------------------

def bunker():
    m = Map("Demo 8", "NormalMap3", zombie=True, size_x=70, size_z=70)
    m.atmosphere([0.12, 0.12, 0.14, 1], fog_color=[0.04, 0.04, 0.05, 1], fog_start=8, fog_end=40)
    m.ground("DarkConcrete")
    m.perimeter(4.5, "Concrete")

    def wall_with_doors(x0, z0, x1, z1, doors):
        """A wall along one axis broken by doorways, each (centre, width) along the wall."""
        along_x = z0 == z1
        position, end = (x0, x1) if along_x else (z0, z1)
        # A last zero-width doorway past the end closes the final stretch of wall.
        for centre, width in sorted(doors) + [(end + 1, 0)]:
            stop = min(centre - width / 2, end)
            if stop - position > 0.2:
                if along_x:
                    m.wall("Buildings", position, z0, stop, z0, 4.0, "Concrete", thickness=0.6)
                else:
                    m.wall("Buildings", x0, position, x0, stop, 4.0, "Concrete", thickness=0.6)
            position = centre + width / 2

    # Nine rooms: a central hall, four side rooms and four corner rooms, joined by doorways.
    wall_with_doors(-35, -12, 35, -12, [(-24, 3), (-6, 3), (6, 3), (24, 3)])
    wall_with_doors(-35, 12, 35, 12, [(-24, 3), (-6, 3), (6, 3), (24, 3)])
    wall_with_doors(-12, -35, -12, -12, [(-24, 3)])
    wall_with_doors(12, -35, 12, -12, [(-24, 3)])
    wall_with_doors(-12, 12, -12, 35, [(24, 3)])
    wall_with_doors(12, 12, 12, 35, [(24, 3)])
    wall_with_doors(-12, -12, -12, 12, [(0, 4)])
    wall_with_doors(12, -12, 12, 12, [(0, 4)])
    # The central hall: a control room on a raised floor, pillars and crates.
    m.block("Structures", "ControlRoom", 0, 6, 10, 6, 1.6, "Metal")
    m.stairs_to("Structures", 0, 3, 0, 1.6, 2.0, "Metal")
    for x, z in ((-6, -6), (6, -6)):
        m.block("Structures", "Pillar", x, z, 1.0, 1.0, 4.0, "Concrete")
    for x, z, w, d, h in ((-3, -4, 1.4, 1.4, 1.0), (4, -2, 1.2, 2.4, 1.2), (-22, 20, 3, 1.2, 1.2),
                          (22, -22, 1.2, 3, 1.2), (24, 24, 2.4, 1.2, 1.0), (-24, -24, 2, 2, 1.5)):
        m.block("Cover", "Crate", x, z, w, d, h, "Crate")
    # Bunks and lockers in the side rooms.
    for z in (-30, -26, 26, 30):
        m.block("Props", "Bunk", -30, z, 4, 1.2, 1.2, "Metal")
        m.block("Props", "Locker", 31, z, 1.2, 1.6, 2.2, "Metal")
    alarm, cold = [1, 0.3, 0.2], [0.8, 0.8, 1]
    for x, z, colour in ((0, 0, alarm), (-24, -24, WARM_LAMP), (24, -24, alarm), (-24, 24, cold), (24, 24, alarm),
                         (0, -24, WARM_LAMP), (0, 24, cold), (-24, 0, alarm), (24, 0, alarm)):
        m.lamp(x, z, 3.6, colour, 1.8, 14)

    m.player_spawn(-2, -8)
    m.player_spawn(3, -9)
    m.player_spawn(-3, 6.5, y=1.6)
    m.enemy_spawn(-20, -31, [(-20, -18), (-30, -18), (-30, -22)])
    m.enemy_spawn(22, -31, [(26, -18), (18, -18), (26, -28)])
    m.enemy_spawn(-20, 31, [(-20, 17), (-30, 17), (-26, 22)])
    m.enemy_spawn(22, 31, [(18, 18), (28, 18), (18, 28)])
    m.enemy_spawn(0, -30, [(-6, -24), (6, -24), (6, -30)])
    m.enemy_spawn(0, 30, [(-6, 24), (6, 24), (6, 30)])
    m.enemy_spawn(-28, 0, [(-28, 6), (-18, 6), (-18, -6), (-28, -6)])
    m.enemy_spawn(28, 0, [(28, 6), (18, 6), (18, -6), (28, -6)])
    m.enemy_spawn(-30, 20, [(-16, 16), (-16, 30), (-30, 16)])
    m.enemy_spawn(30, -16, [(16, -16), (16, -30), (26, -30)])
    return m


# --- NormalMap4: rooftops (soldiers) -------------------------------------------------------

def rooftops():
    m = Map("Demo 5", "NormalMap4", zombie=False, size_x=90, size_z=90)
    m.atmosphere([0.36, 0.38, 0.42, 1], fog_color=[0.7, 0.75, 0.82, 1], fog_start=40, fog_end=140)
    m.sun(55, 120, [1.0, 0.98, 0.92], 1.2)
    m.ground("Gravel")
    # A parapet to shoot over, with a mesh fence above it that keeps everyone on the roof.
    m.perimeter(1.1, "Concrete", thickness=0.6)
    for center, size in (([0, 3.0, 45.3], [91, 3.8, 0.05]), ([0, 3.0, -45.3], [91, 3.8, 0.05]),
                         ([45.3, 3.0, 0], [0.05, 3.8, 91]), ([-45.3, 3.0, 0], [0.05, 3.8, 91])):
        m.box("Boundary", "Fence", center, size, "Metal")

    # Taller roofs of the neighbouring blocks, up stairs, a ramp and a ladder; a plank bridge.
    m.block("Buildings", "RoofWest", -30, 10, 24, 30, 3.0, "Concrete")
    m.stairs_to("Structures", -30, -5, 0, 3.0, 2.4, "Concrete")
    m.block("Buildings", "RoofEast", 30, -14, 24, 24, 4.0, "DarkConcrete")
    m.ramp_to("Structures", 30, -2, 180, 11, 3, 4.0, "Metal")
    m.block("Buildings", "StairTower", 0, 30, 8, 8, 6.0, "Brick")
    m.ladder(0, 25.95, 0, 6.0)
    m.block("Buildings", "Kiosk", -5, 20, 6, 8, 3.0, "Brick")
    m.block("Structures", "Bridge", -13, 20, 10, 2.0, 0.3, "Wood", y=2.7)

    # Rooftop plant: air-conditioning units, water tanks, chimney stacks, skylights.
    for x, z in ((-8, -10), (10, -30), (-20, -30), (14, 6), (-4, 11)):
        m.cover_block(x, z, 2.4, 1.6, 1.3, "Metal")
    for x, z in ((2, -18), (-14, -6), (18, 24)):
        m.cover_block(x, z, 2.2, 2.2, 2.4, "Rust")
    for x, z in ((-10, 32), (20, 37), (37, 20)):
        m.cover_block(x, z, 1.2, 1.2, 2.0, "Brick")
    for x, z in ((36, 30), (-2, -34)):
        m.cover_block(x, z, 2.4, 1.6, 1.3, "Metal")
    for x, z, yaw in ((28, 20, 0), (-22, -18, 0), (4, -2, 90)):
        m.cover_block(x, z, 4, 0.6, 1.1, "Concrete", yaw=yaw)
    m.block("Props", "Skylight", -30, 14, 4, 2, 0.6, "Water", y=3.0)
    m.block("Props", "Skylight", 26, -14, 4, 2, 0.6, "Water", y=4.0)
    m.block("Props", "Antenna", 0, 30, 0.3, 0.3, 5, "Metal", y=6.0)
    m.lamp(0, 0, 5, WORK_LAMP, 1.2, 16)
    m.lamp(-30, 10, 6, WORK_LAMP, 1.0, 14)

    m.player_spawn(-34, -38)
    m.player_spawn(-28, -40)
    m.player_spawn(-38, -32)
    for x, z, y in ((36, 38, 0), (38, 12, 0), (34, -6, 4.0), (20, -38, 0), (-30, 20, 3.0), (-38, 38, 0),
                    (10, 36, 0), (12, -4, 0), (-10, 2, 0), (40, -40, 0)):
        m.enemy_spawn(x, z, [], y=y)
    return m


# --- NormalMap5: a dockside in sea mist (zombies) ------------------------------------------

def dockside():
    m = Map("Demo 6", "NormalMap5", zombie=True, size_x=110, size_z=80)
    m.atmosphere([0.3, 0.33, 0.36, 1], fog_color=[0.55, 0.6, 0.64, 1], fog_start=12, fog_end=70)
    m.sun(30, 200, [0.9, 0.92, 0.95], 0.7)
    # The quay is the south 60 m; the harbour fills the north 20 m, three metres down. The quay is
    # solid down to the harbour bed, so that nobody who falls in can walk in under it.
    m.ground("Concrete", z=-10, d=60, depth=4.0)
    m.ground("Sand", z=30, d=20, y=-3.0)
    m.box("Ground", "Harbour", [0, -1.0, 30], [110, 0.05, 20], "Water", solid=False)
    m.perimeter(5, "DarkConcrete", bottom=-3.0)
    m.block("Boundary", "QuayRail", -38.5, 19.9, 33, 0.2, 1.3, "Hazard")
    m.block("Boundary", "QuayRail", -9.0, 19.9, 18, 0.2, 1.3, "Hazard")
    m.block("Boundary", "QuayRail", 11.5, 19.9, 13, 0.2, 1.3, "Hazard")
    m.block("Boundary", "QuayRail", 38.5, 19.9, 33, 0.2, 1.3, "Hazard")
    # Whoever falls in climbs out by a ladder in a gap of the rail, one either side of the pier.
    ladders = (-20, 20)
    for x in ladders:
        m.ladder(x, 20.0, 180, 3.0, base=-3.0)
    # The pier out over the water, railed on both sides.
    m.block("Structures", "Pier", 2.5, 30, 5, 20, 3.0, "Wood", y=-3.0)
    m.block("Boundary", "PierRail", -0.1, 30, 0.2, 20, 1.3, "Hazard")
    m.block("Boundary", "PierRail", 5.1, 30, 0.2, 20, 1.3, "Hazard")

    # Container rows, some stacked two high; one stack reached by a ramp.
    rows = [(-40, -20), (-26, -20), (-40, -4), (-26, -4), (26, -20), (40, -20), (26, -4), (40, -4)]
    colours = ["ContainerRed", "ContainerBlue", "ContainerGreen", "ContainerOrange"]
    for i, (x, z) in enumerate(rows):
        m.block("Structures", "Container", x, z, 6, 12, 2.6, colours[i % 4])
        if i % 3 == 0:
            m.block("Structures", "Container", x, z, 6, 12, 2.6, colours[(i + 1) % 4], y=2.6)
    m.ramp_to("Structures", -23, -20, -90, 8.5, 3, 2.6, "Metal")
    # The shed and a gantry crane on its legs by the water.
    m.block("Buildings", "Shed", 0, -32, 30, 12, 6, "Metal")
    for x in (-12, -4):
        for z in (8, 16):
            m.block("Structures", "CraneLeg", x, z, 1.0, 1.0, 12, "Hazard")
    m.block("Structures", "CraneBeam", -8, 12, 10, 10, 1.5, "Hazard", y=12)
    # Crates and bollards.
    for x, z in ((-12, -10), (14, -12), (10, 4), (-4, -2), (18, 12), (-20, 12), (46, 10), (-48, 12)):
        m.block("Cover", "Crate", x, z, 1.6, 1.6, 1.2, "Crate")
    for x in range(-47, 54, 10):
        if abs(x - 2.5) > 4 and all(abs(x - ladder) > 3 for ladder in ladders):
            m.block("Props", "Bollard", x, 18.8, 0.5, 0.5, 0.8, "Metal")
    for x, z in ((-33, -12), (33, -12), (0, 10), (-14, -24)):
        m.lamp(x, z, 6, WARM_LAMP, 1.6, 16)

    m.player_spawn(2.5, 32)
    m.player_spawn(-2, 12)
    m.player_spawn(8, 13)
    m.enemy_spawn(-48, -34, [(-48, -20), (-33, -28), (-48, -12)])
    m.enemy_spawn(48, -34, [(48, -20), (33, -28), (48, -12)])
    m.enemy_spawn(-33, -12, [(-33, -28), (-33, 4), (-20, -12)])
    m.enemy_spawn(33, -12, [(33, -28), (33, 4), (20, -12)])
    m.enemy_spawn(-48, 6, [(-40, 12), (-30, 6), (-48, -4)])
    m.enemy_spawn(48, 6, [(40, 12), (30, 6), (48, -4)])
    m.enemy_spawn(-20, -34, [(-20, -24), (-8, -24), (-18, -38)])
    m.enemy_spawn(20, -34, [(20, -24), (8, -24), (18, -38)])
    m.enemy_spawn(-26, -20, [(-26, -16), (-26, -24), (-24.5, -20)], y=2.6)
    m.enemy_spawn(-8, -20, [(0, -22), (8, -18), (-6, -14)])
    return m


# --- NormalMap6: a train yard (soldiers) ---------------------------------------------------

def train_yard():
    m = Map("Demo 7", "NormalMap6", zombie=False, size_x=116, size_z=70)
    m.atmosphere([0.34, 0.33, 0.32, 1], fog_color=[0.62, 0.58, 0.52, 1], fog_start=35, fog_end=140)
    m.sun(35, -70, [1.0, 0.88, 0.7], 1.0)
    m.ground("Gravel")
    m.perimeter(4, "Brick")
    tracks = {-20: (-44, -28, 6, 22), -8: (-36, -12, 30), 4: (-48, -20, 0, 40), 16: (-30, 12, 28)}
    for z, carriages in tracks.items():
        for dz in (-0.75, 0.75):
            m.box("Props", "Rail", [0, 0.08, z + dz], [114, 0.16, 0.12], "Rail", solid=False)
        # Carriages stand on the tracks with gaps to cross through; each end gives cover.
        for i, x in enumerate(carriages):
            m.cover_block(x, z, 13, 3, 3.2, ["ContainerRed", "Rust", "ContainerBlue", "Metal"][i % 4],
                          group="Structures")
        m.block("Props", "Buffer", 55.5, z, 1.2, 2.6, 1.2, "Hazard")
    # The station platform along the south side, ramps at both ends, benches on it.
    m.block("Structures", "Platform", 0, -28.5, 70, 5, 1.0, "Concrete")
    m.ramp_to("Structures", -35, -28.5, 90, 5, 4, 1.0, "Concrete")
    m.ramp_to("Structures", 35, -28.5, -90, 5, 4, 1.0, "Concrete")
    for x in (-20, 0, 20):
        m.cover_block(x, -28.5, 3, 0.6, 1.0, "Wood", y=1.0)
    # The footbridge over the tracks, stairs up its towers from the platform end and the north yard.
    m.block("Structures", "Footbridge", 48, -1, 3, 46, 0.3, "Metal", y=5.7)
    m.block("Structures", "BridgeTower", 48, -25, 3, 2, 6.0, "Brick")
    m.block("Structures", "BridgeTower", 48, 23, 3, 2, 6.0, "Brick")
    m.stairs_to("Structures", 46.5, -25, 90, 6.0, 2.0, "Metal")
    m.stairs_to("Structures", 46.5, 23, 90, 6.0, 2.0, "Metal")
    # The signal box with an outside stair to its flat roof.
    m.block("Buildings", "SignalBox", -50, 28, 8, 6, 5.0, "Brick")
    m.stairs_to("Structures", -46, 28, -90, 5.0, 1.6, "Wood")
    # Stacked sleepers between the tracks.
    for x, z in ((-10, 26), (10, 27), (30, 27), (-24, -14), (16, -14), (-4, 10)):
        m.cover_block(x, z, 3, 1.2, 1.0, "Sleeper")
    for x in (-40, -10, 20):
        m.lamp(x, -31, 5, WARM_LAMP, 1.4, 16)
        m.lamp(x, 26, 5, WARM_LAMP, 1.4, 16)

    m.player_spawn(-26, -28.5, y=1.0)
    m.player_spawn(-12, -28.5, y=1.0)
    m.player_spawn(0, -33)
    for x, z, y in ((-54, 20, 0), (54, 30, 0), (26, 31, 0), (-30, 10, 0), (20, 10, 0), (0, -14, 0), (54, -12, 0),
                    (-54, -14, 0), (-50, 28, 5.0), (40, -2, 0)):
        m.enemy_spawn(x, z, [], y=y)
    return m


# --- NormalMap7: a walled compound at night (zombies) --------------------------------------

def compound():
    m = Map("Demo 12", "NormalMap7", zombie=True, size_x=90, size_z=90)
    m.atmosphere([0.1, 0.11, 0.15, 1], fog_color=[0.05, 0.06, 0.09, 1], fog_start=10, fog_end=60)
    m.sun(60, 30, [0.5, 0.55, 0.75], 0.3)
    m.ground("Dirt")
    m.perimeter(5, "Concrete")
    # The inner wall with a gate in the south and a breach in the west; the dead come in from the
    # outer ring.
    for x0, z0, x1, z1 in ((-28, 28, 28, 28), (-28, -28, -4, -28), (4, -28, 28, -28), (-28, -28, -28, 8),
                           (-28, 14, -28, 28), (28, -28, 28, 28)):
        m.wall("Boundary", x0, z0, x1, z1, 3.0, "Concrete", thickness=0.8)
    # The headquarters with stairs to its roof, two barracks, a watchtower with a ladder.
    m.block("Buildings", "HQ", 8, 12, 14, 10, 5, "DarkConcrete")
    m.stairs_to("Structures", 13, 7, 0, 5.0, 2.0, "Concrete")
    m.block("Buildings", "Barracks", -16, 16, 8, 14, 3.5, "Wood")
    m.block("Buildings", "Barracks", 18, -14, 12, 8, 3.5, "Wood")
    m.block("Structures", "TowerDeck", -18, -18, 4, 4, 0.3, "Wood", y=5.0)
    for dx in (-1.7, 1.7):
        for dz in (-1.7, 1.7):
            m.block("Structures", "TowerLeg", -18 + dx, -18 + dz, 0.4, 0.4, 5.0, "Wood")
    m.ladder(-18, -20.05, 0, 5.3)
    # Sandbag lines, a truck inside the gate, fuel drums.
    for x, z, yaw in ((-6, -10, 0), (6, -6, 30), (-10, 2, 90), (0, 22, 0), (20, 4, 90)):
        m.block("Cover", "Sandbags", x, z, 4, 0.9, 1.1, "Sandbag", yaw=yaw)
    m.block("Cover", "Truck", 0, -20, 2.6, 7, 2.8, "ContainerGreen", yaw=90)
    for x, z in ((22, 22), (23.5, 22), (-22, -4), (-22, -5.5)):
        m.block("Props", "Drum", x, z, 0.8, 0.8, 1.2, "Rust")
    # Burnt-out cars in the outer ring.
    for x, z, yaw in ((-36, -20, 15), (36, -28, 80), (-24, 33, 95), (20, -37, 0), (37, 12, 170)):
        m.block("Props", "Wreck", x, z, 1.9, 4.2, 1.4, "Rust", yaw=yaw)
    for x, z in ((-20, -20), (0, -27), (20, 20), (-20, 20), (0, 0), (20, -20)):
        m.lamp(x, z, 4.5, WARM_LAMP, 2.0, 16)

    m.player_spawn(2, 2)
    m.player_spawn(-4, -4)
    m.player_spawn(-3, 6)
    m.enemy_spawn(-40, -40, [(-40, -20), (-40, 0), (-34, -34)])
    m.enemy_spawn(40, -40, [(40, -20), (40, 0), (34, -34)])
    m.enemy_spawn(-40, 40, [(-40, 20), (-20, 38), (-34, 34)])
    m.enemy_spawn(40, 40, [(40, 20), (20, 38), (34, 34)])
    m.enemy_spawn(0, -40, [(-16, -36), (16, -36), (0, -34)])
    m.enemy_spawn(0, 40, [(-16, 36), (16, 36), (0, 34)])
    m.enemy_spawn(-40, 10, [(-34, 11), (-40, 20), (-40, 0)])
    m.enemy_spawn(40, 0, [(34, 0), (40, 14), (40, -14)])
    m.enemy_spawn(-34, -10, [(-34, -24), (-34, 4), (-38, -10)])
    m.enemy_spawn(34, 20, [(34, 8), (34, 32), (38, 20)])
    return m


LAYOUTS = [village_street, warehouse, factory_yard, bunker, rooftops, dockside, train_yard, compound]


def main():
    for layout in LAYOUTS:
        layout_map = layout()
        path = layout_map.write(SCENES)
        enemies = "zombies" if layout_map.zombie else "soldiers"
        print(f"wrote {path.relative_to(SCENES.parents[1])} ({layout_map.map_name}, {enemies})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
