#!/usr/bin/env python3
# The 25 career and 10 GT levels, composed from the kit's segments. Run from the repository
# root as: python3 content/levels/designer/designs.py data
import os, sys
sys.path.insert(0, os.path.dirname(__file__))
from track_kit import Level, write_level

def c01():
    L = Level("First Flight"); L.plaza()
    L.run(60, coins=5)
    L.jump(12, angle=16, runup=40, coins=3)
    L.finish(60, "Jump the ramp and reach the finish")
    return L

def c02():
    L = Level("Double Hop"); L.plaza()
    L.run(50, coins=4)
    L.jump(14, angle=18, coins=3)
    L.jump(18, angle=20, coins=3, star=True)
    L.finish(50)
    return L

def c03():
    L = Level("Bend and Fly"); L.plaza()
    L.run(40, coins=4)
    s, y = L.curve(60, 40); L.coins(s, y, 0, 1)
    L.jump(18, angle=20, coins=3)
    L.curve(-60, 40)
    L.jump(20, drop=2, angle=20, coins=3, star=True)
    L.finish(50)
    return L

def c04():
    L = Level("Up the Hill"); L.plaza()
    L.run(40, coins=4)
    L.climb(8, 50)
    L.run(40, coins=5, lane=2)
    L.jump(24, drop=6, angle=18, coins=4, star=True)
    L.curve(90, 35)
    L.jump(16, angle=20, coins=2)
    L.finish(50)
    return L

def c05():
    L = Level("Curved Launch"); L.plaza()
    L.run(40, coins=4, nitro=True)
    L.qp_section(14, 30, 24, 6)
    L.curve(-75, 40)
    L.jump(20, angle=20, coins=3)
    L.finish(50)
    return L

def c06():
    L = Level("Tightrope"); L.plaza()
    L.run(40, coins=4, nitro=True)
    L.climb(6, 40)
    L.bridge_section(50, 4.5, star=True)
    L.jump(22, drop=4, angle=20, coins=3)
    L.curve(80, 40)
    L.finish(50)
    return L

def c07():
    L = Level("First Loop"); L.plaza()
    L.run(30, coins=3)
    L.loop_section(12, 13)
    L.jump(20, angle=20, coins=3)
    L.finish(50, "Ride the loop and reach the finish")
    return L

def c08():
    L = Level("Switchbacks"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.curve(90, 30)
    L.jump(22, angle=22, coins=3)
    L.curve(-90, 30)
    L.jump(24, drop=3, angle=22, coins=3, star=True, slowmo=True)
    L.curve(90, 30)
    L.jump(20, angle=20, coins=3)
    L.finish(50)
    return L

def c09():
    L = Level("Ferry"); L.plaza()
    L.run(40, coins=4, nitro=True)
    L.platform_section(24, 0, 6)
    L.jump(22, angle=20, coins=3, star=True)
    L.finish(50, "Ride the platform and reach the finish")
    return L

def c10():
    L = Level("Loop and Leap"); L.plaza()
    L.run(30, coins=3)
    L.loop_section(12, 13)
    L.jump(26, drop=4, angle=22, pad=True, coins=4, slowmo=True, star=True)
    L.curve(-90, 35)
    L.finish(50)
    return L

def c11():
    L = Level("Falling Crates"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.gravity_section(70)
    L.jump(24, angle=22, coins=3)
    L.curve(70, 40)
    L.gravity_section(70)
    L.jump(26, drop=4, angle=22, pad=True, coins=3, star=True)
    L.finish(50)
    return L

def c12():
    L = Level("Truck Hurdle"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.climb(10, 50)
    L.jump(30, drop=8, angle=22, pad=True, coins=4, trucks=3, slowmo=True, star=True)
    L.curve(90, 35)
    L.jump(22, angle=22, coins=3)
    L.finish(50)
    return L

def c13():
    L = Level("High Wire"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.climb(10, 50)
    L.bridge_section(60, 4.0)
    L.goal("Cross the first wire")
    L.curve(-90, 30)
    L.bridge_section(60, 3.5, star=True)
    L.jump(24, drop=6, angle=20, coins=3)
    L.finish(50)
    return L

def c14():
    L = Level("Lift and Loop"); L.plaza()
    L.run(30, coins=3)
    L.platform_section(26, 6, 7)
    L.loop_section(12, 13)
    L.jump(26, angle=22, pad=True, coins=3, star=True)
    L.finish(50)
    return L

def c15():
    L = Level("Over the Fleet"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.climb(6, 40)
    L.qp_section(16, 35, 34, 10, trucks=4)
    L.curve(90, 35)
    L.jump(26, drop=4, angle=22, pad=True, coins=3)
    L.finish(50)
    return L

def c16():
    L = Level("Double Loop"); L.plaza()
    L.run(30, coins=3)
    L.loop_section(12, 13)
    L.loop_section(12, 13, runup=80)
    L.jump(26, drop=3, angle=22, pad=True, coins=3, star=True)
    L.finish(50)
    return L

def c17():
    L = Level("Corkscrew Climb"); L.plaza()
    L.run(30, coins=3, nitro=True)
    for k in range(3):
        L.curve(90 if k % 2 == 0 else -90, 30)
        L.climb(6, 40)
    L.bridge_section(50, 3.5, star=True)
    L.jump(30, drop=14, angle=18, pad=True, coins=4, slowmo=True)
    L.finish(50)
    return L

def c18():
    L = Level("Island Hopping"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.platform_section(24, 0, 6)
    L.jump(24, angle=22, coins=3)
    L.goal("Reach the second island")
    L.platform_section(28, 5, 7)
    L.jump(28, drop=5, angle=22, pad=True, coins=3, star=True)
    L.finish(50)
    return L

def c19():
    L = Level("Loop Gap Loop"); L.plaza()
    L.run(30, coins=3)
    L.loop_section(12, 13)
    L.jump(28, drop=3, angle=22, pad=True, coins=3, slowmo=True)
    L.loop_section(12, 13, runup=80)
    L.curve(-90, 35)
    L.jump(26, angle=22, pad=True, coins=3, star=True)
    L.finish(50)
    return L

def c20():
    L = Level("Broken Bridge"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.climb(8, 40)
    L.width = 3.5  # the kickers sit on the bridge deck
    L.bridge(40); L.kicker(6, 18); L.gap(14, 1); L.bridge(40)
    L.kicker(6, 18); L.gap(16, 1)
    s, y = L.bridge(40); L.coins(s, y, 6, 5, step=6)
    L.width = 8
    L.pickup("Star", L.here(-20, 0, 1.2))
    s, y = L.straight(30); L.checkpoint(s, y, 15)
    L.curve(90, 35)
    L.jump(28, drop=6, angle=22, pad=True, coins=3)
    L.finish(50)
    return L

def c21():
    L = Level("Big Air"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.climb(12, 60)
    L.climb(10, 50)
    L.qp_section(18, 38, 42, 20, trucks=5)
    L.curve(-90, 40)
    L.jump(30, drop=6, angle=22, pad=True, coins=4, star=True, slowmo=True)
    L.finish(50)
    return L

def c22():
    L = Level("Sky Shuttle"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.platform_section(26, 4, 6)
    L.loop_section(12, 13)
    L.platform_section(30, -4, 7)
    L.jump(28, drop=4, angle=22, pad=True, coins=3, star=True)
    L.finish(50)
    return L

def c23():
    L = Level("Gauntlet"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.loop_section(12, 13)
    L.gravity_section(70)
    L.curve(90, 35)
    L.bridge_section(50, 3.5)
    L.goal("Survive the bridge")
    L.jump(30, drop=6, angle=22, pad=True, coins=3, slowmo=True, star=True)
    L.platform_section(26, 0, 6)
    L.finish(50)
    return L

def c24():
    L = Level("Triple Crown"); L.plaza()
    L.run(30, coins=3)
    L.loop_section(12, 13)
    L.jump(28, drop=3, angle=22, pad=True, coins=3)
    L.loop_section(12, 13, runup=80)
    L.curve(-90, 35)
    L.jump(30, drop=5, angle=22, pad=True, coins=3, slowmo=True)
    L.loop_section(12, 13, runup=90, star=True)
    L.finish(50)
    return L

def c25():
    L = Level("Skyvault"); L.plaza()
    L.run(30, coins=3, nitro=True)
    L.loop_section(12, 13)
    L.jump(30, drop=4, angle=22, pad=True, coins=3, slowmo=True)
    L.platform_section(28, 4, 7)
    L.loop_section(12, 13, runup=80)
    L.curve(90, 35)
    L.jump(32, drop=8, angle=22, pad=True, coins=4, trucks=3, star=True)
    L.platform_section(30, -2, 7)
    L.loop_section(12, 13, runup=90)
    L.jump(34, drop=10, angle=22, pad=True, coins=4, slowmo=True, star=True)
    L.finish(60, "Conquer the Skyvault")
    return L

CAREER = [c01, c02, c03, c04, c05, c06, c07, c08, c09, c10, c11, c12, c13, c14, c15, c16, c17,
          c18, c19, c20, c21, c22, c23, c24, c25]

# GT stunts: big air and tall launches, a start already high above the ground.
def gt_start(name):
    L = Level(name, width=10)
    L.straight(40)
    return L

def g01():
    L = gt_start("GT Drop In")
    L.run(40, coins=4)
    L.jump(24, drop=8, angle=18, coins=3, star=True)
    L.finish(50)
    return L

def g02():
    L = gt_start("GT Launchpad")
    L.qp_section(14, 32, 26, 8)
    L.curve(90, 40)
    L.finish(50)
    return L

def g03():
    L = gt_start("GT Stair Jumps")
    L.jump(20, drop=4, angle=18, coins=2)
    L.jump(22, drop=5, angle=18, coins=2)
    L.jump(24, drop=6, angle=18, coins=3, star=True, slowmo=True)
    L.finish(50)
    return L

def g04():
    # One goal: GT stunts counts a level's goals as done at its first one.
    L = gt_start("GT Jump and Pipe")
    L.jump(24, drop=4, angle=22, coins=3)
    L.curve(-90, 40)
    L.qp_section(16, 35, 32, 10, star=True)
    L.finish(50, "Jump, launch off the pipe and reach the finish")
    return L

def g05():
    L = gt_start("GT Loop Launch")
    L.loop_section(12, 13)
    L.jump(30, drop=8, angle=22, pad=True, coins=3, slowmo=True, star=True)
    L.finish(50)
    return L

def g06():
    L = gt_start("GT Elevator")
    L.platform_section(28, 8, 7)
    L.qp_section(16, 36, 36, 14, trucks=4)
    L.finish(50)
    return L

def g07():
    L = gt_start("GT Canyon")
    L.climb(10, 50)
    L.jump(32, drop=10, angle=22, pad=True, coins=4, slowmo=True)
    L.curve(90, 40)
    L.jump(34, drop=12, angle=22, pad=True, coins=4, star=True)
    L.curve(-90, 40)
    L.finish(50)
    return L

def g08():
    L = gt_start("GT Loopers")
    L.loop_section(12, 13)
    L.loop_section(12, 13, runup=80)
    L.qp_section(18, 38, 40, 16, star=True)
    L.finish(50)
    return L

def g09():
    L = gt_start("GT Sky Bridge")
    L.climb(12, 60)
    L.bridge_section(60, 4.0, star=True)
    L.platform_section(30, -4, 7)
    L.jump(34, drop=10, angle=22, pad=True, coins=4, slowmo=True)
    L.finish(50)
    return L

def g10():
    L = gt_start("GT Grand Vault")
    L.climb(14, 60)
    L.qp_section(18, 40, 44, 22, trucks=5)
    L.loop_section(12, 13)
    L.platform_section(30, 6, 7)
    L.jump(36, drop=14, angle=22, pad=True, coins=4, slowmo=True, star=True)
    L.finish(60, "Make the grand vault")
    return L

GT = [g01, g02, g03, g04, g05, g06, g07, g08, g09, g10]

def main(out):
    for family, designs, monster in (("career", CAREER, True), ("gt", GT, False)):
        for n, make in enumerate(designs, 1):
            L = make()
            doc = L.to_json(n, family, monster)
            if family == "gt":
                doc["record"]["playerSpawnPoint"] = {"position": [0, 1, 6]}
            write_level(os.path.join(out, "levels", family, "%02d.json" % n), doc)

if __name__ == "__main__":
    main(sys.argv[1])
