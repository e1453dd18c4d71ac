#!/usr/bin/env python3
# The level designer's kit: a track laid piece by piece from the current pose, with the
# segments the levels are made of (run-ups, jumps, loops, platforms, bridges) and the JSON
# writer. The levels themselves are in designs.py.
import json, math, os, re, sys

G = 9.81

def compact(text):
    # Arrays of plain numbers on one line: [x, y, z] reads better than a column.
    return re.sub(r"\[\s*(-?[0-9.e+-]+(?:,\s*-?[0-9.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)

def write_level(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(compact(json.dumps(doc, indent=2)) + "\n")

def num(c):
    v = round(c, 3) + 0.0
    return int(v) if v == int(v) else v

def r3(v):
    return [num(c) for c in v]

def rot(yaw, v):
    # yaw about +Y, left-handed: yaw 90 turns +Z into +X
    a = math.radians(yaw)
    x, y, z = v
    return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])

class Level:
    def __init__(self, name, width=8.0):
        self.name = name
        self.pos = (0.0, 0.0, 0.0)
        self.yaw = 0.0
        self.pitch = 0.0
        self.width = width
        self.pieces = []
        self.checkpoints = []
        self.pickups = []
        self.pads = []
        self.slowmo = []
        self.gravity = []
        self.props = []
        self.trucks = []
        self.items = []
        self.objectives = []
        self.points = []       # for bounds
        self.length = 0.0      # metres of track
        self.waits = 0.0       # seconds spent riding platforms
        self.grounded = []     # (piece index) of pieces a truck target may stand on
        self.cp_count = 0

    # --- frame helpers ---
    def local(self, origin, yaw, v):
        return add(origin, rot(yaw, v))

    def here(self, fwd=0.0, right=0.0, up=0.0):
        return self.local(self.pos, self.yaw, (right, up, fwd))

    def _piece(self, kind, **kw):
        d = {"kind": kind, "position": r3(self.pos)}
        if abs(self.yaw) > 1e-9:
            d["yaw"] = round(self.yaw, 3)
        d.update(kw)
        self.pieces.append(d)
        self.points.append(self.pos)
        return len(self.pieces) - 1

    def _advance(self, local, dyaw=0.0, pitch=0.0):
        self.pos = self.local(self.pos, self.yaw, local)
        self.yaw = (self.yaw + dyaw)
        self.pitch = pitch
        self.points.append(self.pos)

    # --- pieces ---
    def straight(self, L, width=None, **extra):
        w = width or self.width
        kw = {"length": L}
        if w != 8:
            kw["width"] = w
        kw.update(extra)
        i = self._piece("straight", **kw)
        start, yaw = self.pos, self.yaw
        self._advance((0, 0, L))
        self.length += L
        self.grounded.append(i)
        return start, yaw

    def bridge(self, L, width=3.5):
        kw = {"length": L}
        if width != 3.5:
            kw["width"] = width
        self._piece("narrowBridge", **kw)
        start, yaw = self.pos, self.yaw
        self._advance((0, 0, L))
        self.length += L
        return start, yaw

    def curve(self, angle, radius=30):
        kw = {"radius": radius, "angle": angle}
        if self.width != 8:
            kw["width"] = self.width
        self._piece("curve", **kw)
        start, yaw = self.pos, self.yaw
        s = 1 if angle > 0 else -1
        a = math.radians(abs(angle))
        self._advance((s * radius * (1 - math.cos(a)), 0, radius * math.sin(a)), angle)
        self.length += radius * a
        return start, yaw

    def ramp(self, L, rise):
        kw = {"length": L, "rise": rise}
        if self.width != 8:
            kw["width"] = self.width
        self._piece("ramp", **kw)
        self._advance((0, rise, L), 0, math.degrees(math.atan2(rise, L)))
        self.length += math.hypot(L, rise)

    def kicker(self, L=8, angle=22):
        kw = {"length": L, "angle": angle}
        if self.width != 8:
            kw["width"] = self.width
        self._piece("kicker", **kw)
        self._advance((0, L * math.tan(math.radians(angle)), L), 0, angle)
        self.length += L

    def quarter_pipe(self, radius=12, angle=40):
        kw = {"radius": radius, "angle": angle}
        if self.width != 8:
            kw["width"] = self.width
        self._piece("quarterPipe", **kw)
        a = math.radians(angle)
        self._advance((0, radius * (1 - math.cos(a)), radius * math.sin(a)), 0, angle)
        self.length += radius * a

    def gap(self, L, drop=0.0):
        pitch = self.pitch
        lip = self.pos
        yaw = self.yaw
        kw = {"length": L}
        if drop:
            kw["drop"] = drop
        self._piece("gap", **kw)
        self._advance((0, -drop, L))
        self.length += L
        return lip, yaw, pitch

    def loop(self, radius=11, offset=12, width=8):
        kw = {"radius": radius, "offset": offset, "width": width}
        self._piece("loop", **kw)
        start, yaw = self.pos, self.yaw
        self._advance((offset, 0, 0))
        self.length += 2 * math.pi * radius
        return start, yaw

    def platform(self, L, travel, rise, duration):
        # Three seconds to settle (the platform catches the car by its nose at the entry
        # edge and stops it there: the car needs the time to roll fully onto the deck before
        # a rising deck lifts it), the ride, then three seconds at the far side to drive off.
        settle = 3
        path = [{"time": 0, "offset": [0, 0, 0]},
                {"time": settle, "offset": [0, 0, 0]},
                {"time": duration + settle, "offset": r3((0, rise, travel))},
                {"time": duration + settle + 3, "offset": r3((0, rise, travel))}]
        self._piece("movingPlatform", length=L, path=path)
        start, yaw = self.pos, self.yaw
        self._advance((0, rise, travel + L))
        self.length += L
        self.waits += duration + settle + 1
        return start, yaw

    # --- placed things ---
    def coins(self, start, yaw, fwd, n, step=4.0, right=0.0, up=1.0, value=None):
        p = {"pickupType": "Coin", "position": r3(self.local(start, yaw, (right, up, fwd)))}
        if n > 1:
            p["count"] = n
            p["step"] = r3(rot(yaw, (0, 0, step)))
        if value:
            p["pickupValue"] = value
        self.pickups.append(p)

    def pickup(self, kind, at, value=None):
        p = {"pickupType": kind, "position": r3(at)}
        if value:
            p["pickupValue"] = value
        self.pickups.append(p)

    def pad(self, start, yaw, fwd, right=0.0, force=None, duration=None):
        at = self.local(start, yaw, (right, 0.2, fwd))
        d = {"position": r3(at)}
        # A measured push: a full-strength pad would send the car far past a landing.
        if force is not None:
            d["forceAmount"] = force
        if duration is not None:
            d["durationOfNitro"] = duration
        if abs(yaw) > 1e-9:
            d["yaw"] = round(yaw, 3)
        self.pads.append(d)

    def checkpoint(self, start, yaw, fwd):
        at = self.local(start, yaw, (0, 2.5, fwd))
        spawn = self.local(start, yaw, (0, 1.0, fwd))
        d = {"position": r3(at), "playerSpawnPosition": {"position": r3(spawn)}}
        if abs(yaw) > 1e-9:
            d["yaw"] = round(yaw, 3)
            d["playerSpawnPosition"]["yaw"] = round(yaw, 3)
        w = self.width + 2
        d["size"] = [w, 5, 2]
        self.checkpoints.append(d)

    def flight_coins(self, lip, yaw, pitch, v, L, drop, n, star=False):
        # Coins along the flight path of a car leaving the lip at v m/s: caught in the air.
        a = math.radians(pitch)
        vx, vy = v * math.cos(a), v * math.sin(a)
        best = None
        for k in range(1, n + 1):
            x = L * k / (n + 1)
            t = x / vx
            y = vy * t - 0.5 * G * t * t + 1.0
            at = self.local(lip, yaw, (0, y, x))
            self.pickup("Coin", at)
            if best is None or y > best[0]:
                best = (y, x)
        if star:
            y, x = best
            self.pickup("Star", self.local(lip, yaw, (0, y + 2.5, x)))

    def slow_motion(self, lip, yaw, fwd=3.0, up=3.0):
        d = {"position": r3(self.local(lip, yaw, (0, up, fwd))), "size": [self.width + 4, 8, 4]}
        if abs(yaw) > 1e-9:
            d["yaw"] = round(yaw, 3)
        self.slowmo.append(d)

    # --- segments ---
    def plaza(self):
        # Wide start pad: room for the monster-truck mode's parked trucks beside the spawn.
        start, yaw = self.straight(30, width=28)
        self.props.append({"shape": "cylinder", "position": [-12, 0.6, 2], "size": [1, 1.2, 1]})
        self.props.append({"shape": "cylinder", "position": [12, 0.6, 2], "size": [1, 1.2, 1]})
        for x in (-6, 6):
            self.items.append({"name": "Cone", "shape": "cylinder", "position": [x, 0.4, 26],
                               "size": [0.5, 0.8, 0.5], "mass": 5})
        return start, yaw

    def run(self, L, coins=0, lane=0.0, nitro=False):
        start, yaw = self.straight(L)
        if coins:
            self.coins(start, yaw, L / 2 - (coins - 1) * 2, coins, step=4, right=lane)
        if nitro:
            # Off the racing line, hard by the edge: a can for the driver who goes for it.
            self.pickup("Nitro", self.local(start, yaw, (self.width / 2 - 1, 1, L * 0.75)))
        return start, yaw

    def jump(self, L, drop=0.0, angle=22, kick=8, pad=False, slowmo=False, coins=0, star=False,
             runup=50, landing=50, trucks=0):
        s, y = self.straight(runup)
        if pad:
            self.pad(s, y, runup - 25, force=20, duration=0.6)
        self.kicker(kick, angle)
        lip, yaw, pitch = self.gap(L, drop)
        v = takeoff(pitch, L, drop)
        if coins or star:
            self.flight_coins(lip, yaw, pitch, v * 1.08, L, drop, coins or 1, star)
        if slowmo:
            self.slow_motion(lip, yaw)
        if trucks:
            # Parked trucks on a deck below the flight path: a crash course for short jumps.
            base = self.local(lip, yaw, (0, -drop - 6, L / 2))
            deck = {"shape": "box", "position": r3(add(base, (0, -0.5, 0))), "yaw": round(yaw, 3),
                    "size": [trucks * 4.0 + 4, 1, 12]}
            self.props.append(deck)
            for k in range(trucks):
                off = (k - (trucks - 1) / 2) * 4.0
                tp = {"position": r3(self.local(base, yaw, (off, 0, 0)))}
                if abs(yaw) > 1e-9:
                    tp["yaw"] = round(yaw, 3)
                self.trucks.append(tp)
        landing = max(landing, round(overshoot(pitch, L, drop) + 10))
        s, y = self.straight(landing)
        self.checkpoint(s, y, 25)
        return s, y

    def loop_section(self, radius=11, offset=12, runup=90, star=True, exit_len=40):
        s, y = self.straight(runup)
        self.pad(s, y, runup - 30, force=20, duration=1.0)
        self.coins(s, y, 10, 4, step=4)
        self.pickup("Nitro", self.local(s, y, (-(self.width / 2 - 1), 1, 18)))
        ls, ly = self.loop(radius, offset)
        if star:
            self.pickup("Star", self.local(ls, ly, (offset / 2, 2 * radius - 1.5, 0)))
        else:
            self.pickup("Coin", self.local(ls, ly, (offset / 2, 2 * radius - 1.5, 0)), 20)
        # A wide way out: the car comes down the loop fast and may land a little askew.
        s, y = self.straight(exit_len, width=10)
        self.checkpoint(s, y, 20)
        return s, y

    def platform_section(self, travel=24, rise=0.0, duration=6, coins=True):
        s, y = self.straight(30)
        self.checkpoint(s, y, 15)
        ps, py = self.platform(16, travel, rise, duration)
        if coins:
            self.coins(ps, py, travel / 2 + 8, 3, step=4, up=rise / 2 + 2)
        s, y = self.straight(30)
        return s, y

    def bridge_section(self, L=50, width=3.5, star=False):
        s, y = self.bridge(L, width)
        self.coins(s, y, 8, int(L // 8), step=6)
        if star:
            self.pickup("Star", self.local(s, y, (0, 1.2, L * 0.7)))
        s, y = self.straight(20)
        self.checkpoint(s, y, 10)
        return s, y

    def qp_section(self, radius=14, angle=35, L=30, drop=8, star=True, trucks=0):
        s, y = self.straight(90)
        self.pad(s, y, 55, force=20, duration=0.6)
        self.quarter_pipe(radius, angle)
        lip, yaw, pitch = self.gap(L, drop)
        v = takeoff(pitch, L, drop)
        self.flight_coins(lip, yaw, pitch, v * 1.08, L, drop, 3, star)
        self.slow_motion(lip, yaw)
        if trucks:
            base = self.local(lip, yaw, (0, -drop - 8, L / 2))
            self.props.append({"shape": "box", "position": r3(add(base, (0, -0.5, 0))),
                               "yaw": round(yaw, 3), "size": [trucks * 4.0 + 4, 1, 12]})
            for k in range(trucks):
                tp = {"position": r3(self.local(base, yaw, ((k - (trucks - 1) / 2) * 4.0, 0, 0)))}
                if abs(yaw) > 1e-9:
                    tp["yaw"] = round(yaw, 3)
                self.trucks.append(tp)
        s, y = self.straight(max(60, round(overshoot(pitch, L, drop) + 10)))
        self.checkpoint(s, y, 30)
        return s, y

    def gravity_section(self, L=60):
        s, y = self.straight(L)
        trig = {"position": r3(self.local(s, y, (0, 2.5, 10))), "size": [self.width + 2, 5, 2]}
        if abs(y) > 1e-9:
            trig["yaw"] = round(y, 3)
        props = []
        for k, side in enumerate((-2.5, 2.5, -1.0)):
            props.append({"shape": "box", "position": r3(self.local(s, y, (side, 12 + k * 2, 35 + k * 6))),
                          "size": [1.5, 1.5, 1.5], "mass": 150})
        trig["props"] = props
        self.gravity.append(trig)
        self.coins(s, y, 20, 6, step=5, right=1.5)
        return s, y

    def climb(self, rise, L=40):
        s = self.pos
        y = self.yaw
        self.ramp(L, rise)
        return s, y

    # Road left past the finish line: the finish brakes the car with its wheels straight,
    # and the fastest vehicle arriving at its top speed (250 km/h) stops within about 65 m.
    RUN_OUT = 80

    def finish(self, L=50, instruction="Reach the finish"):
        s, y = self.straight(L - 12 + self.RUN_OUT)
        self.length -= self.RUN_OUT - 12  # the run-out is not driven against the clock
        at = self.local(s, y, (0, 2.5, L - 12))
        fp = {"position": r3(at), "size": [self.width + 2, 5, 3]}
        if abs(y) > 1e-9:
            fp["yaw"] = round(y, 3)
        self.objectives.append({"Instruction": instruction, "FinishPoint": fp})
        self.confetti = dict(fp)
        return s, y

    def goal(self, instruction, fwd_back=10):
        # An intermediate goal on the piece just laid.
        at = self.here(-fwd_back, 0, 2.5)
        fp = {"position": r3(at), "size": [self.width + 2, 5, 3]}
        if abs(self.yaw) > 1e-9:
            fp["yaw"] = round(self.yaw, 3)
        self.objectives.append({"Instruction": instruction, "FinishPoint": fp})

    # --- output ---
    def to_json(self, n, family, monster=True, extra_time=0.0):
        xs = [p[0] for p in self.points]; zs = [p[2] for p in self.points]; ys = [p[1] for p in self.points]
        cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
        sx, sz = max(xs) - min(xs) + 120, max(zs) - min(zs) + 120
        fail = {"position": r3((cx, min(ys) - 25, cz)), "size": r3((sx, 4, sz))}
        # Time trial: what a clean run takes at a brisk 17 m/s, platform rides, and some slack.
        clean = self.length / 17.0 + self.waits + 6 + extra_time
        limit = int(math.ceil(clean * 1.05 / 5.0) * 5)
        coins = (100 + 20 * (n - 1)) if family == "career" else (200 + 30 * (n - 1))
        record = {
            "playerSpawnPoint": {"position": [0, 1, 6]},
            "Items": self.items,
            "Objectives": self.objectives,
            "isTimeBased": False,
            "Minutes": limit // 60,
            "Seconds": limit % 60,
            "GiveReward": True,
            "coinsReward": coins,
            "coinsBonus": coins // 4,
            "RewardLevels": [
                {"MinTime": 50, "MaxTime": 100, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": coins}]},
                {"MinTime": 25, "MaxTime": 49, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": coins // 2}]},
                {"MinTime": 0, "MaxTime": 24, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": coins // 5}]},
            ],
        }
        doc = {"name": self.name, "record": record, "pieces": self.pieces}
        doc["checkpoints"] = self.checkpoints
        doc["failZones"] = [fail]
        doc["pickups"] = self.pickups
        doc["nitroPads"] = self.pads
        if self.slowmo:
            doc["slowMotionZones"] = self.slowmo
        if self.gravity:
            doc["gravityProps"] = self.gravity
        if self.props:
            doc["props"] = self.props
        if self.trucks:
            doc["parkedTrucks"] = self.trucks
        doc["confetti"] = self.confetti
        if monster:
            doc["monsterTruck"] = self.monster()
        return doc

    def monster(self):
        # Parked trucks where the controller puts them: spawn + (0,0,10), (10,0,10), (-10,0,10),
        # the three to deliver; then a fourth, parked by the level, for the run to the finish
        # once the deliveries are in. Its boarding zone (on its left, like the others) keeps
        # clear of the spawn, so the driver does not board it on the first step.
        spawn = (0, 0, 6)
        spots = [(0, 0, 10), (10, 0, 10), (-10, 0, 10), (6, 0, -4)]
        trucks, zones = [], []
        for o in spots:
            p = add(spawn, o)
            trucks.append({"position": r3(p)})
            zones.append({"position": r3(add(p, (-3.5, 1.5, 0))), "size": [3, 3, 4]})
        # The deliveries lie on the first road after the start pad, before any stunt: each
        # truck goes out and the driver walks back. The fourth truck drives past them to the
        # finish at the end of that road: the heavy truck is no match for the loops and long
        # jumps further on, and it is the only one left.
        targets = []
        pc = self.pieces[1]
        start = tuple(pc["position"])
        yaw = pc.get("yaw", 0.0)
        for k in range(4):
            at = self.local(start, yaw, (0, 2.5, pc["length"] * (k + 1) / 5))
            t = {"pointer": k, "position": r3(at)}
            if k == 3:
                t["size"] = [pc.get("width", self.width) + 2, 5, 3]
            if abs(yaw) > 1e-9:
                t["yaw"] = round(yaw, 3)
            targets.append(t)
        return {"targets": targets, "parkedTrucks": trucks, "boardingZones": zones}


def takeoff(pitch, L, drop):
    a = math.radians(pitch)
    lift = L * math.tan(a) + drop
    return math.sqrt(G * L * L / (2 * math.cos(a) ** 2 * lift))


def flight(pitch, v, drop):
    a = math.radians(pitch)
    k = G / (2 * v * v * math.cos(a) ** 2)
    t = math.tan(a)
    return (t + math.sqrt(t * t + 4 * k * drop)) / (2 * k)

def overshoot(pitch, L, drop):
    # How far past the gap a car 12 m/s faster than it needs comes down.
    return flight(pitch, takeoff(pitch, L, drop) + 12, drop) - L
