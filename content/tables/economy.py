"""Rewards: loot tables, chests, daily gifts, rank tiers and the listed opponents.

Every pool here is drawn by some rule of the game (rewards.py; the validator fails the build on
one that is not).
"""
from common import r10
from levels import bonus_links

MONEY, SOUL1, SOUL2, IRON1, IRON2, HP_POTION, SP_POTION = 2000, 2100, 2101, 2110, 2111, 2200, 2210


def pool(pid, ptype, items):
    row = {"id": pid, "type": ptype}
    for k, (item, num, chance) in enumerate(items):
        row["itemId%d" % k] = item
        row["itemNum%d" % k] = num
        row["itemChance%d" % k] = chance
    return row


def grunt_money(chapter):
    return 10 + 5 * chapter


def chest_money(level):
    return r10(150 + 40 * level)


def lotto_rows():
    rows = [pool(7000, 1, [(SOUL2, 2, 30), (IRON2, 2, 30), (MONEY, 1000, 30), (SOUL1, 10, 10)])]
    # Dungeon drops (mobs inside dungeons drop only from pools 7010..7100).
    for i in range(5):
        m = grunt_money(i + 2)
        rows.append(pool(7010 + i, 0, [(MONEY, m, 50), (IRON1, 1, 20), (SOUL1, 1, 20),
                                       (HP_POTION, 1, 8)]))
        rows.append(pool(7020 + i, 0, [(MONEY, 8 * m, 100), (IRON2, 2 + i, 80),
                                       (SOUL2, 2 + i, 80), (HP_POTION, 1, 100)]))
    for j, chapter in enumerate((1, 3, 5)):
        m = grunt_money(chapter)
        rows.append(pool(7030 + j, 0, [(MONEY, 2 * m, 100), (MONEY, m, 50),
                                       (SP_POTION, 1, 10), (SOUL1, 1, 10)]))
    # Props: barrels with coins, with materials, with a potion.
    rows.append(pool(7201, 0, [(MONEY, 40, 95), (HP_POTION, 1, 30), (SP_POTION, 1, 20)]))
    rows.append(pool(7202, 0, [(MONEY, 80, 95), (IRON1, 3, 60), (SOUL1, 3, 60)]))
    rows.append(pool(7203, 0, [(HP_POTION, 1, 100), (SP_POTION, 1, 60), (MONEY, 30, 80)]))
    # Story mob drops by chapter: grunt 1, elite 2. Bosses and leaders drop nothing (their fall
    # ends the level), and chapter 1's elite is of grunt stock, so its chapter has no elite pool.
    for c in range(1, 6):
        m = grunt_money(c)
        rows.append(pool(7300 + 10 * c + 1, 0, [(MONEY, m, 56), (HP_POTION, 1, 6),
                                                 (IRON1, 1, 15), (SOUL1, 1, 20)]))
        if c > 1:
            rows.append(pool(7300 + 10 * c + 2, 0, [(MONEY, 3 * m, 91), (IRON1, 2, 40),
                                                     (SOUL1, 2, 40), (IRON2, 1, 40),
                                                     (SOUL2, 1, 40)]))
    # Chests of the result panel: one prize each. 74xx: every story win, 75xx: the best grade's
    # second chest on a first win. The levels that borrow a bonus dungeon draw its pools instead.
    for n in range(1, 26):
        if n in bonus_links():
            continue
        rare = IRON2 if n % 2 else SOUL2
        rows.append(pool(7400 + n, 1, [(MONEY, chest_money(n), 40), (IRON1, 3 + n // 3, 15),
                                       (SOUL1, 4 + n // 2, 15), (rare, 1 + n // 6, 30)]))
        rows.append(pool(7500 + n, 1, [(MONEY, 2 * chest_money(n), 40), (IRON2, 2 + n // 6, 20),
                                       (SOUL2, 2 + n // 6, 20), (SOUL1, 6 + n // 2, 20)]))
    # Dungeons: one chest per win (a dungeon never gives the second); hard 7600.., nightmare 7610...
    # Rank duels open no chest: their reward is the score.
    for i in range(5):
        n = 5 * (i + 1) + 3
        rows.append(pool(7600 + i, 1, [(MONEY, 2 * chest_money(n), 40), (IRON1, 8 + 3 * i, 20),
                                       (SOUL1, 8 + 3 * i, 20), (IRON2, 2 + i, 30)]))
        rows.append(pool(7610 + i, 1, [(IRON2, 4 + 2 * i, 35), (SOUL2, 4 + 2 * i, 35),
                                       (MONEY, 4 * chest_money(n), 30)]))
    # Bonus dungeons, played through story levels 4, 13 and 22: 7620.. and, for the best grade,
    # 7670...
    for j, n in enumerate((4, 13, 22)):
        rows.append(pool(7620 + j, 1, [(MONEY, 2 * chest_money(n), 80), (SOUL1, 5 + n // 2, 20)]))
        rows.append(pool(7670 + j, 1, [(MONEY, 4 * chest_money(n), 80), (SOUL2, 2 + n // 6, 20)]))
    return rows


def daily_rows():
    gifts = [(MONEY, 500), (IRON1, 10), (SOUL1, 10), (MONEY, 1500), (SOUL2, 5)]
    return [{"id": i, "itemId": item, "num": num} for i, (item, num) in enumerate(gifts)]


# Rank tiers: a duel of tier t scores base + baseParam x (combo + hp% x bloodParam
# + time share x timeParam x 100) / tuner, so each tier's scores stay under the next tier's base.
TIERS = [(1000, 6), (2500, 7), (4000, 9), (6000, 12), (8500, 15)]


def rank_rows():
    rows = []
    for t, (base, param) in enumerate(TIERS):
        rows.append({"id": t, "rankId": 0, "minValue": base, "maxValue": base + 200 * param,
                     "base": base, "baseParam": param, "bloodParam": 5, "timeParam": 5,
                     "comboParam": 1, "tuner": 10})
    return rows


SURNAMES = "林秦萧韩顾沈陆叶苏唐温贺方裴凌宁祁钟卫姜程岳杜柳莫"
GIVEN = ["青崖", "寒舟", "听雪", "惊鸿", "长歌", "问柳", "孤城", "折锋", "照夜", "留白",
         "远山", "停云", "无咎", "拂衣", "沧浪", "破阵", "归鸿", "望舒", "扶摇", "镜湖",
         "霜刃", "星河", "断桥", "晚晴", "知秋"]
# Fifty invented names: each surname twice, with two different given names.
FAKE_NAMES = [SURNAMES[i % 25] + GIVEN[(7 * i + i // 25 * 3) % 25] for i in range(50)]


def fake_rank_rows():
    rows = []
    for i, name in enumerate(FAKE_NAMES):
        rank = i + 1
        # From 11 000 (a near-perfect last-tier duel) down to 1 100 (one first-tier win).
        score = int(round(11000 * (0.1 ** (i / 49.0)) / 10.0)) * 10
        rows.append({"id": rank, "rankId": 0, "rank": rank, "maxValue": score + 500,
                     "minValue": max(0, score - 500), "baseValue": score, "charName": name})
    return rows
