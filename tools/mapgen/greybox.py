"""Building blocks for greybox solo maps: solid boxes, ramps, stairs, ladders, lights and the
marker objects the solo controller reads (player spawns, enemy spawns with patrol routes,
cover nodes).

Coordinates are metres, Y up, Z forward, X right; a yaw of 0 faces +Z and 90 faces +X.
Everything solid is a filled box: the navigation mesh builder fills boxes, so floors are only
ever the tops of solids, never the inside of a hollow shell.
"""

import json
import math
import pathlib

# Agents stand 0.5 m wide and climb 0.4 m; the walker's capsule centre is 1 m above its feet.
PLAYER_CENTRE_HEIGHT = 1.05
STEP_RISE = 0.2
STEP_DEPTH = 0.35
SLAB = 0.4

PALETTE = {
    "Asphalt": [0.22, 0.23, 0.25],
    "Concrete": [0.55, 0.55, 0.52],
    "DarkConcrete": [0.36, 0.37, 0.37],
    "Brick": [0.55, 0.27, 0.2],
    "Plaster": [0.78, 0.74, 0.64],
    "Wood": [0.5, 0.35, 0.2],
    "Crate": [0.62, 0.47, 0.26],
    "Metal": [0.4, 0.45, 0.5],
    "Rust": [0.5, 0.3, 0.18],
    "Sand": [0.72, 0.64, 0.45],
    "Grass": [0.3, 0.42, 0.22],
    "Dirt": [0.42, 0.34, 0.25],
    "Gravel": [0.47, 0.45, 0.42],
    "Hazard": [0.85, 0.7, 0.1],
    "ContainerRed": [0.65, 0.18, 0.14],
    "ContainerBlue": [0.16, 0.3, 0.55],
    "ContainerGreen": [0.2, 0.45, 0.28],
    "ContainerOrange": [0.8, 0.45, 0.15],
    "Water": [0.12, 0.25, 0.35],
    "Sandbag": [0.6, 0.55, 0.38],
    "Roof": [0.3, 0.28, 0.3],
    "Sleeper": [0.3, 0.22, 0.15],
    "Rail": [0.6, 0.6, 0.62],
}


def stair_count(rise):
    return max(1, math.ceil(rise / STEP_RISE - 1e-6))


def stair_run(rise):
    return stair_count(rise) * STEP_DEPTH


def _round(values):
    return [round(v, 3) + 0.0 for v in values]


def _material(name):
    return {"name": name, "colors": {"_Color": PALETTE[name] + [1]}}


def _rotate_yaw(x, z, yaw):
    """A local (x, z) offset turned by `yaw` degrees about Y."""
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def _unrotate_yaw(x, z, yaw):
    return _rotate_yaw(x, z, -yaw)


class Group:
    """A named folder of level geometry."""

    def __init__(self, name):
        self.name = name
        self.children = []

    def json(self):
        return {"name": self.name, "children": self.children}


class Map:
    def __init__(self, scene, map_name, zombie, size_x, size_z):
        self.scene = scene
        self.map_name = map_name
        self.zombie = zombie
        self.size_x = size_x
        self.size_z = size_z
        self.groups = {}
        self.render_settings = None
        self.player_spawns = []
        self.enemy_spawns = []
        self.cover_nodes = []
        self.counters = {}

    # --- naming and folders -------------------------------------------------------------

    def _group(self, name):
        if name not in self.groups:
            self.groups[name] = Group(name)
        return self.groups[name]

    def _name(self, base):
        count = self.counters.get(base, 0)
        self.counters[base] = count + 1
        return f"{base}{count}"

    # --- solids -------------------------------------------------------------------------

    def box(self, group, base, center, size, material, yaw=0.0, pitch=0.0, solid=True):
        """A box of `size` centred at `center`; `solid` boxes collide and carry the floor."""
        components = []
        if solid:
            components.append({"type": "BoxCollider"})
        components.append({"type": "MeshRenderer", "primitive": "Cube", "materials": [_material(material)]})
        obj = {"name": self._name(base), "position": _round(center), "scale": _round(size), "components": components}
        if yaw or pitch:
            obj["rotation"] = _round([pitch, yaw, 0.0])
        self._group(group).children.append(obj)
        return obj

    def block(self, group, base, x, z, w, d, h, material, y=0.0, yaw=0.0):
        """A solid standing on height `y`: w across (X), d deep (Z), h high."""
        return self.box(group, base, [x, y + h / 2, z], [w, h, d], material, yaw=yaw)

    def ground(self, material, x=0.0, z=0.0, w=None, d=None, y=0.0, depth=1.0):
        """A floor slab whose top is at `y`, `depth` metres thick."""
        w = self.size_x if w is None else w
        d = self.size_z if d is None else d
        return self.box("Ground", "Floor", [x, y - depth / 2, z], [w, depth, d], material)

    def perimeter(self, height, material, thickness=1.0, bottom=0.0):
        """Walls round the whole map so nobody walks or falls out of it, from `bottom` up."""
        hx, hz = self.size_x / 2, self.size_z / 2
        t = thickness
        y = (bottom + height) / 2
        tall = height - bottom
        self.box("Boundary", "Wall", [0, y, hz + t / 2], [self.size_x + 2 * t, tall, t], material)
        self.box("Boundary", "Wall", [0, y, -hz - t / 2], [self.size_x + 2 * t, tall, t], material)
        self.box("Boundary", "Wall", [hx + t / 2, y, 0], [t, tall, self.size_z], material)
        self.box("Boundary", "Wall", [-hx - t / 2, y, 0], [t, tall, self.size_z], material)

    def wall(self, group, x0, z0, x1, z1, height, material, thickness=0.4, y=0.0):
        """A straight wall from (x0, z0) to (x1, z1)."""
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        return self.box(group, "Wall", [(x0 + x1) / 2, y + height / 2, (z0 + z1) / 2], [thickness, height, length],
                        material, yaw=yaw)

    def ramp(self, group, x, z, yaw, length, width, rise, material, base=0.0):
        """A slab that climbs `rise` over `length` from its foot at (x, z), heading along `yaw`."""
        angle = math.atan2(rise, length)
        if math.degrees(angle) > 30.0:
            raise ValueError(f"{self.scene}: ramp at ({x}, {z}) is steeper than 30 degrees")
        # The slab's top face runs from the foot to the crest; its centre sits half a slab below.
        local_y = base + rise / 2 - SLAB / 2 * math.cos(angle)
        local_z = length / 2 + SLAB / 2 * math.sin(angle)
        ox, oz = _rotate_yaw(0.0, local_z, yaw)
        size = [width, SLAB, math.hypot(length, rise)]
        return self.box(group, "Ramp", [x + ox, local_y, z + oz], size, material, yaw=yaw,
                        pitch=-math.degrees(angle))

    def stairs(self, group, x, z, yaw, rise, width, material, base=0.0):
        """Solid steps from (x, z) up to `rise` along `yaw`; returns the horizontal run."""
        count = stair_count(rise)
        step = rise / count
        for i in range(count):
            ox, oz = _rotate_yaw(0.0, (i + 0.5) * STEP_DEPTH, yaw)
            height = (i + 1) * step
            self.box(group, "Step", [x + ox, base + height / 2, z + oz], [width, height, STEP_DEPTH], material,
                     yaw=yaw)
        return stair_run(rise)

    def stairs_to(self, group, x, z, yaw, rise, width, material, base=0.0):
        """Stairs along `yaw` whose top step ends at (x, z), the edge of what they climb to."""
        ox, oz = _rotate_yaw(0.0, stair_run(rise) + 0.01, yaw)
        return self.stairs(group, x - ox, z - oz, yaw, rise, width, material, base)

    def ramp_to(self, group, x, z, yaw, length, width, rise, material, base=0.0):
        """A ramp along `yaw` whose crest is at (x, z)."""
        ox, oz = _rotate_yaw(0.0, length, yaw)
        return self.ramp(group, x - ox, z - oz, yaw, length, width, rise, material, base)

    def cover_block(self, x, z, w, d, h, material, yaw=0.0, y=0.0, group="Cover", sides=(1, -1)):
        """A block with cover nodes behind the given faces of its depth axis. Low blocks are shot
        over; behind high ones the node sits near the end, with a firing spot out past the edge."""
        self.block(group, "Cover", x, z, w, d, h, material, y=y, yaw=yaw)
        high = h >= 1.6
        along = w / 2 - 0.8 if high and w > 2.4 else 0.0
        for side in sides:
            ox, oz = _rotate_yaw(along, side * (d / 2 + 0.8), yaw)
            fire = None
            if high:
                fx, fz = _rotate_yaw(w / 2 + 0.9, side * (d / 2 + 0.8), yaw)
                fire = (x + fx, z + fz)
            self.cover(x + ox, z + oz, fire=fire, y=y)

    def ladder(self, x, z, yaw, height, base=0.0):
        """A ladder on a wall face at (x, z); the climber faces `yaw`, into the wall."""
        name = self._name("Ladder")
        path = f"Level/Ladders/{name}"
        volume_height = height + 0.3
        rails = [{"name": f"Rail{i}", "position": _round([side, (height + 1.0) / 2, -0.08]),
                  "scale": _round([0.06, height + 1.0, 0.06]),
                  "components": [{"type": "MeshRenderer", "primitive": "Cube", "materials": [_material("Hazard")]}]}
                 for i, side in enumerate((-0.3, 0.3))]
        ladder = {
            "name": name,
            "position": _round([x, base, z]),
            "rotation": [0, round(yaw, 3), 0],
            "components": [
                # Reaching 0.3 m over the top edge, so that the climb ends with the feet above it.
                {"type": "BoxCollider", "isTrigger": True, "center": _round([0, volume_height / 2, -0.5]),
                 "size": _round([1.2, volume_height, 1.0])},
                {"type": "Ladder", "ro": f"{path}/Ro", "target": f"{path}/Target"},
            ],
            "children": [
                {"name": "Target", "position": [0, 0, -0.55]},
                {"name": "Ro", "position": [0, 0, 1.0]},
                # The foot marker: stepping down into it ends the climb, pulling back keeps the
                # player off the rungs.
                {"name": "po", "position": [0, 0.5, -0.8],
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.0, 0.6]}]},
            ] + rails,
        }
        self._group("Ladders").children.append(ladder)

    # --- atmosphere ---------------------------------------------------------------------

    def sun(self, pitch, yaw, color, intensity=1.0):
        self._group("Lights").children.append({
            "name": "Sun", "rotation": [pitch, yaw, 0],
            "components": [{"type": "Light", "lightType": "Directional", "color": color, "intensity": intensity,
                            "shadows": "Soft"}]})

    def lamp(self, x, z, height, color, intensity=1.5, range_=14.0):
        self._group("Lights").children.append({
            "name": self._name("Lamp"), "position": _round([x, height, z]),
            "components": [{"type": "Light", "lightType": "Point", "color": color, "intensity": intensity,
                            "range": range_}]})

    def atmosphere(self, ambient, fog_color=None, fog_start=20.0, fog_end=90.0):
        settings = {"type": "SceneRenderSettings", "ambientLight": ambient}
        if fog_color:
            settings.update({"fog": True, "fogColor": fog_color, "fogMode": "Linear",
                             "fogStartDistance": fog_start, "fogEndDistance": fog_end})
        self.render_settings = settings

    # --- markers ------------------------------------------------------------------------

    def player_spawn(self, x, z, y=0.0):
        self.player_spawns.append([x, y + PLAYER_CENTRE_HEIGHT, z])

    def enemy_spawn(self, x, z, route, y=0.0):
        """An enemy spawn point facing the map centre; `route` is its patrol, (x, z) or (x, y, z)."""
        self.enemy_spawns.append(([x, y, z], [p if len(p) == 3 else (p[0], y, p[1]) for p in route]))

    def cover(self, x, z, fire=None, y=0.0, group=0):
        """A cover node; high cover names the spot beside it where the agent steps out to fire."""
        self.cover_nodes.append(([x, y, z], None if fire is None else [fire[0], y, fire[1]], group))

    # --- output -------------------------------------------------------------------------

    def _spawn_objects(self):
        players = [{"name": f"P{i}", "position": _round(p)} for i, p in enumerate(self.player_spawns)]
        enemies = []
        for i, (position, route) in enumerate(self.enemy_spawns):
            yaw = math.degrees(math.atan2(-position[0], -position[2])) if (position[0] or position[2]) else 0.0
            spawn = {"name": f"E{i}", "position": _round(position), "rotation": [0, round(yaw, 3), 0]}
            if self.zombie:
                points = []
                for j, point in enumerate(route):
                    lx, lz = _unrotate_yaw(point[0] - position[0], point[2] - position[2], yaw)
                    points.append({"name": f"W{j}", "position": _round([lx, point[1] - position[1], lz])})
                spawn["children"] = [{"name": "Route", "components": [{"type": "WaypointGroup"}],
                                      "children": points}]
            enemies.append(spawn)
        return players, enemies

    def _cover_objects(self):
        nodes = []
        for i, (position, fire, group) in enumerate(self.cover_nodes):
            script = {"type": "CoverNodeScript", "coverNodeGroup": group, "standingCover": fire is not None}
            node = {"name": f"C{i}", "position": _round(position), "components": [script]}
            if fire is not None:
                script["firingPosition"] = f"CoverNodes/C{i}/Fire"
                node["children"] = [{"name": "Fire",
                                     "position": _round([a - b for a, b in zip(fire, position)])}]
            nodes.append(node)
        return nodes

    def scene_json(self):
        level_components = [{"type": "NavMeshSettings", "layerMask": 1}]
        if self.render_settings:
            level_components.append(self.render_settings)
        order = ["Ground", "Boundary", "Buildings", "Structures", "Cover", "Props", "Ladders", "Lights"]
        groups = [self.groups[n].json() for n in order if n in self.groups]
        groups += [g.json() for n, g in self.groups.items() if n not in order]
        players, enemies = self._spawn_objects()
        templates = (["Templates/Enemies/Zombie", "Templates/Enemies/ZombieRunner"] if self.zombie
                     else ["Templates/Enemies/Soldier"])
        objects = [
            {"name": "Level", "components": level_components, "children": groups},
            {"name": "PlayerSpawns", "children": players},
            {"name": "EnemySpawns", "children": enemies},
        ]
        if not self.zombie:
            objects.append({"name": "CoverNodes", "children": self._cover_objects()})
        objects.append({"name": "Match", "components": [{
            "type": "GameControllerNormalMode",
            "isZombieMode": self.zombie,
            "m_Player": "Player",
            "enemiesObjects": templates,
            "enemiesSpwanPosition": [f"EnemySpawns/{e['name']}" for e in enemies],
            "playerSpawnPosition": [f"PlayerSpawns/{p['name']}" for p in players],
        }]})
        objects.append({"name": "Player", "template": "Templates/Player/Player", "position": players[0]["position"]})
        # What every solo match needs besides its place: the match manager, the pool, the target
        # and zombie registries, the audio channels and the HUD. It comes first, so that the
        # registries are there when the player and the placed props wake and sign up.
        objects.insert(0, {"name": "MatchRig", "template": "Templates/Match/SoloMatch"})
        return {"objects": objects}

    def write(self, folder):
        path = pathlib.Path(folder) / f"{self.scene}.json"
        path.write_text(json.dumps(self.scene_json(), indent=1) + "\n")
        return path
