"""What the game pays out of the tables: which lotto pools a player can ever draw, and the
expected items of one won run of a level.

The draws follow the game's rules:
- A won battle opens one chest from the level's pool ("lotto" of a story row, "lottoId" of a
  dungeon row). Only a battle started under a level id below 100 (a story level, also one that
  borrows a bonus dungeon through "link") can earn the second chest, from "lottoS", for the best
  grade on a first win. A rank duel opens no chest. A chest that draws nothing pays 100 money.
- A mob drops its pool when it falls, except the mob whose fall ends the battle: the battle is
  over before its loot is drawn, and so it is for every mob the end kills. A rank duel ends at
  the first opponent's fall, so nothing drops there. Inside dungeons only pools 7010..7100 drop,
  or any pool of a mob with flag bit 1.
- A breakable prop (type 1, flag bits 0 and 3) drops the pool its level line names (third
  column, when 0 or more), else its own; it drops only when its hits run out in its last state.
- The daily gift draws pool 7000 from the fifth claim on.
A row's content comes from the row it links to; the class (story or which dungeon) is chosen by
that row's id, the second chest by the id the battle was started under.
"""
from collections import namedtuple

from common import bitset, parse_spawns, pool_items

MONEY = 2000
DAILY_POOL = 7000
DUNGEON_POOLS = range(7010, 7101)
DROPS_IN_DUNGEONS_BIT = 1
CHEST_FALLBACK = {MONEY: 100}
SECOND_CHEST_BELOW = 100
STEP_KEYS = ["s1-1", "s1-2", "s2-1", "s2-2", "s3-1", "s3-2"]
MAX_GROUPS = 20
# Skill 20047 summons mobs 11300 + n and 11400 + n (n = the summoner's id mod 100).
SUMMON_SKILL = "20047"
SUMMONS = (11300, 11400)

# One draw of a won run: where it comes from ("mob", "summon", "prop", "chest", "best chest"),
# the pool and what draws it (mob id, reactor id or the level key).
Draw = namedtuple("Draw", "source pool by")
# A level a player can start: the id it is started under, the row that gives its content and
# the table that row is in.
Run = namedtuple("Run", "played record table")


def level_class(level_id):
    """The level class the game builds for a content row id."""
    return {10: "hard", 11: "nightmare", 12: "duel", 13: "bonus"}.get(level_id // 100, "story")


def runs(t):
    """Every level a player can start: each story row (the level select) following its link,
    each hard and nightmare dungeon (the mode tabs) and each rank duel (the rank list)."""
    dungeons = {r["id"]: r for r in t["dungeon"] if "id" in r}
    stories = {r["id"]: r for r in t["level"] if "id" in r}
    out = []
    for row in t["level"]:
        link = row.get("link", 0)
        if link:
            if link in stories:
                out.append(Run(row["id"], stories[link], "level"))
            elif link in dungeons:
                out.append(Run(row["id"], dungeons[link], "dungeon"))
        else:
            out.append(Run(row["id"], row, "level"))
    for did in sorted(dungeons):
        if level_class(did) in ("hard", "nightmare", "duel"):
            out.append(Run(did, dungeons[did], "dungeon"))
    return out


def spawned_mobs(rec, cls):
    """Mob ids a level spawns, in order: the story steps, else the groups its class fights."""
    if cls == "story":
        texts = [rec.get(k, "") for k in STEP_KEYS]
    else:
        texts = []
        while len(texts) < MAX_GROUPS and "group%d" % len(texts) in rec:
            texts.append(rec["group%d" % len(texts)])
        if cls in ("nightmare", "duel"):
            texts = texts[:1]
    return [e[0] for text in texts for e in parse_spawns(text or "")]


def finishing_mob(rec, cls, spawned):
    """Index in `spawned` of the mob whose fall ends the battle (its drop is lost), or None."""
    if cls == "story":
        if rec.get("condType") != 1:
            return None
        hits = [i for i, mid in enumerate(spawned) if mid == rec.get("arg1")]
        need = max(1, rec.get("arg2", 0))
        return hits[need - 1] if len(hits) >= need else None
    # Dungeons end when the last mob falls; which one that is is the player's choice, so the
    # last spawned one stands for it (every mob of a dungeon here shares the dungeon's pool).
    return len(spawned) - 1 if spawned else None


def draws(t, run):
    """The pool draws of one won run that fells every mob before the one that ends the battle and
    breaks every prop; the best chest is listed too (only the best grade on a first win gets it)."""
    mobs = {r["id"]: r for r in t["mob"]}
    reactors = {r["id"]: r for r in t["reactor"]}
    rec = run.record
    cls = level_class(rec.get("id", 0))
    out = []
    spawned = spawned_mobs(rec, cls)
    last = finishing_mob(rec, cls, spawned)

    def drop(source, mid):
        m = mobs.get(mid)
        if cls == "duel" or not m or not m.get("lottoId"):
            return
        pool = m["lottoId"]
        if cls == "story" or pool in DUNGEON_POOLS or \
                DROPS_IN_DUNGEONS_BIT in bitset(m.get("flags")):
            out.append(Draw(source, pool, mid))

    for i, mid in enumerate(spawned):
        if i != last:
            drop("mob", mid)
    # Summoners call their pair up any number of times while they fight (their own fall may
    # end the battle, the summons' falls do not); one draw each stands for them.
    summoners = sorted({mid for mid in spawned
                        if SUMMON_SKILL in str(mobs.get(mid, {}).get("skillId", "")).split(",")})
    for mid in summoners:
        for family in SUMMONS:
            drop("summon", family + mid % 100)
    for line in (rec.get("reactors") or "").split("\n"):
        if not line:
            continue
        rid, _, pool = (int(x) for x in line.split(","))
        r = reactors.get(rid)
        if not r or r.get("type") != 1 or not {0, 3} <= bitset(r.get("flags")):
            continue  # a plain prop, one that cannot be hit, or one that breaks without loot
        if r.get("initState", 0) + 1 < r.get("stateNum", 0):
            continue  # its hits run out before its last state: it never drops
        pool = pool if pool >= 0 else r.get("lottoId", 0)
        if pool:
            out.append(Draw("prop", pool, rid))
    if cls != "duel":
        key = "lotto" if run.table == "level" else "lottoId"
        out.append(Draw("chest", rec.get(key, 0), key))
        if 0 <= run.played < SECOND_CHEST_BELOW:
            out.append(Draw("best chest", rec.get("lottoS", 0), "lottoS"))
    return out


def drawn_pools(t):
    """Pool id -> the places that can draw it (level id and source), for every pool the rules
    can ever draw."""
    out = {}
    if t.get("dailyGift"):
        out.setdefault(DAILY_POOL, []).append("daily gift")
    for run in runs(t):
        for d in draws(t, run):
            if d.pool:
                out.setdefault(d.pool, []).append("%d %s" % (run.played, d.source))
    return out


def undrawn_pools(t):
    """Pools the tables define but no rule ever draws, in id order."""
    drawn = drawn_pools(t)
    return sorted(r["id"] for r in t["lotto"] if r.get("id") and r["id"] not in drawn)


def dead_references(t):
    """(row, key, pool) for each pool a level or mob names where the rules never draw it."""
    out = []
    best_runs = {run.record.get("id") for run in runs(t) if 0 <= run.played < SECOND_CHEST_BELOW}
    for r in t["dungeon"]:
        if level_class(r.get("id", 0)) == "duel":
            for key in ("lottoId", "lottoS"):
                if r.get(key):
                    out.append(("dungeon %d" % r["id"], key, r[key]))
        elif r.get("lottoS") and r.get("id") not in best_runs:
            out.append(("dungeon %d" % r["id"], "lottoS", r["lottoS"]))
    for r in t["level"]:
        if r.get("link"):
            for key in ("lotto", "lottoS"):
                if r.get(key):
                    out.append(("level %d" % r["id"], key, r[key]))
    dropped = {d.by for run in runs(t) for d in draws(t, run) if d.source in ("mob", "summon")}
    for m in t["mob"]:
        if m.get("lottoId") and m.get("id") not in dropped:
            out.append(("mob %d" % m["id"], "lottoId", m["lottoId"]))
    return out


def odds(pool):
    """(item, count, probability) of each item of one draw, as the game draws it: a type 1 pool
    gives one item by cumulative integer percentages, any other type each item independently
    with probability (chance - 1) / 100."""
    items = pool_items(pool)
    if pool.get("type") == 1:
        total = sum(c for _, _, c in items)
        out, before = [], 0
        for k, (item, num, _) in enumerate(items):
            cum = sum(c for _, _, c in items[:k + 1]) * 100 // total if total else 0
            out.append((item, num, max(0, cum - before) / 100.0))
            before = max(before, cum)
        return out
    return [(item, num, max(0, chance - 1) / 100.0) for item, num, chance in items]


def expected(pool):
    """Expected items of one drop from a pool (money jitter averages out)."""
    out = {}
    for item, num, p in odds(pool):
        out[item] = out.get(item, 0) + num * p
    return out


def expected_chest(pool):
    """Expected items of one chest: the first item the draw gives, else 100 money."""
    out, nothing = {}, 1.0
    if pool is None:
        return dict(CHEST_FALLBACK)
    for item, num, p in odds(pool):
        # A one-prize pool gives at most one item; the others are independent, first one wins.
        share = p if pool.get("type") == 1 else nothing * p
        out[item] = out.get(item, 0) + num * share
        nothing -= share
    for item, num in CHEST_FALLBACK.items():
        out[item] = out.get(item, 0) + num * max(0.0, nothing)
    return out


def run_income(t, run, sources=("mob", "prop", "chest")):
    """Expected items of one won run, from the given draw sources, as {source: {item: count}}."""
    lottos = {r["id"]: r for r in t["lotto"] if "id" in r}
    out = {}
    for d in draws(t, run):
        if d.source not in sources:
            continue
        pool = lottos.get(d.pool)
        got = expected_chest(pool) if "chest" in d.source else expected(pool) if pool else {}
        bag = out.setdefault(d.source, {})
        for item, n in got.items():
            bag[item] = bag.get(item, 0) + n
    return out
