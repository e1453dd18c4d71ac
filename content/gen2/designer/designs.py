#!/usr/bin/env python3
# The second-generation levels: 10 career ("Carrer NN"), 6 ramp ("Skyvault NN") and 3
# multiplayer ("MultiplayerNN") layouts, laid with the stunt levels' kit plus the mountain
# pieces: decks that slide into place (sideways or up from below) when the car passes a
# volume ahead of them, ramps that flip up, spans revealed as the car comes, and a gate that
# lifts. Run from the repository root as: python3 content/gen2/designer/designs.py data
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "levels", "designer"))
from track_kit import Level, r3, write_level

class Mountain(Level):
    def __init__(self, name):
        super().__init__(name)
        self.mountain = []

    def volume(self, start, yaw, fwd, depth=3):
        v = {"position": r3(self.local(start, yaw, (0, 2.5, fwd))), "size": [self.width + 4, 6, depth]}
        if abs(yaw) > 1e-9:
            v["yaw"] = round(yaw, 3)
        return v

    # A deck that waits `value` metres away along a world axis (X: to the side, Y: below)
    # and slides into the road when the car enters (or leaves) the volume on the approach.
    def slide(self, L=40, axis="X", value=18.0, duration=1.2, approach=70, exit=False, coins=3):
        s, y = self.straight(approach)
        trigger = self.volume(s, y, 8)
        i = len(self.pieces)
        ds, dy = self.straight(L)
        if coins:
            self.coins(ds, dy, L / 2 - (coins - 1) * 2, coins, step=4)
        m = {"kind": "slide", "piece": i, "axis": axis, "value": value, "duration": duration,
             "trigger": trigger}
        if exit:
            m["triggerType"] = "Exit"
        self.mountain.append(m)
        return ds, dy

    # A jump whose kicker lies flat until the car enters the volume on its run-up.
    def flip_jump(self, L=16, angle=18, drop=0.0, runup=70, coins=3):
        i = len(self.pieces)
        s, y = self.jump(L, drop=drop, angle=angle, runup=runup, coins=coins)
        first = self.pieces[i]
        start = tuple(first["position"])
        yaw = first.get("yaw", 0.0)
        self.mountain.append({"kind": "flipRamp", "piece": i + 1,
                              "trigger": self.volume(start, yaw, 10)})
        return s, y

    # A span of road that is not there until the car enters the volume before it.
    def reveal(self, L=40, approach=60, coins=4):
        s, y = self.straight(approach)
        trigger = self.volume(s, y, approach - 40)
        i = len(self.pieces)
        ds, dy = self.straight(L)
        if coins:
            self.coins(ds, dy, L / 2 - (coins - 1) * 2, coins, step=4)
        self.mountain.append({"kind": "reveal", "piece": i, "trigger": trigger})
        return ds, dy

    # A barrier across the road that lifts when the car enters the volume far ahead of it.
    def gate(self, approach=90):
        s, y = self.straight(approach)
        g = {"kind": "gate", "position": r3(self.local(s, y, (0, 1.5, approach - 10))),
             "size": [self.width, 3, 0.6], "lift": 6, "duration": 0.8,
             "trigger": self.volume(s, y, 12)}
        if abs(y) > 1e-9:
            g["yaw"] = round(y, 3)
        self.mountain.append(g)
        return s, y

    def doc(self, n, family, timed=False, tutorial=False):
        d = self.to_json(n, family, monster=False)
        rec = d["record"]
        coins = {"career": 60 + 15 * (n - 1), "ramps": 90 + 20 * (n - 1), "multiplayer": 120 + 40 * (n - 1)}[family]
        rec["coinsReward"] = coins
        rec["coinsBonus"] = coins // 4
        for band, share in zip(rec["RewardLevels"], (1, 2, 5)):
            band["RewardInfo"][0]["RewardAmount"] = coins // share
        rec["isTimeBased"] = timed
        if tutorial:
            rec["Objectives"].insert(0, {"Instruction": "Learn the controls: follow the tips"})
        # Only what the second-generation levels use: no checkpoints, no stars, no slow motion.
        d.pop("checkpoints", None)
        d.pop("slowMotionZones", None)
        d["pickups"] = [p for p in d["pickups"] if p["pickupType"] == "Coin"]
        if self.mountain:
            d["mountain"] = self.mountain
        return d

def start(name):
    L = Mountain(name)
    L.plaza()
    return L

# ---- career: rising from a first hop to every piece at once ----
def c01():
    L = start("Foothills")
    L.run(120, coins=5)
    L.jump(12, angle=16, runup=60, coins=3)
    L.finish(60, "Reach the finish")
    return L

def c02():
    L = start("Rising Bridge")
    L.run(40, coins=4)
    L.slide(40, axis="Y", value=-12, duration=1.5)
    L.jump(14, angle=18, coins=3)
    L.finish(50)
    return L

def c03():
    L = start("Sliding Pass")
    L.run(40, coins=4)
    L.slide(40, axis="X", value=18, duration=1.2)
    L.curve(60, 40)
    L.jump(16, angle=18, coins=3)
    L.finish(50)
    return L

def c04():
    L = start("Flip Start")
    L.run(40, coins=4)
    L.flip_jump(16, angle=18)
    L.curve(-60, 40)
    L.slide(40, axis="Y", value=-14, duration=1.4, exit=True)
    L.finish(50)
    return L

def c05():
    L = start("Hidden Span")
    L.run(40, coins=4)
    L.reveal(40)
    L.climb(6, 40)
    L.jump(18, drop=3, angle=20, coins=3)
    L.finish(50)
    return L

def c06():
    L = start("Toll Gate")
    L.run(30, coins=3)
    L.climb(8, 50)
    L.gate()
    L.flip_jump(18, angle=20, drop=2)
    L.curve(70, 40)
    L.slide(40, axis="X", value=-20, duration=1.2)
    L.finish(50)
    return L

def c07():
    L = start("Loop Summit")
    L.run(30, coins=3)
    L.loop_section(12, 13)
    L.reveal(40)
    L.jump(20, drop=3, angle=20, coins=3)
    L.finish(50)
    return L

def c08():
    L = start("Cliff Switchback")
    L.run(30, coins=3)
    L.climb(8, 50)
    L.slide(40, axis="Y", value=-16, duration=1.4)
    L.curve(90, 35)
    L.flip_jump(20, angle=20, drop=4)
    L.reveal(40)
    L.finish(50)
    return L

def c09():
    L = start("Ridge Run")
    L.run(30, coins=3)
    L.bridge_section(50, 4.5)
    L.gate()
    L.slide(40, axis="X", value=20, duration=1.2, exit=True)
    L.curve(-80, 40)
    L.flip_jump(22, angle=22, drop=4)
    L.finish(50)
    return L

def c10():
    L = start("The Peak")
    L.run(30, coins=3)
    L.climb(10, 60)
    L.gate()
    L.slide(40, axis="Y", value=-16, duration=1.4)
    L.loop_section(12, 13)
    L.reveal(40)
    L.curve(90, 40)
    L.flip_jump(22, angle=22, drop=5)
    L.finish(60, "Reach the peak")
    return L

# ---- ramps: jump after jump, against the clock ----
def s01():
    L = start("Sky Hop")
    L.run(40, coins=4)
    L.jump(16, angle=18, coins=3)
    L.jump(20, angle=20, coins=3)
    L.finish(50)
    return L

def s02():
    L = start("Flip and Fly")
    L.run(40, coins=4)
    L.flip_jump(18, angle=20)
    L.jump(22, drop=3, angle=20, coins=3)
    L.finish(50)
    return L

def s03():
    L = start("High Vault")
    L.run(30, coins=3)
    L.climb(8, 50)
    L.jump(26, drop=6, angle=20, coins=4)
    L.flip_jump(20, angle=20)
    L.finish(50)
    return L

def s04():
    L = start("Canyon Leaps")
    L.run(30, coins=3)
    L.jump(22, angle=20, coins=3)
    L.curve(70, 40)
    L.flip_jump(22, angle=22, drop=3)
    L.curve(-70, 40)
    L.jump(24, drop=4, angle=22, coins=3)
    L.finish(50)
    return L

def s05():
    L = start("Vault Bridge")
    L.run(30, coins=3)
    L.climb(8, 50)
    L.jump(24, drop=4, angle=22, coins=3)
    L.reveal(40)
    L.flip_jump(24, angle=22, drop=4)
    L.jump(22, angle=20, coins=3)
    L.finish(50)
    return L

def s06():
    L = start("Skyvault")
    L.run(30, coins=3)
    L.climb(10, 60)
    L.flip_jump(24, angle=22, drop=6)
    L.curve(80, 40)
    L.slide(40, axis="Y", value=-14, duration=1.4)
    L.jump(26, drop=5, angle=22, coins=4)
    L.flip_jump(22, angle=22, drop=3)
    L.finish(60, "Vault the sky")
    return L

# ---- multiplayer: races on open roads ----
def m01():
    L = start("Valley Race")
    L.run(100, coins=5)
    L.curve(90, 45)
    L.run(100, coins=5)
    L.curve(-90, 45)
    L.finish(80, "Beat your rival to the finish")
    return L

def m02():
    L = start("Hill Race")
    L.run(80, coins=4)
    L.climb(6, 60)
    L.run(60, coins=4)
    L.curve(-90, 45)
    L.run(100, coins=5)
    L.curve(60, 50)
    L.finish(80, "Beat your rival to the finish")
    return L

def m03():
    L = start("Summit Race")
    L.run(80, coins=4)
    L.curve(70, 45)
    L.climb(8, 60)
    L.run(80, coins=4)
    L.curve(-100, 45)
    L.run(100, coins=5)
    L.curve(80, 50)
    L.run(60, coins=3)
    L.finish(80, "Beat your rival to the finish")
    return L

CAREER = [c01, c02, c03, c04, c05, c06, c07, c08, c09, c10]
RAMPS = [s01, s02, s03, s04, s05, s06]
MULTIPLAYER = [m01, m02, m03]

def main(out):
    for family, designs in (("career", CAREER), ("ramps", RAMPS), ("multiplayer", MULTIPLAYER)):
        for n, make in enumerate(designs, 1):
            doc = make().doc(n, family, timed=family == "ramps", tutorial=family != "multiplayer" and n == 1)
            write_level(os.path.join(out, "levels", "gen2", family, "%02d.json" % n), doc)

if __name__ == "__main__":
    main(sys.argv[1])
