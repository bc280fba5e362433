#!/usr/bin/env python3
"""Generates Tavimo's board table, model table and product-number lists.

The board IDs, model names, prompt labels and product numbers are invented product data.
They are drawn once from a fixed-seed generator of our own (not Python's `random`, whose
sequences may change between versions), so the same script always writes the same files:

    tavimo/tables/generate_tables.py            rewrite the generated sources
    tavimo/tables/generate_tables.py --check    exit 1 when a committed source differs

The shape of the tables (how many boards carry which flag, how many model rows of how many
choices cover how many boards, how long each product-number list is) is fixed below; the
tests check the compiled tables against the same figures.
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent


class Lcg:
    """The 32-bit linear congruential generator of Numerical Recipes: small and stable."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state >> 8

    def below(self, n):
        return self.next() % n

    def shuffled(self, items):
        items = list(items)
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]
        return items

    def pick(self, items):
        return items[self.below(len(items))]


rng = Lcg(0x7A51)

# ---------------------------------------------------------------------------------------
# Board table: 131 board IDs, 3 product-number boards, 128 table boards of which 2 are the
# family-check boards. Flag counts over the 126 other table boards.
BOARD_COUNT = 131
PN_BOARDS = 3
FAMILY_CHECK_BOARDS = 2
SKU = 104
MPM = 25          # all of them with the SKU item
CONFIG_ID_25 = 29  # none of them an MPM board
RIZI_ZIZIDE = 34
DARE_ROVA = 12
VUDA_VIRED = 2

ID_FIRST, ID_LAST = 0x1400, 0x37FF

ids = set()
while len(ids) < BOARD_COUNT:
    ids.add(ID_FIRST + rng.below(ID_LAST - ID_FIRST + 1))
ids = sorted(ids)

special = rng.shuffled(range(BOARD_COUNT))
pn_ids = sorted(ids[i] for i in special[:PN_BOARDS])
family_ids = sorted(ids[i] for i in special[PN_BOARDS:PN_BOARDS + FAMILY_CHECK_BOARDS])
plain_ids = [i for i in ids if i not in pn_ids and i not in family_ids]

flags = {i: set() for i in plain_ids}
order = rng.shuffled(plain_ids)
sku_ids = order[:SKU]
for i in sku_ids:
    flags[i].add("kSkuItem")
for i in rng.shuffled(sku_ids)[:MPM]:
    flags[i].add("kMpmBoard")
not_mpm = [i for i in plain_ids if "kMpmBoard" not in flags[i]]
for i in rng.shuffled(not_mpm)[:CONFIG_ID_25]:
    flags[i].add("kConfigId25Item")
for flag, count in (("kRiziZizideItem", RIZI_ZIZIDE), ("kDareRovaItem", DARE_ROVA),
                    ("kVudaViredItem", VUDA_VIRED)):
    for i in rng.shuffled(plain_ids)[:count]:
        flags[i].add(flag)

FLAG_ORDER = ["kSkuItem", "kRiziZizideItem", "kDareRovaItem", "kVudaViredItem",
              "kConfigId25Item", "kMpmBoard"]

# ---------------------------------------------------------------------------------------
# Model names. A model text is "ZN " + family + " " + number + " (", a label the same name
# without the maker's word (and, now and then, with it).
FAMILIES = ["Arvenn", "Brisca", "Calmet", "Dovara", "Elsin", "Farrow", "Gelvo", "Hanter",
            "Istra", "Korvan", "Lumet", "Marvo", "Nelda", "Orsik", "Pavra", "Quell",
            "Rastin", "Selvo", "Tarvik", "Ulmet", "Vessa", "Wendra"]
SUFFIXES = ["s", "b", "p", "m", "t", ""]
used_names = set()


def fresh_number(family):
    while True:
        number = "%d%d%d0" % (2 + rng.below(8), rng.below(10), 1 + rng.below(9))
        name = "%s %s%s" % (family, number, rng.pick(SUFFIXES))
        if name not in used_names:
            used_names.add(name)
            return name


def choice(name):
    label = ("ZN " + name) if rng.below(5) == 0 else name
    return (label, "ZN " + name + " (")


def choice_list(count):
    family = rng.pick(FAMILIES)
    return [choice(fresh_number(family)) for _ in range(count)]


# Rows by number of choices: (choices, [IDs per row, ...]).
ROW_SHAPES = [
    (1, [2] * 6 + [3] + [1] * 36),
    (2, [2] * 8 + [4] * 2 + [1] * 29),
    (3, [2] * 2 + [3] + [1] * 5),
    (4, [2] * 2 + [1]),
    (5, [1] * 2),
    (7, [2]),
    (9, [1]),
]
FAMILY_ROW_CHOICES = 2

# Boards of one row are neighbours in the ID order, as the boards of one product family are.
groups = []
for choices, sizes in ROW_SHAPES:
    for size in sizes:
        groups.append((choices, size))
groups = rng.shuffled(groups)
rows = []
position = 0
for choices, size in groups:
    rows.append({"ids": plain_ids[position:position + size], "list": choice_list(choices),
                 "family_list": None})
    position += size
assert position == len(plain_ids)
for board in family_ids:
    rows.append({"ids": [board], "family_list": choice_list(FAMILY_ROW_CHOICES),
                 "list": choice_list(FAMILY_ROW_CHOICES)})
rows.sort(key=lambda row: row["ids"][0])

# ---------------------------------------------------------------------------------------
# Product-number lists of the three P/N boards: models in search order with their entry
# counts, and the order of the manual prompt.
PN_SHAPES = [
    ([("W", 119), ("C", 354)], "CW"),
    ([("W", 86), ("X", 126)], "XW"),
    ([("W", 130), ("C", 180), ("X", 52)], "CWX"),
]
DASHED_ENTRIES = 4   # six digits, a dash, three digits
LETTERS = "ABCDEFGHJKLMNPRSTUVWXYZ"
DIGITS = "0123456789"
used_numbers = set()


def product_number():
    while True:
        if rng.below(4) == 0:  # six characters: two letters, three digits, a letter
            text = rng.pick(LETTERS) + rng.pick(LETTERS) + "".join(
                rng.pick(DIGITS) for _ in range(3)) + rng.pick(LETTERS)
        else:                  # seven: two letters, three digits, two letters
            text = rng.pick(LETTERS) + rng.pick(LETTERS) + "".join(
                rng.pick(DIGITS) for _ in range(3)) + rng.pick(LETTERS) + rng.pick(LETTERS)
        if text not in used_numbers:
            used_numbers.add(text)
            return text


def dashed_number():
    while True:
        text = "".join(rng.pick(DIGITS) for _ in range(6)) + "-" + "".join(
            rng.pick(DIGITS) for _ in range(3))
        if text not in used_numbers:
            used_numbers.add(text)
            return text


pn_boards = []
for board, (models, prompt) in zip(pn_ids, PN_SHAPES):
    family = rng.pick(FAMILIES)
    number = fresh_number(family).rstrip("sbpmt")
    entries_models = []
    for key, count in models:
        name = number + key.lower()
        entries_models.append({"key": key, "label": name, "text": "ZN " + name + " (",
                               "entries": [product_number() for _ in range(count)]})
    pn_boards.append({"id": board, "models": entries_models,
                      "prompt": [[m["key"] for m in entries_models].index(k) for k in prompt]})
# The dashed entries replace four entries spread over the lists.
all_slots = [(b, m, e) for b, board in enumerate(pn_boards)
             for m, model in enumerate(board["models"]) for e in range(len(model["entries"]))]
for b, m, e in rng.shuffled(all_slots)[:DASHED_ENTRIES]:
    pn_boards[b]["models"][m]["entries"][e] = dashed_number()

# ---------------------------------------------------------------------------------------
HEADER = ("// Generated by tavimo/tables/generate_tables.py from its fixed seed; do not edit.\n"
          "// Board IDs, model names, labels and product numbers are invented product data.\n")


def c_text(text):
    assert all(32 <= ord(c) < 127 and c not in '"\\' for c in text)
    return '"' + text + '"'


def board_table_source():
    lines = [HEADER, '#include "tavimo/tables/board_table.h"', "", "namespace tavimo {", "",
             "const BoardRow kBoardTable[kBoardCount] = {"]
    for board in ids:
        if board in pn_ids:
            kind, names = "BoardKind::kProductNumber", []
        elif board in family_ids:
            kind, names = "BoardKind::kFamilyCheck", []
        else:
            kind, names = "BoardKind::kTable", [f for f in FLAG_ORDER if f in flags[board]]
        flag_text = " | ".join(names) if names else "0"
        lines.append("    {0x%04X, %s, %s}," % (board, kind, flag_text))
    lines += ["};", "", "}  // namespace tavimo", ""]
    return "\n".join(lines)


def choices_text(choices):
    return ", ".join("{%s, %s}" % (c_text(label), c_text(text)) for label, text in choices)


def model_table_source():
    lines = [HEADER, '#include "tavimo/tables/model_table.h"', "", "namespace tavimo {", "",
             "namespace {", ""]
    for n, row in enumerate(rows):
        lines.append("constexpr uint16_t kIds%d[] = {%s};" % (
            n, ", ".join("0x%04X" % i for i in row["ids"])))
        lines.append("constexpr ModelChoice kChoices%d[] = {%s};" % (n, choices_text(row["list"])))
        if row["family_list"]:
            lines.append("constexpr ModelChoice kOlderFamilyChoices%d[] = {%s};" % (
                n, choices_text(row["family_list"])))
    lines += ["", "}  // namespace", "", "const ModelRow kModelTable[kModelRowCount] = {"]
    for n, row in enumerate(rows):
        older = ("{kOlderFamilyChoices%d, %d}" % (n, len(row["family_list"]))
                 if row["family_list"] else "{nullptr, 0}")
        lines.append("    {kIds%d, %d, {kChoices%d, %d}, %s}," % (
            n, len(row["ids"]), n, len(row["list"]), older))
    lines += ["};", "", "}  // namespace tavimo", ""]
    return "\n".join(lines)


def product_numbers_source():
    lines = [HEADER, '#include "tavimo/tables/product_numbers.h"', "", "namespace tavimo {", "",
             "namespace {", ""]
    for b, board in enumerate(pn_boards):
        for model in board["models"]:
            lines.append("constexpr ProductNumberSlot kBoard%d%s[] = {" % (b, model["key"]))
            entries = [c_text(e) for e in model["entries"]] + ['""']
            for start in range(0, len(entries), 8):
                lines.append("    " + ", ".join(entries[start:start + 8]) + ",")
            lines.append("};")
        lines.append("constexpr PnModel kModels%d[] = {" % b)
        for model in board["models"]:
            lines.append("    {'%s', %s, %s, kBoard%d%s}," % (
                model["key"], c_text(model["label"]), c_text(model["text"]), b, model["key"]))
        lines.append("};")
        lines.append("constexpr uint8_t kPrompt%d[] = {%s};" % (
            b, ", ".join(str(i) for i in board["prompt"])))
        lines.append("")
    lines += ["}  // namespace", "", "const PnBoard kPnBoards[kPnBoardCount] = {"]
    for b, board in enumerate(pn_boards):
        lines.append("    {0x%04X, kModels%d, %d, kPrompt%d}," % (
            board["id"], b, len(board["models"]), b))
    lines += ["};", "", "}  // namespace tavimo", ""]
    return "\n".join(lines)


OUTPUTS = {
    "board_table.cpp": board_table_source(),
    "model_table.cpp": model_table_source(),
    "product_numbers.cpp": product_numbers_source(),
}


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for name, text in OUTPUTS.items():
        path = HERE / name
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(name)
        else:
            path.write_text(text)
    if stale:
        print("out of date (run tavimo/tables/generate_tables.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
