#!/usr/bin/python3
"""Prints every asset name the tables ask for, grouped by who makes it (for content/DESIGN.md)."""
import generate


def main():
    t = generate.build_tables()
    skills = {r["id"]: r for r in t["skill"]}

    def acts(sid):
        s = skills[sid]
        return [s["act%d" % j] for j in range(4) if "act%d" % j in s]

    avatars = {}
    for m in t["mob"]:
        a = avatars.setdefault(m["avatar"], {"skins": set(), "anims": set(), "weapons": set(),
                                             "templates": set()})
        a["skins"].add(m["skin"])
        a["templates"].add(m["templateID"])
        if m.get("weapon"):
            a["weapons"].add(m["weapon"])
        for piece in m["skillId"].split(","):
            a["anims"].update(acts(int(piece)))
        if m["templateID"] == 10:
            ai = m["AILevel"]
            first = 10009 if ai >= 3 else 10001 if ai == 2 else 10005
            for sid in range(first, first + 4):
                a["anims"].update(acts(sid))
    hero = set()
    for s in t["skill"]:
        if s["id"] < 20000:
            hero.update(acts(s["id"]))
    print("hero main:", sorted(hero))
    print("hero skins:", sorted({f["skin"] for f in t["fashion"]}))
    for name, a in sorted(avatars.items()):
        print(name, "templates", sorted(a["templates"]), "skins", sorted(a["skins"]),
              "weapons", sorted(a["weapons"]), "anims", sorted(a["anims"]))
    effects = set()
    hits = set()
    for s in t["skill"]:
        for j in range(4):
            for k in range(4):
                if "act%deff%d" % (j, k) in s:
                    effects.add((s["act%deff%d" % (j, k)], s["act%dani%d" % (j, k)]))
            if "hit%d" % j in s:
                hits.add(s["hit%d" % j])
    for p in t["projectile"]:
        if p.get("hit"):
            hits.add(p["hit"])
    print("effects:", sorted(effects))
    print("hit sparks:", sorted(hits))
    print("projectiles:", sorted((p["id"], p["type"], p.get("sprite") or p.get("state0", "") + " "
                                  + p.get("state1", "")) for p in t["projectile"]))
    print("reactor sprites:", sorted({r["sprite"] for r in t["reactor"]}))
    print("maps:", sorted({r["mapID"] for r in t["level"] + t["dungeon"] if "mapID" in r}))
    print("music:", sorted({r["bgm"] for r in t["level"] + t["dungeon"] if "bgm" in r}))
    print("sounds:", sorted({m[k] for m in t["mob"] for k in ("voice", "sound") if k in m}))
    print("speakers:", sorted({r["charName"] for r in t["cutScene"]}))
    print("achievement marks:", sorted({a["type"] for a in t["achievement"]}))


if __name__ == "__main__":
    main()
