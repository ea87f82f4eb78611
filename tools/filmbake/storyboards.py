#!/usr/bin/env python3
"""Writes the films' storyboard scenes (assets/scenes/Films/*.json) from the shot lists below.

Each film is a scene of our own art on the light map: layered backgrounds tinted in the world's palette, the
guide and the wisps as sprites with lights, props of the world, and a camera; every moving thing carries a
StoryboardTrack with its keys. Run it after changing a shot list; the build renders the scenes into films.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "scenes", "Films")

PALETTES = {  # fog colour, light-map fill, accent light
    1: ((0.114, 0.231, 0.271), (0.16, 0.19, 0.23), (0.75, 1.0, 0.55)),
    2: ((0.165, 0.122, 0.239), (0.17, 0.15, 0.22), (1.0, 0.72, 0.35)),
    3: ((0.071, 0.227, 0.290), (0.13, 0.19, 0.24), (0.6, 0.95, 1.0)),
    4: ((0.227, 0.102, 0.200), (0.21, 0.14, 0.19), (1.0, 0.55, 0.25)),
}


def mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 4) for i in range(3)] + [1.0]


class Film:
    def __init__(self, name, world, seconds):
        self.name, self.world, self.seconds = name, world, seconds
        self.objects = []
        self.next_id = 100
        fog, fill, _ = PALETTES[world]
        self.root = {"name": "Storyboard", "id": 1, "components": [
            {"type": "LevelSettings", "id": 2, "fields": {"fogColor": list(fog) + [1.0], "CameraDepth": 30,
                                                           "colorStartPercentage": 0.35, "zMin": 2, "zMax": 18}}]}
        self.objects.append(self.root)

    def nid(self):
        self.next_id += 1
        return self.next_id

    def camera(self, path, fill=None, dim=None):
        fog, default_fill, _ = PALETTES[self.world]
        cam = {"name": "Main Camera", "id": 10, "tag": "MainCamera", "position": [path[0][1], path[0][2], -10],
               "components": [
                   {"type": "Camera", "id": 11, "fields": {"fieldOfView": 60, "nearClipPlane": 0.3,
                                                           "farClipPlane": 60, "clearFlags": "SolidColor",
                                                           "backgroundColor": mix(fog, (0, 0, 0), 0.55),
                                                           "cullingMask": -4097}},
                   {"type": "MeshLightSettings", "id": 12, "fields": {"FillColor": list(fill or default_fill) + [1],
                                                                      "ShadowDistance": 1, "ShadowSpread": 1}},
                   {"type": "MeshLightCameraBehaviour", "id": 13, "fields": {
                       "_lightMask": 4096, "_silhouetteMask": 2048, "_ambientMask": 8192, "_backMask": 0,
                       "levelSettings": 2}},
                   {"type": "StoryboardTrack", "fields": {"path": path, **({"dim": dim} if dim else {})}}]}
        self.objects.append(cam)

    def backdrop(self, x0, x1):
        """Far hills, fog, mid trees and near bushes (in the caves: a roof of stalactites, far spires, mist,
        stalagmites and boulders), tinted from the fog colour by depth."""
        fog, _, _ = PALETTES[self.world]
        layers = [("world1/bg_hills_far", 17.2, -1.36, 4.35, 0.08, 8, 40),
                  ("world1/fog_band", 14.0, -4.32, 4.32, 0.16, 40, 40),
                  ("world1/bg_trees_mid", 10.0, -2.4, 2.59, 0.22, 80, 24),
                  ("world1/bg_bushes_near", 4.4, -5.18, 1.46, 0.3, 136, 13.5)]
        ground = ("world1/bg_bushes_near", -6.6, 1.25, 11)
        # The cave panels wrap across and fade in at their left end: each overlaps its neighbour by a tenth
        # (step = 9 units x scale), unflipped.
        tiles = self.world == 2
        if tiles:
            layers = [("world2/bg_stalactites", 16.0, 13.0, 2.5, 0.06, 9, 22.5),
                      ("world2/bg_cave_far", 17.2, -10.6, 4.35, 0.08, 8, 39.2),
                      ("world2/mist_band", 14.0, -4.32, 4.32, 0.14, 40, 39.5),
                      ("world2/bg_columns_mid", 10.0, -10.6, 2.59, 0.22, 80, 23.3),
                      ("world2/bg_rocks_near", 4.4, -8.1, 1.46, 0.3, 136, 13.1)]
            ground = ("world2/bg_rocks_near", -9.2, 1.25, 11.2)
        for sprite, z, y, scale, light, order, step in layers:
            x = x0 - 20
            i = 0
            while x < x1 + 25:
                self.sprite(sprite, [x, y, z], scale, mix(fog, (1, 1, 1), light), layer="BackgroundLayer",
                            sorting="Background", order=order, flip=(i % 2 == 1 and not tiles))
                x += step
                i += 1
        # The ground in front: near-black silhouettes.
        sprite, y, scale, step = ground
        x = x0 - 14
        while x < x1 + 16:
            self.sprite(sprite, [x, y, 0.5], scale, [0.02, 0.035, 0.045, 1],
                        sorting="Foreground", order=2, flip=(int(x) % 2 == 0 and not tiles))
            x += step

    def sprite(self, sprite, pos, scale, color=None, layer=None, sorting="Midground", order=0, flip=False,
               track=None, name=None, rotation=None):
        o = {"name": name or f"{sprite}_{self.nid()}", "position": pos,
             "scale": [scale, scale, 1] if not isinstance(scale, list) else scale,
             "components": [{"type": "SpriteRenderer", "fields": {
                 "sprite": sprite, "sortingLayerName": sorting, "sortingOrder": order, "flipX": flip,
                 "color": color or [1, 1, 1, 1]}}]}
        if rotation is not None:
            o["rotation"] = [0, 0, rotation]
        if layer:
            o["layer"] = layer
        if track:
            o["components"].append({"type": "StoryboardTrack", "fields": track})
        self.objects.append(o)
        return o

    def light(self, name, pos, radius, color, track=None):
        o = {"name": name, "position": pos, "components": [], "children": [self.light_child(radius, color)]}
        if track:
            o["components"].append({"type": "StoryboardTrack", "fields": track})
        self.objects.append(o)
        return o

    @staticmethod
    def light_child(scale, color):
        return {"name": "Light", "layer": "Light", "position": [0, 0, 0.1], "scale": [scale, scale, scale],
                "components": [{"type": "MeshFilter"},
                               {"type": "MeshRenderer", "fields": {"shader": "Lanternwing/Light", "sortingOrder": 0}},
                               {"type": "LightMesh", "fields": {"sprite": "gameplay/light_blob", "radius": 1,
                                                                "color": color}}]}

    def guide(self, path, bob=0.18):
        parts = [("guide_wing_back", 10), ("guide_tail", 11), ("guide_body", 12), ("guide_head", 13),
                 ("guide_eye", 14), ("guide_wing_front", 15)]
        body = [{"name": p, "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "gameplay/" + p, "sortingLayerName": "Midground", "sortingOrder": order}}]}
            for p, order in parts]
        body.append({"name": "Halo", "scale": [0.8, 0.8, 1], "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "gameplay/guide_halo", "sortingLayerName": "Midground", "sortingOrder": 16,
            "color": [1, 0.95, 0.8, 0.55]}}]})
        o = {"name": "Guide", "layer": "Guide", "position": [path[0][1], path[0][2], 0],
             "components": [{"type": "StoryboardTrack", "fields": {"path": path, "bob": bob, "bobSpeed": 0.6}}],
             "children": [self.light_child(4.5, [1, 0.93, 0.78, 1])] + body}
        self.objects.append(o)
        return o

    def wisp(self, path, fade=None, size=None, z=0.0, bright=1.0):
        track = {"path": path, "bob": 0.12, "bobSpeed": 0.9}
        if fade:
            track["fade"] = fade
        if size:
            track["size"] = size
        n = self.nid()
        o = {"name": f"Wisp{n}", "layer": "Guide", "position": [path[0][1], path[0][2], z],
             "components": [{"type": "StoryboardTrack", "fields": track}],
             "children": [self.light_child(2.2 * bright, [0.8, 0.95, 1, 1]),
                          {"name": "Glow", "scale": [0.55, 0.55, 1], "components": [{"type": "SpriteRenderer", "fields": {
                              "sprite": "gameplay/wisp_glow", "sortingLayerName": "Midground", "sortingOrder": 5,
                              "color": [0.8, 0.97, 1, 0.8]}}]},
                          {"name": "Core", "scale": [0.3, 0.3, 1], "components": [{"type": "SpriteRenderer", "fields": {
                              "sprite": "gameplay/wisp_core", "sortingLayerName": "Midground", "sortingOrder": 6}}]}]}
        self.objects.append(o)
        return o

    def write(self):
        scene = {"name": self.name, "objects": self.objects}
        path = os.path.join(OUT, self.name + ".json")
        with open(path, "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")


def keys(fn, t0, t1, step=0.5):
    out = []
    t = t0
    while t <= t1 + 1e-6:
        x, y = fn(t)
        out.append([round(t, 3), round(x, 3), round(y, 3)])
        t += step
    return out


def follow(leader, lag, ox, oy, wobble, t0, t1, phase):
    """A swarm wisp: the leader's path a little behind, circling gently."""
    def at(t):
        lx, ly = leader(max(t - lag, 0))
        return (lx + ox + 0.5 * math.cos(t * wobble + phase), ly + oy + 0.4 * math.sin(t * wobble * 1.3 + phase))
    return keys(at, t0, t1)


def film01():
    f = Film("Film01", 1, 26)
    # The great darkness falls as the wisps fly away, and lifts a little as the guide sets off.
    f.camera([[0, 0, 0], [12, 0, 0], [19, 3, 0.3], [26, 14, 0.5]],
             dim=[[0, 1.1], [8, 1.1], [12, 0.35], [17, 0.35], [24, 0.75]])
    f.backdrop(-10, 40)
    for i, (x, s) in enumerate([(-7, 1.0), (6.5, 1.2), (14, 0.9)]):
        f.sprite("world1/tree_trunk", [x, -5.8, 1.0], s * 1.1, [0.03, 0.06, 0.07, 1], order=1)
    for x, sp in [(-5, "world1/mushroom_cluster"), (3.5, "world1/fern"), (9, "world1/mushroom_a")]:
        f.sprite(sp, [x, -4.9, 0.2], 1.0, [0.05, 0.09, 0.1, 1], order=3)

    def guide_at(t):
        if t < 16:
            return (-1.0 + 0.3 * math.sin(t * 0.4), 0.2)
        u = (t - 16) / 10
        return (-1.0 + u * 18, 0.2 + 0.8 * math.sin(u * 3))
    f.guide(keys(guide_at, 0, 26))
    # A thousand tiny wisps (eight of them here) dance around the guide, then the darkness sweeps them away.
    for i in range(8):
        a = i / 8 * 2 * math.pi
        r = 2.2 + 0.6 * (i % 3)

        def at(t, a=a, r=r, i=i):
            if t < 8:
                ang = a + t * 0.5
                return (-1 + r * math.cos(ang) * 1.3, 0.6 + r * math.sin(ang) * 0.7)
            ang = a + 8 * 0.5
            sx, sy = -1 + r * math.cos(ang) * 1.3, 0.6 + r * math.sin(ang) * 0.7
            u = min((t - 8) / 4.5, 1.0)
            return (sx + u * u * (14 + i), sy + u * u * (7 + (i % 3) * 2))
        f.wisp(keys(at, 0, 14), fade=[[8.5, 1], [12.5, 0]])
    # Far ahead, one lost wisp glimmers: where the journey goes.
    f.wisp([[0, 26, 1.5], [26, 26, 1.5]], fade=[[0, 0], [19, 0], [22, 1]], z=3.0)
    f.write()


def film02():
    f = Film("Film02", 2, 23)
    f.camera([[0, 0, 0], [23, 26, -0.4]])
    f.backdrop(-10, 50)
    for i in range(9):
        x = -6 + i * 6.2
        f.sprite(["hazards/rock_a", "hazards/rock_b", "hazards/rock_c"][i % 3], [x, 5.4 - (i % 2) * 0.5, 0.5],
                 1.8 + (i % 3) * 0.4, [0.04, 0.03, 0.06, 1], order=2, rotation=180)
        f.sprite(["hazards/rock_b", "hazards/rock_c", "hazards/rock_a"][i % 3], [x + 3, -5.4, 0.5], 1.6,
                 [0.04, 0.03, 0.06, 1], order=2)
    # Lantern-amber crystals glow in the rock; crystals and stalagmites stand on the cave floor.
    for x, y in [(4, 4.5), (15, -4.2), (27, 4.1), (38, -4.4)]:
        f.light(f"Crystal{x}", [x, y, 0], 2.6, [1, 0.72, 0.35, 1])
    for x, sp, s in [(-3, "world2/crystal_cluster", 1.6), (8, "world2/stalagmite", 1.8), (15, "world2/crystal_a", 1.7),
                     (21, "world2/cave_mushrooms", 1.5), (32, "world2/stalagmite", 2.2), (38, "world2/crystal_cluster", 1.8),
                     (45, "world2/crystal_a", 1.5)]:
        f.sprite(sp, [x, -5.6, 0.3], s, order=3)
    for x, s in [(1, 1.4), (12, 1.8), (24, 1.2), (35, 1.6)]:
        f.sprite("world2/stalactite", [x, 6.2, 0.3], s, order=3)
    # Pale beams fall through cracks in the roof.
    for x in (10, 30):
        f.sprite("hazards/light_beam", [x, 6.5, 0.4], [1.6, 2.4, 1], [0.9, 0.85, 1.0, 0.5], sorting="Midground", order=1)

    def guide_at(t):
        return (-6 + t * 1.35, 0.6 * math.sin(t * 0.7))
    f.guide(keys(guide_at, 0, 23))
    swarm = [(-1.2, 0.6), (-1.6, -0.5), (-2.3, 0.2)]
    for i, (ox, oy) in enumerate(swarm):
        f.wisp(follow(guide_at, 0.4 + i * 0.2, ox, oy, 1.4, 0, 23, i * 1.7))
    # Tiny lights twinkle deep inside the mountain.
    for i in range(6):
        x = 30 + i * 2.1
        f.wisp([[0, x, 1.2 - (i % 3) * 1.1], [23, x + 0.5, 1.0 - (i % 3) * 1.1]],
               fade=[[0, 0], [6 + i, 0], [9 + i, 0.9]], size=[[0, 0.7], [23, 0.8]], z=4.0, bright=0.8)
    f.write()


def film03():
    f = Film("Film03", 3, 21)
    f.camera([[0, 0, 0.5], [21, 22, 0.5]])
    f.backdrop(-10, 45)
    f.light("Moon", [18, 7, 6], 9, [0.75, 0.9, 1, 1], track={"path": [[0, 14, 7], [21, 30, 7]]})
    for i in range(8):
        f.sprite("hazards/water_surface", [-8 + i * 7, -4.6, 0.3], [3.6, 1.4, 1], [0.45, 0.8, 0.9, 0.85], order=4)
    for x in (10, 32):
        f.sprite("hazards/waterfall", [x, 0.5, 1.5], [2.2, 5.0, 1], [0.6, 0.9, 1, 0.55], order=1)

    def guide_at(t):
        return (-5 + t * 1.3, 0.8 + 0.9 * math.sin(t * 0.5))
    f.guide(keys(guide_at, 0, 21))
    # The swarm has grown big and bright.
    for i in range(9):
        a = i * 0.7
        f.wisp(follow(guide_at, 0.3 + (i % 4) * 0.25, -1.0 - (i % 4) * 0.55, math.sin(a) * 1.1, 1.1 + i * 0.07,
                      0, 21, a))
    # Lost wisps hiding by the water.
    for x in (26, 30.5):
        f.wisp([[0, x, -2.8], [21, x, -2.8]], fade=[[0, 0.4], [14, 0.4], [17, 1]], z=0.5)
    f.write()


def film04():
    f = Film("Film04", 4, 24)
    f.camera([[0, 0, 0], [24, 24, 0]])
    f.backdrop(-10, 45)
    for x, y, s, spin in [(2, 3.5, 2.6, 25), (9, -3.8, 3.2, -18), (18, 4.0, 2.2, 32), (27, 2.2, 3.6, -14),
                          (33, -3.4, 2.4, 28)]:
        f.sprite("hazards/cog", [x, y, 0.8], s, [0.55, 0.38, 0.2, 1], order=2, track={"spin": spin})
    for x in (13, 22):
        f.sprite("hazards/smasher", [x, 4, 0.2], 1.6, [0.25, 0.2, 0.22, 1], order=3,
                 track={"path": [[t, x, 4.2 - (2.2 if (t // 2) % 2 else 0)] for t in range(0, 25)]})
    for x, y in [(6, -1), (20, 1.5), (31, -0.5)]:
        f.light(f"Spark{x}", [x, y, 0], 2.2, [1, 0.55, 0.25, 1])

    def guide_at(t):
        return (-6 + t * 1.2, 0.3 * math.sin(t * 0.9))
    f.guide(keys(guide_at, 0, 24))
    for i in range(11):
        f.wisp(follow(guide_at, 0.3 + (i % 5) * 0.2, -1.0 - (i % 5) * 0.5, ((i % 3) - 1) * 0.9, 1.2 + i * 0.05,
                      0, 24, i))
    # The last wisps, trapped in a cage of cogs: they light up when the swarm comes near.
    for i in range(4):
        f.wisp([[0, 28 + (i % 2) * 1.2, -0.6 + (i // 2) * 1.2], [24, 28 + (i % 2) * 1.2, -0.6 + (i // 2) * 1.2]],
               fade=[[0, 0.3], [17, 0.3], [20, 1]], z=0.2)
    f.write()


def film05():
    f = Film("Film05", 4, 22)
    f.camera([[0, 0, 0.5], [14, 14, 1.2], [22, 18, 1.2]])
    f.backdrop(-10, 40)
    f.sprite("gameplay/goal_nest", [24, -1.5, 0.5], 3.4, [0.55, 0.45, 0.35, 1], order=3)
    f.sprite("gameplay/goal_portal", [24, 1.8, 0.4], 3.0, [1, 0.9, 0.6, 1], order=4,
             track={"fade": [[0, 0.35], [16, 0.35], [21, 1]]})
    f.light("Lantern", [24, 1.8, 0], 3, [1, 0.85, 0.5, 1], track={"size": [[0, 0.6], [16, 0.6], [22, 3.5]]})

    def guide_at(t):
        if t < 17:
            return (-5 + t * 1.5, 1.2 + 0.6 * math.sin(t * 0.6))
        u = (t - 17) / 5
        return (20.5 + u * 2.5, 1.2 + u * 0.6)
    f.guide(keys(guide_at, 0, 22))
    for i in range(12):
        def at(t, i=i):
            lx, ly = guide_at(max(t - 0.3 - (i % 4) * 0.25, 0))
            bx, by = lx - 1 - (i % 4) * 0.5 + 0.5 * math.cos(t * 1.3 + i), ly + ((i % 3) - 1) + 0.4 * math.sin(t + i)
            if t < 16:
                return (bx, by)
            # The wisps pour into the lantern.
            u = min((t - 16) / (3 + (i % 4) * 0.6), 1)
            return (bx + (24 - bx) * u, by + (1.8 - by) * u)
        f.wisp(keys(at, 0, 22), fade=[[16 + (i % 4) * 0.6, 1], [19.5 + (i % 4) * 0.6, 0]])
    f.write()


def outro():
    f = Film("Outro", 1, 24)
    # The light comes home: the whole land brightens.
    f.camera([[0, 0, 1], [20, 8, 1.5]], dim=[[0, 0.8], [6, 1.2], [20, 1.8]])
    f.backdrop(-10, 30)
    f.sprite("gameplay/goal_portal", [4, 2, 0.4], 3.2, [1, 0.92, 0.7, 1], order=4)
    f.light("Lantern", [4, 2, 0], 6, [1, 0.88, 0.6, 1], track={"size": [[0, 1], [6, 2.2], [20, 3.2]]})
    # The light comes home: wisps spiral out of the lantern over the whole land.
    for i in range(16):
        def at(t, i=i):
            ang = i / 16 * 2 * math.pi + t * 0.35
            r = min(t * 0.9, 9) * (0.6 + (i % 4) * 0.15)
            return (4 + r * math.cos(ang) * 1.4 + t * 0.3, 2 + r * math.sin(ang) * 0.6)
        f.wisp(keys(at, 0, 20), fade=[[0, 0], [0.5 + i * 0.3, 1]])
    # Four palettes, four worlds: lights bloom across the sky, one colour per world.
    for w in range(1, 5):
        f.light(f"World{w}", [-4 + w * 5, 4.5, 3], 0.1, list(PALETTES[w][2]) + [1],
                track={"size": [[0, 0], [4 + w * 2.5, 0], [7 + w * 2.5, 45]]})

    def guide_at(t):
        return (-3 + t * 0.7, -0.5 + 0.5 * math.sin(t * 0.5))
    f.guide(keys(guide_at, 0, 20))
    f.write()


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for make in (film01, film02, film03, film04, film05, outro):
        make()
