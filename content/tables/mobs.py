"""Enemies: their skills, their kinds and the stat curve that makes them rise over the chapters.

A mob id is family * 100 + slot. The slot says where the mob fights and fixes its level:
story level n uses slot n, hard dungeon i slot 30 + i, nightmare i slot 40 + i, rank duel
tier t slot 50 + t, bonus dungeon j slot 60 + j.
"""
from common import bits
from hero import act, skill_row


def story_mob_level(n):
    """Mob level of story level n: 1.25 a level through chapter 3, then 1 a level, so that the
    hero's upgrades keep pace where the rare materials start to limit them (26: past the end)."""
    steep = min(n, 16) - 1
    return int(round(1 + 1.25 * steep + max(0, n - 16)))


def side_mob_level(slot):
    """Dungeons and duels of row i open with chapter i + 2 and start near the mob level of its
    first story level: hard dungeons one below (their waves are the challenge), nightmare
    bosses and rank duelists one above."""
    kind, i = divmod(slot, 10)
    opening = story_mob_level(5 * i + 6)
    return opening - 1 if kind == 3 else opening + 1


def mob_level(slot):
    if 1 <= slot <= 25:
        return story_mob_level(slot)
    if 30 <= slot <= 34 or 40 <= slot <= 44 or 50 <= slot <= 54:
        return side_mob_level(slot)
    if 60 <= slot <= 64:
        return [4, 16, 27, 30, 32][slot - 60]
    raise ValueError("slot %d has no level" % slot)


def base_hp(ml):
    return 200 + 60 * ml + 0.5 * ml * ml


def base_atk(ml):
    return 25 + 5 * ml + 0.05 * ml * ml


def base_exp(ml):
    return 10 + 4 * ml


def mob_skills():
    """Skills of the enemies (ids from 20000)."""
    S = skill_row
    return [
        S(20001, "僵尸爪", 1, [act("attack1", loop=1, xforce=60, hit="hit_slash", blood=1)],
          range=70.0, zTolerance=20.0, attackPct=1.0, cooldown=1.5),
        S(20002, "飞扑", 1, [act("attack2", loop=1, xforce=100, moveType=2, xmove=220,
                                hit="hit_heavy", blood=2)],
          range=160.0, zTolerance=20.0, attackPct=1.4, cooldown=4.0),
        S(20020, "劈砍", 1, [act("attack1", loop=1, xforce=60, hit="hit_slash", blood=1)],
          range=80.0, zTolerance=20.0, attackPct=1.0, cooldown=1.2),
        S(20021, "飞刀", 1, [act("throw", loop=1, projectile=30001, projectilex=40, projectiley=60)],
          range=500.0, zTolerance=20.0, attackPct=0.8, cooldown=3.0),
        S(20022, "横扫", 1, [act("attack2", loop=1, xforce=180, hit="hit_heavy", blood=2,
                                camshake=0)],
          range=110.0, zTolerance=25.0, attackPct=1.3, cooldown=3.0),
        S(20030, "撕咬", 1, [act("attack1", loop=1, xforce=40, hit="hit_slash", blood=1)],
          range=70.0, zTolerance=20.0, attackPct=1.0, cooldown=1.0),
        S(20031, "扑击", 1, [act("attack2", loop=1, xforce=80, yforce=300, moveType=2, xmove=260,
                                hit="hit_slash", blood=2)],
          range=150.0, zTolerance=25.0, attackPct=1.3, cooldown=3.0),
        S(20040, "鬼火", 1, [act("cast", loop=1, projectile=30002, projectilex=30, projectiley=50)],
          range=400.0, zTolerance=25.0, attackPct=1.0, cooldown=2.5),
        S(20042, "火雨", 1, [act("cast", loop=1, projectile=30009)],
          range=700.0, zTolerance=300.0, attackPct=1.6, cooldown=7.0),
        S(20257, "鬼旋", 1, [act("spin", loop=1, xforce=220, yforce=320, hit="hit_magic", blood=2,
                                camshake=3)],
          flags=bits(0), range=120.0, zTolerance=40.0, attackPct=1.5, cooldown=6.0),
        S(20050, "咒印", 1, [act("cast1", loop=1, projectile=30003, projectilex=40, projectiley=70)],
          range=450.0, zTolerance=25.0, attackPct=1.0, cooldown=2.5),
        S(20051, "天罚", 1, [act("cast2", loop=1, projectile=30004)],
          range=600.0, zTolerance=300.0, attackPct=1.6, cooldown=6.0),
        S(20047, "召唤纸人", 1, [act("summon", loop=1, effects=[("eff_summon", "play", 1)])],
          flags=bits(0), range=600.0, zTolerance=300.0, attackPct=0.0, cooldown=12.0),
        S(20010, "爪击", 1, [act("attack1", loop=1, xforce=50, hit="hit_slash", blood=1)],
          range=80.0, zTolerance=20.0, attackPct=1.0, cooldown=1.0),
        S(20011, "连爪", 1, [act("attack2", loop=1, xforce=70, hit="hit_slash", blood=2)],
          range=90.0, zTolerance=20.0, attackPct=1.3, cooldown=2.0),
        S(20012, "冲撞", 1, [act("dash", loop=1, xforce=200, moveType=2, xmove=380,
                                hit="hit_heavy", blood=2)],
          range=200.0, zTolerance=20.0, attackPct=1.4, cooldown=3.0),
        S(20013, "跃斩", 1, [act("leap", loop=1, xforce=60, yforce=320, moveType=1,
                                hit="hit_slash", blood=2, camshake=0)],
          range=220.0, zTolerance=25.0, attackPct=1.5, cooldown=4.0),
        S(20014, "狼嚎", 1, [act("howl", loop=1, projectile=30005, projectilex=50, projectiley=40)],
          range=400.0, zTolerance=30.0, attackPct=1.2, cooldown=4.0),
        S(20015, "旋风爪", 1, [act("whirl", loop=1, xforce=250, yforce=350, hit="hit_heavy", blood=3,
                                  camshake=6)],
          flags=bits(0), range=300.0, zTolerance=40.0, attackPct=1.8, cooldown=6.0),
        S(20060, "纸刃", 1, [act("attack1", loop=1, xforce=40, hit="hit_slash", blood=1)],
          range=70.0, zTolerance=20.0, attackPct=1.0, cooldown=1.5),
        S(20061, "纸符", 1, [act("cast", loop=1, projectile=30011, projectilex=30, projectiley=50)],
          range=420.0, zTolerance=25.0, attackPct=1.0, cooldown=3.0),
        S(20090, "射箭", 1, [act("shoot", loop=1, projectile=30006, projectilex=40, projectiley=55)],
          range=900.0, zTolerance=30.0, attackPct=1.0, cooldown=3.5),
        S(20091, "火箭", 1, [act("shoot", loop=1, projectile=30007, projectilex=40, projectiley=55)],
          range=900.0, zTolerance=30.0, attackPct=1.3, cooldown=3.5),
        S(20100, "开山斩", 1, [act("attack1", loop=1, xforce=120, hit="hit_heavy", blood=2,
                                  camshake=3)],
          range=120.0, zTolerance=25.0, attackPct=1.2, cooldown=1.5),
        S(20101, "猛冲", 1, [act("charge", loop=1, xforce=320, moveType=2, xmove=420,
                                hit="hit_heavy", blood=3, camshake=3)],
          flags=bits(0), range=320.0, zTolerance=25.0, attackPct=1.5, cooldown=5.0),
        S(20102, "震地", 1, [act("slam", loop=1, projectile=30008, projectilex=60, camshake=6)],
          range=500.0, zTolerance=30.0, attackPct=1.6, cooldown=7.0),
    ]


# Hero-like kinds (template 10) cast the hero's own skills, whose damage is a multiple of the
# caster's attack, so they carry low skill steps and an attack factor near 1.
# Kinds: key -> family, name, template, AILevel, avatar, skin, skills, hp, atk, exp factors,
# walk speed, scale, flags, extra fields.
KINDS = {
    "jiangshi": dict(family=101, name="僵尸", template=1, ai=1, avatar="jiangshi", skin="green",
                     skills="20001", hp=1.0, atk=1.0, exp=1.0, speed=60, scale=1.0,
                     voice="jiangshi_atk", sound="jiangshi_die"),
    "whitejiangshi": dict(family=102, name="白毛僵尸", template=1, ai=1, avatar="jiangshi",
                          skin="white", skills="20001,20002", hp=1.4, atk=1.2, exp=1.4, speed=70,
                          scale=1.1, voice="jiangshi_atk", sound="jiangshi_die"),
    "bandit": dict(family=103, name="山贼", template=2, ai=1, avatar="bandit", skin="brown",
                   skills="20020,20021", hp=0.9, atk=1.0, exp=1.0, speed=90, scale=1.0),
    "wolf": dict(family=104, name="野狼", template=3, ai=1, avatar="wolf", skin="grey",
                 skills="20030,20031", hp=0.7, atk=0.9, exp=0.9, speed=150, scale=1.0),
    "snowwolf": dict(family=104, name="雪狼", template=3, ai=1, avatar="wolf", skin="snow",
                     skills="20030,20031", hp=0.8, atk=1.0, exp=1.0, speed=160, scale=1.1),
    "imp": dict(family=105, name="小鬼", template=4, ai=1, avatar="imp", skin="red",
                skills="20040", hp=0.7, atk=1.1, exp=1.1, speed=100, scale=0.9),
    "witch": dict(family=106, name="妖女", template=5, ai=1, avatar="witch", skin="purple",
                  skills="20050", hp=0.8, atk=1.2, exp=1.2, speed=80, scale=1.0),
    "cyanwolf": dict(family=107, name="青狼", template=6, ai=1, avatar="cyanwolf", skin="cyan",
                     skills="20010,20011,20012", hp=1.2, atk=1.2, exp=1.4, speed=140, scale=1.0),
    "elderwolf": dict(family=108, name="苍狼", template=6, ai=1, avatar="cyanwolf", skin="dark",
                      skills="20010,20011,20012,20013,20014", hp=1.8, atk=1.4, exp=2.0, speed=150,
                      scale=1.2),
    "scarecrow": dict(family=109, name="稻草箭手", template=11, ai=1, avatar="scarecrow",
                      skin="straw", skills="20090", hp=1.5, atk=0.9, exp=0.8, speed=0, scale=1.0,
                      flags=bits(0)),
    "firecrow": dict(family=109, name="火箭手", template=11, ai=1, avatar="scarecrow",
                     skin="straw", skills="20091", hp=1.7, atk=1.0, exp=0.9, speed=0, scale=1.0,
                     flags=bits(0)),
    "swordsman": dict(family=110, name="浪人", template=10, ai=1, avatar="main", skin="cloth2",
                      weapon="80001", skills="10100,10200", hp=2.0, atk=0.9, exp=2.5, speed=110,
                      scale=1.0),
    "blademaster": dict(family=111, name="剑客", template=10, ai=2, avatar="main", skin="cloth3",
                        weapon="80000", skills="10101,10201", hp=2.6, atk=1.0, exp=3.0, speed=120,
                        scale=1.0),
    "paper": dict(family=113, name="纸人兵", template=1, ai=1, avatar="paper", skin="soldier",
                  skills="20060", hp=0.5, atk=0.8, exp=0.5, speed=100, scale=0.9),
    "talisman": dict(family=114, name="纸符童", template=5, ai=1, avatar="paper", skin="talisman",
                     skills="20061", hp=0.4, atk=0.8, exp=0.5, speed=90, scale=0.9),
    "guard": dict(family=115, name="金甲卫", template=1, ai=1, avatar="bandit", skin="guard",
                  skills="20020,20022", hp=1.2, atk=1.2, exp=1.5, speed=80, scale=1.1),
    # Rank duel opponents: they fight with the hero's own arts.
    "duel0": dict(family=116, name="论剑客", template=10, ai=1, avatar="main", skin="cloth2",
                  weapon="80001", skills="10100,10200", hp=6.0, atk=0.9, exp=4.0, speed=120,
                  scale=1.0),
    "duel1": dict(family=116, name="论剑客", template=10, ai=2, avatar="main", skin="cloth3",
                  weapon="80000", skills="10101,10201", hp=6.5, atk=0.9, exp=4.0, speed=120,
                  scale=1.0),
    "duel2": dict(family=116, name="论剑客", template=10, ai=3, avatar="main", skin="cloth1",
                  weapon="80002", skills="10102,10202,10302", hp=6.0, atk=0.7, exp=4.0, speed=125,
                  scale=1.0),
    "duel3": dict(family=116, name="论剑客", template=10, ai=3, avatar="main", skin="cloth3",
                  weapon="80002", skills="10103,10203,10303", hp=6.5, atk=0.75, exp=4.0, speed=130,
                  scale=1.0),
    "duel4": dict(family=116, name="论剑客", template=10, ai=3, avatar="main", skin="shadow",
                  weapon="80002", skills="10104,10204,10304", hp=7.0, atk=0.75, exp=4.0, speed=135,
                  scale=1.05),
    # Leaders: the mob whose fall ends a story level that has no chapter boss.
    "jiangshilord": dict(family=117, name="尸王", template=1, ai=1, avatar="jiangshi", skin="white",
                         skills="20001,20002", hp=4.0, atk=1.4, exp=4.0, speed=70, scale=1.35,
                         flags=bits(1)),
    "banditleader": dict(family=117, name="山贼头目", template=2, ai=1, avatar="bandit",
                         skin="leader", skills="20020,20021,20022", hp=4.0, atk=1.4, exp=4.0,
                         speed=95, scale=1.3, flags=bits(1)),
    "wolfalpha": dict(family=117, name="头狼", template=6, ai=1, avatar="cyanwolf", skin="dark",
                      skills="20010,20011,20012,20013", hp=3.5, atk=1.4, exp=4.0, speed=150,
                      scale=1.3, flags=bits(1)),
    "impleader": dict(family=117, name="鬼首", template=4, ai=1, avatar="imp", skin="king",
                      skills="20040,20257", hp=3.5, atk=1.4, exp=4.0, speed=100, scale=1.25,
                      flags=bits(1)),
    "witchelder": dict(family=117, name="妖姬", template=5, ai=1, avatar="witch", skin="queen",
                       skills="20050,20051", hp=3.5, atk=1.5, exp=4.0, speed=85, scale=1.2,
                       flags=bits(1)),
    "guardcaptain": dict(family=117, name="金甲统领", template=1, ai=1, avatar="bandit",
                         skin="guard", skills="20020,20022", hp=4.5, atk=1.4, exp=4.0, speed=85,
                         scale=1.35, flags=bits(1)),
    # Chapter bosses.
    "wolfking": dict(family=112, name="狼王", template=6, ai=2, avatar="cyanwolf", skin="king",
                     skills="20010,20011,20012,20013,20014,20015", hp=12.0, atk=1.6, exp=10.0,
                     speed=150, scale=1.5, flags=bits(1)),
    "chief": dict(family=112, name="黑风寨主", template=7, ai=2, avatar="chief", skin="chief",
                  skills="20100,20101,20102", hp=13.0, atk=1.7, exp=10.0, speed=100, scale=1.4,
                  flags=bits(1)),
    "queen": dict(family=112, name="千面鬼母", template=8, ai=2, avatar="witch", skin="queen",
                  skills="20050,20051,20047", hp=12.0, atk=1.7, exp=10.0, speed=90, scale=1.4,
                  flags=bits(1)),
    "impking": dict(family=112, name="雪山鬼王", template=4, ai=2, avatar="imp", skin="king",
                    skills="20040,20042,20257", hp=14.0, atk=1.8, exp=10.0, speed=110, scale=1.6,
                    flags=bits(1)),
    "blooddemon": dict(family=112, name="血魔", template=10, ai=3, avatar="main", skin="shadow",
                       weapon="80002", skills="10104,10204,10304", hp=7.5, atk=0.85, exp=12.0,
                       speed=140, scale=1.2, flags=bits(1)),
}

SUMMONED = {113: "paper", 114: "talisman"}


def chapter_of(slot):
    if 1 <= slot <= 25:
        return (slot - 1) // 5 + 1
    return min(5, mob_level(slot) // 7 + 1)


# Families whose fall ends a story level (chapter bosses, leaders): the battle is over before
# their loot would be drawn, so they carry none.
LEVEL_ENDERS = (112, 117)


def drop_pool(kind, slot):
    """Loot table of a mob. Story pools are per chapter; dungeon pools are in 7010..7100."""
    family = KINDS[kind]["family"]
    rank = 3 if family == 112 else 2 if family in (116, 117) or KINDS[kind]["hp"] >= 1.8 else 1
    if 1 <= slot <= 25:
        return 0 if family in LEVEL_ENDERS else 7300 + chapter_of(slot) * 10 + rank
    if 30 <= slot <= 34:
        return 7010 + slot - 30
    if 40 <= slot <= 44:
        return 7020 + slot - 40
    if 60 <= slot <= 64:
        return 7030 + slot - 60
    return 0


class MobTable:
    """Collects the mob rows that the levels use, one per (kind, slot)."""

    def __init__(self):
        self.rows = {}
        self.kind_of = {}

    def mob(self, kind, slot):
        k = KINDS[kind]
        mid = k["family"] * 100 + slot
        if mid in self.rows:
            if self.kind_of[mid] != kind:
                raise ValueError("mob id %d used by %s and %s" % (mid, self.kind_of[mid], kind))
            return mid
        ml = mob_level(slot)
        row = {"id": mid, "name": k["name"], "flags": k.get("flags", ""),
               "templateID": k["template"], "AILevel": k["ai"], "walkSpeed": k["speed"],
               "HP": int(round(base_hp(ml) * k["hp"])), "ATK": int(round(base_atk(ml) * k["atk"])),
               "level": ml, "avatar": k["avatar"], "scale": float(k["scale"]),
               "shadowScale": float(k["scale"]), "skin": k["skin"], "skillId": k["skills"],
               "exp": int(round(base_exp(ml) * k["exp"])), "lottoId": drop_pool(kind, slot)}
        for key in ("voice", "sound", "weapon", "walk"):
            if key in k:
                row[key] = k[key]
        self.rows[mid] = row
        self.kind_of[mid] = kind
        if "20047" in k["skills"].split(","):
            for family, minion in SUMMONED.items():
                self.mob(minion, slot)
        return mid

    def all_rows(self):
        return [self.rows[k] for k in sorted(self.rows)]
