#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into tests/fuzz/corpus/<target>/.

Usage: tests/fuzz/make_seeds.py [BUILD_DIR]   (default: build; needs bin/pcsim, bin/nk, bin/PELM,
bin/lorq707, bin/Tavimo)

Seeds are small, valid inputs of each target's layout (see the comment at the top of each
target): commands and key scripts as an operator types them, files as the tools save them,
machine directories and SMBIOS tables as the presets make them. Run it again after a change
of a layout or of the presets; files it does not write (kept findings) stay where they are.
"""
import collections
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "build"))
BIN = os.path.join(BUILD, "bin")
CORPUS = os.path.join(HERE, "corpus")

# Preset selectors: a target picks presets[selector % count] of a family, in `pcsim presets`
# order within the family.
NK = {"nk-intel": 0, "nk-amd": 1, "nk-block-fed80000": 2, "nk-signature-fffff000": 3}
PELM = {name: i for i, name in enumerate(
    "pelm-int15 pelm-ec pelm-tamsk pelm-sorel pelm-quorin pelm-zenda pelm-pirra pelm-morka "
    "pelm-telsi pelm-varno pelm-melvarro pelm-melvarro-110 pelm-k417 pelm-unknown".split())}
NK_DMI = {name: i for i, name in enumerate(
    ["nk-dmi-group%d" % g for g in range(1, 11)] + ["nk-dmi-other-vendor", "nk-dmi-other-board", "nk-dmi-no-pnp"])}
LORQ707 = {name: i for i, name in enumerate(
    ["lorq707-group-" + g for g in "abcdefghijklmnopqrs"] + ["lorq707-group-r-prefix", "lorq707-no-group"])}
TAVIMO = {name: i for i, name in enumerate(
    "tavimo-mpm tavimo-pn tavimo-configid tavimo-sku tavimo-nosku tavimo-family-older "
    "tavimo-family-newer tavimo-known-uuid tavimo-unsupported".split())}
TAVIMO_SAVE_FILES = ["sysid.sav", "serial.sav", "assettag.sav", "model.sav", "slp.sav", "sku.sav",
                     "softstyl.sav", "DareRova.sav", "DigPanel.sav", "Computra.sav", "SysBrdCt.sav",
                     "ConfigID.sav"]
VELTOR7 = {"veltor7": 0, "veltor7-no-igd": 1, "veltor7-other-bridge": 2, "veltor7-committed": 3,
           "veltor7-full-records": 4}

ESC, ENTER = b"\x1b", b"\r"
PGDN, PGUP, UP, DOWN, DEL = b"\x00\x51", b"\x00\x49", b"\x00\x48", b"\x00\x50", b"\x00\x53"


def write(target, name, data):
    os.makedirs(os.path.join(CORPUS, target), exist_ok=True)
    with open(os.path.join(CORPUS, target, name), "wb") as f:
        f.write(data)


def run_input(selector, words=None, keys=b""):
    """The tool-run layout: selector, words separated by '\\n' up to a 0 byte, then keys."""
    head = bytes([selector])
    if words is None:
        return head + keys
    return head + "\n".join(words).encode("latin-1") + b"\0" + keys


def new_machine(preset, directory):
    subprocess.run([os.path.join(BIN, "pcsim"), "new", preset, directory], check=True,
                   stdout=subprocess.DEVNULL)


def run_tool(tool, machine, cwd, args=(), keys=b""):
    env = dict(os.environ, PCSIM_MACHINE=machine)
    return subprocess.run([os.path.join(BIN, tool), *args], cwd=cwd, env=env, input=keys,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


def read(path):
    with open(path, "rb") as f:
        return f.read()


def pack_machine(directory, limit_per_image=8192):
    """A machine directory in the machine_dir layout: each file's non-fill runs as pieces."""
    out = b""
    for name in sorted(os.listdir(directory)):
        data = read(os.path.join(directory, name))
        fill = collections.Counter(data).most_common(1)[0][0] if data else 0
        pieces, i, taken = [], 0, 0
        while i < len(data) and taken < limit_per_image:
            if data[i] == fill:
                i += 1
                continue
            j = i
            while j < len(data) and j - i < min(0xFFFF, limit_per_image - taken) and (data[j] != fill or data[j:j + 16].strip(bytes([fill]))):
                j += 1
            pieces.append((i, data[i:j]))
            taken += j - i
            i = j
        if not pieces:
            pieces = [(0, b"")]
        for offset, chunk in pieces:
            out += name.encode() + b"\0" + struct.pack("<IBIH", len(data), fill, offset, len(chunk)) + chunk
    return out


def terminal_keys():
    seeds = {
        "arrows": b"\x1b[A\x1b[B\x1b[C\x1b[D",
        "ctrl-up": b"\x1b[1;5A",
        "ss3": b"\x1bOA\x1bOP\x1bOp\x1bOM",
        "linux-f1": b"\x1b[[A\x1b[[E",
        "tilde-keys": b"\x1b[5~\x1b[6~\x1b[3~\x1b[15~\x1b[24~",
        "utf8": "éü░".encode(),
        "lone-esc": b"\x1b\x1fA\x1b[\x1f\x1bO\x1f",
        "alt-key": b"\x1bx",
        "typing": b"ABC\r\x7f\n",
    }
    for name, data in seeds.items():
        write("terminal_keys", name, data)


def nk_seeds(tmp):
    machine = os.path.join(tmp, "nk")
    new_machine("nk-intel", machine)
    run_tool("nk", machine, tmp, keys=b"S\r\r" + ESC)
    saved = read(os.path.join(tmp, "EEPROM.DAT"))
    write("nk_save_file", "saved", saved)
    write("nk_save_file", "short", saved[:300])
    write("nk_save_file", "foreign", b"CVQ1A" + saved[5:])
    write("nk_save_file", "longer", saved + b"trailing bytes")

    i = NK["nk-intel"]
    commands = {
        "sn-read": (i, ["/SN"]), "sn-write": (i, ["/SN", "ABC1234567"]),
        "model-write": (NK["nk-amd"], ["/MODEL", "Model 15 Pro"]), "sku-write": (i, ["/SKU", "SKU-0001"]),
        "ct-write": (i, ["/CT", "12345678901234"]), "pcid-read": (i, ["/PCID"]),
        "pcid-write": (i, ["/PCID", "5ABCDEFGHIJKLMNOPQRSTUVW"]), "uuid": (i, ["/UUID"]),
        "get-revision": (i, ["/G", "/R"]), "get-ct": (i, ["/g", "/ct"]),
        "set-wallpaper": (i, ["/S", "/W", "0C"]), "set-uuid": (i, ["/S", "/X"]),
        "clear-warranty": (i, ["/S", "/CW"]), "vendor-version": (i, ["/GetVenVer"]),
        "set-version": (i, ["/SetZNVer", "1.0"]), "usage": (i, ["/?"]),
        "block-fed80000": (NK["nk-block-fed80000"], ["/SN"]),
        "no-block": (NK["nk-signature-fffff000"], ["/SN"]),
    }
    for name, (selector, words) in commands.items():
        write("nk_command_line", name, run_input(selector, words))
    write("nk_command_line", "menus-after-unknown", run_input(i, ["/unknown"], b"R\r" + ESC + ESC))

    keys = {
        "serial": b"0\rABC123\r", "model": b"1\rModel X\r", "uuid": b"3\r" + ESC, "sku": b"4\rSKU9\r",
        "cto": b"5\rABC\r", "pcid": b"7\r\r", "ct": b"8\r\r", "read-out": b"R\r" + ESC,
        "save": b"S\r\r", "program": b"W\r\r", "advance-keyboard": b"*ADV0\r\r",
        "advance-channel": b"*ADV1\r" + PGDN + b"0C\r", "advance-wallpaper": b"*ADV4\r" + PGDN + PGUP + b"31\r",
        "advance-revision": b"*ADVA\r\r", "advance-image-id": b"*ADVD\r\r", "advance-estar": b"*ADVE\r\r",
    }
    for name, k in keys.items():
        write("nk_menu_keys", name, run_input(i, None, k + ESC + ESC))


def nk_dmi_seeds(tmp):
    g6, g1, g2, g3 = NK_DMI["nk-dmi-group6"], NK_DMI["nk-dmi-group1"], NK_DMI["nk-dmi-group2"], NK_DMI["nk-dmi-group3"]
    commands = {
        "sn-read": (g6, ["/sn"]), "sn-write": (g6, ["/SN", "ABCDE12345"]), "model-write": (g2, ["/MODEL", "Model 15"]),
        "ct-write": (g3, ["/CT", "PB0F8KX1A401KP"]), "uuid": (g6, ["/UUID"]), "pcid-read": (g6, ["/PCID"]),
        "pcid-write": (g6, ["/PCID", "0586110001240C10101320100"]), "pcid-older": (g1, ["/PCID", "01110001241010101"]),
        "get-serial": (g6, ["/g", "/S"]), "get-wallpaper": (g1, ["/g", "/W"]), "get-estar": (g6, ["/g", "/ES"]),
        "set-keyboard": (g6, ["/s", "/T", "1"]), "set-channel": (g6, ["/s", "/C", "15"]),
        "set-revision": (g2, ["/s", "/R", "210"]), "set-cto-older": (g1, ["/s", "/L", "QQQ"]),
        "set-estar": (g3, ["/s", "/ES", "1"]), "set-uuid": (g6, ["/s", "/X"]), "usage": (g2, ["/?"]),
        "build-date": (g6, ["/@1B"]), "set-version": (g6, ["/SetZNVer", "1.0"]),
        "other-board": (NK_DMI["nk-dmi-other-board"], ["/sn"]), "no-pnp": (NK_DMI["nk-dmi-no-pnp"], ["/sn"]),
    }
    for name, (selector, words) in commands.items():
        write("nk_dmi_command_line", name, run_input(selector, words, b" " + ESC))

    keys = {
        "serial": (g6, b"0\rABC123\r"), "cto-older": (g1, b"5\rXYZ\r"), "pcid": (g6, b"7\r\r"),
        "uuid": (g6, b"3\r1\r"), "read-out": (g2, b"R\r "), "save": (g6, b"S\r\r "),
        "program": (g6, b"W\r\r "), "advance-listed": (g1, b"A\r4\r00\r"),
        "advance-hidden": (g6, b"*ADV1\r" + PGDN + b"1F\r"), "advance-revision": (g2, b"A\rA\r210\r"),
        "advance-odd": (g3, b"*ADVB\r5\r"), "advance-estar": (g6, b"*ADVE\r0\r"),
    }
    for name, (selector, k) in keys.items():
        write("nk_dmi_menu_keys", name, run_input(selector, None, k + ESC + ESC))

    for preset in ("nk-dmi-group6", "nk-dmi-group1"):
        machine = os.path.join(tmp, preset)
        new_machine(preset, machine)
        cwd = os.path.join(tmp, preset + "-cwd")
        os.makedirs(cwd)
        run_tool("nk", machine, cwd, keys=b"S\r\r " + ESC)
        saved = read(os.path.join(cwd, "EEPROM.DAT"))
        sel = NK_DMI[preset]
        write("nk_dmi_eeprom_file", preset, bytes([sel]) + saved)
        write("nk_dmi_eeprom_file", preset + "-four-records", bytes([sel]) + saved[:saved.rfind(b"\x0b\x05")])
        dump = os.path.join(tmp, preset + ".dmi")
        subprocess.run([os.path.join(BIN, "pcsim"), "export-smbios", machine, dump], check=True,
                       stdout=subprocess.DEVNULL)
        data = read(dump)
        write("nk_dmi_smbios", preset + "-dump", bytes([sel | 0x80]) + data)
        write("nk_dmi_smbios", preset + "-pool", bytes([sel]) + data[0x20:])
    write("nk_dmi_eeprom_file", "foreign", bytes([g6]) + b"Corvanex1A" + saved[10:])


def pelm_seeds(tmp):
    for preset in ("pelm-int15", "pelm-ec", "pelm-melvarro"):
        machine = os.path.join(tmp, preset)
        new_machine(preset, machine)
        cwd = os.path.join(tmp, preset + "-cwd")
        os.makedirs(cwd)
        run_tool("PELM", machine, cwd, keys=b"S\r" + ESC)
        saved = read(os.path.join(cwd, "EEPROM.dat"))
        run_tool("PELM", machine, cwd, args=["/f", "report.txt"])
        report = read(os.path.join(cwd, "report.txt"))
        sel = PELM[preset]
        write("pelm_data_file", preset + "-auto", bytes([sel, 0]) + saved)
        write("pelm_data_file", preset + "-eeprom", bytes([sel, 1]) + saved)
        write("pelm_data_file", preset + "-report-as-auto", bytes([sel, 0]) + report)
        write("pelm_data_file", preset + "-auto-uuid", bytes([sel, 0]) + saved.replace(
            b" UUID Number :", b" UUID Number :AUTO\r\n UUID:", 1))

        profile = read(os.path.join(machine, "profile.json")).decode()
        address = 0x10000
        if '"flash_address"' in profile:
            address = int(profile.split('"flash_address":')[1].split(",")[0].split("}")[0])
        block = read(os.path.join(machine, "spi_flash.bin"))[address:address + 256]
        for choice in (0, 1, 8, 12, 20, 28):
            write("pelm_report", "%s-%d" % (preset, choice), bytes([sel, choice]) + block)

        dump = os.path.join(tmp, preset + ".dmi")
        subprocess.run([os.path.join(BIN, "pcsim"), "export-smbios", machine, dump], check=True,
                       stdout=subprocess.DEVNULL)
        data = read(dump)
        entry, table = bytearray(data[:0x1F]), data[0x20:]
        struct.pack_into("<I", entry, 24, 0x3F0000)  # the table at the top of extended memory
        entry[0x15] = 0
        entry[0x15] = (-sum(entry[0x10:0x1F])) & 0xFF
        entry[4] = 0
        entry[4] = (-sum(entry)) & 0xFF
        write("pelm_smbios", preset, bytes([sel]) + struct.pack("<H", 0xE350) + bytes(entry) + table)

    i = PELM["pelm-int15"]
    commands = {
        "sn-read": (i, ["/SN"]), "sn-write": (PELM["pelm-ec"], ["/SN", "SN12345678"]),
        "model-write": (i, ["/Model", "Model 14"]), "sku-write": (i, ["/SKU", "SKU123456789"]),
        "ct-write": (i, ["/CT", "CT123456789012"]), "pcid-write": (i, ["/PCID", "12345678901234567890ABCDE"]),
        "uuid": (PELM["pelm-melvarro"], ["/UUID"]), "clean": (i, ["/clean"]),
        "vendor-version": (i, ["/GetVenVer"]), "set-version": (i, ["/SetZNVer", "2.0"]),
        "ec-block-read": (PELM["pelm-ec"], ["1"]), "read-item": (i, ["/T:1", "/I:1", "/r"]),
        "write-item": (i, ["/T:2", "/I:3", "/w", "value"]), "compare-item": (i, ["/T:1", "/I:8", "/c", "abc"]),
        "five-words": (i, ["a", "b", "c", "d", "e"]), "help": (i, ["/?", "x"]),
        "auto-dat-missing": (i, ["auto.dat"]), "report": (i, ["/f", "r.txt"]),
        "warranty-clear": (i, ["/T:2", "/I:16", "/w", "20240101clear"]),
        "unknown-board": (PELM["pelm-unknown"], ["/SN"]), "k417": (PELM["pelm-k417"], ["/SN"]),
    }
    for name, (selector, words) in commands.items():
        write("pelm_command_line", name, run_input(selector, words, b"   " + ESC))

    keys = {
        "read-out": b"R" + ESC, "save": b"S\r", "program": b"W\r", "serial": b"0SN0001\rY",
        "advance-class4": b"Z926" + b"1" + ESC, "advance-class0": b"A1" + ESC,
        "model": b"1Model\rY", "uuid": b"3\rY", "sku": b"4SKU12\rY", "cto": b"5AB\rY",
        "pcid": b"7\rY", "ct-number": b"8CT\rY", "channel-id": b"Z9262" + PGDN + b"0C\rY",
    }
    for name, k in keys.items():
        selector = PELM["pelm-melvarro"] if "class0" in name else i
        write("pelm_menu_keys", name, run_input(selector, None, k + ESC + ESC))
    write("pelm_menu_keys", "ec-path", run_input(PELM["pelm-varno"], None, b"R" + ESC + ESC))


def lorq707_seeds(tmp):
    machine = os.path.join(tmp, "lorq707")
    new_machine("lorq707-group-n", machine)
    cwd = os.path.join(tmp, "lorq707-cwd")
    os.makedirs(cwd)
    run_tool("lorq707", machine, cwd, args=["--savetofile"], keys=ENTER)
    saved = read(os.path.join(cwd, "EEPROM.DAT"))
    write("lorq707_eeprom_file", "saved", saved)
    write("lorq707_eeprom_file", "short", saved[:100])
    write("lorq707_eeprom_file", "longer", saved + b"trailing bytes")
    write("lorq707_eeprom_file", "empty", b"")

    n, a, m = LORQ707["lorq707-group-n"], LORQ707["lorq707-group-a"], LORQ707["lorq707-group-m"]
    commands = {
        "sn-read": (n, ["/SN"]), "sn-write": (n, ["/SN", "ABCDEFGHIJ"]), "sn-long": (n, ["/sn", "ABCDEFGHIJKL"]),
        "serial": (n, ["--wserialnum", "QT58203914"]), "model": (n, ["--wmodel", "Aurel", "X6000"]),
        "model-verify": (n, ["/Model", "Aurel"]), "sku": (n, ["/SKU", "PZ318QW"]), "cto": (n, ["--wctolocal", "QXM"]),
        "ct": (m, ["/CT", "2Y7X4AA3HT0AK1"]), "guid": (n, ["--wguid", "0123456789abcdef"]),
        "mac": (n, ["--wmacid", "001122334455"]), "uuid-write": (n, ["--wuuid", "00112233445566778899AABBCCDDEEFF"]),
        "uuid": (LORQ707["lorq707-group-i"], ["/UUID"]), "wallpaper": (n, ["--wwallpaper", "FF"]),
        "revision": (m, ["--wplatformrev", "110"]), "zoomdeck": (n, ["--wzdflag"]), "lumaplex": (n, ["--wlxprewzd"]),
        "pcid-read": (a, ["/pcid"]), "pcid-write": (n, ["/PCID", "0577110001240C10001322100"]),
        "save": (n, ["--savetofile"]), "load": (n, ["--loadfromfile"]), "vendor": (n, ["/GetVenVer"]),
        "set-version": (n, ["/SetZNVer", "9.9"]), "help": (n, ["/?"]), "wrong": (n, ["/Help"]),
        "no-group": (LORQ707["lorq707-no-group"], ["/SN"]),
    }
    for name, (selector, words) in commands.items():
        write("lorq707_command_line", name, run_input(selector, words, ENTER + ESC))

    special, advance = b"*q7", b"\x00\x3bZNA"
    keys = {
        "serial": b"0ABCDEFGHIJKL\r", "model": b"1\r", "guid": b"2ga.\r", "uuid": b"31" + ESC,
        "sku": b"4\r", "cto": b"5\r", "mac": b"6FF\r", "pcid": b"703" + ESC, "ct": b"8\r",
        "read-out": b"R ", "save": b"S\r", "program": b"W\r",
        "advance-keyboard": advance + b"01\r", "advance-channel": advance + b"11F\r",
        "advance-zoomdeck": advance + b"34\r", "advance-wallpaper": advance + b"4Q4A\r",
        "advance-odd": advance + b"B3" + ESC, "advance-image-id": advance + b"D2\r",
        "special-revision": special + b"1120\r", "special-pcid-revision": special + b"005\r",
        "special-warranty": special + b"5 ",
    }
    for name, k in keys.items():
        write("lorq707_menu_keys", name, run_input(n, None, k + ESC + ESC + ESC))
    write("lorq707_menu_keys", "group-a-advance", run_input(a, None, b"A2" + PGDN + b"1\r" + ESC + ESC + ESC))


def veltor7_seeds():
    for name, (preset, words) in {
        "commit": ("veltor7", []), "no-amt": ("veltor7", ["-noamt"]), "no-at": ("veltor7", ["-noat"]),
        "both": ("veltor7", ["-noamt", "-noat"]), "help": ("veltor7", ["-h"]),
        "committed": ("veltor7-committed", []), "full-records": ("veltor7-full-records", []),
        "other-bridge": ("veltor7-other-bridge", []), "no-igd": ("veltor7-no-igd", ["-noat"]),
        "utf8": ("veltor7", ["-nöat"]),
    }.items():
        write("veltor7_command_line", name, run_input(VELTOR7[preset], words))


def tavimo_seeds(tmp):
    t = TAVIMO
    # Dialogues as an operator answers them: single keys, typed lines ended by Enter.
    dialogues = {
        "mpm": (t["tavimo-mpm"], b"P1kt204ua\r1cnu1234567\rY0a1b2c3d\rYNYct000000000001\rN"),
        "mpm-correct": (t["tavimo-mpm"], b"P1a\r1b\rY01234567\rnnnct000000000001\rY2c\r2d\rnE\rfedcba98\ryyy"
                                         b"ct000000000002\rq"),
        "sku-name-alone": (t["tavimo-sku"], b"P2mr905kt#xql\r2cnu1111111\rYNY"),
        "nosku-long-tag": (t["tavimo-nosku"], b"P\rser-1\rnABCDEFGHIJKLMNOPQRS\rabc\r"),
        "configid": (t["tavimo-configid"], b"P1le771ut\r1cnu2\rY\rnew image 7\rY"),
        "pn-miss-hit": (t["tavimo-pn"], b"Pnosuch\rabc#qxm\rwsn\rn tag-1\r"),
        "family-older": (t["tavimo-family-older"], b"P2x\rs\rY"),
        "family-newer": (t["tavimo-family-newer"], b"P1x\r2s\rY"),
        "backspace": (t["tavimo-nosku"], b"Pab\x08\x08cd\rs\x08t\rY"),
        "extended-keys": (t["tavimo-sku"], b"P\x00\x3b1x\r\x00\x481s\rY\x00\x50y"),
        "save": (t["tavimo-sku"], b"S"), "restore": (t["tavimo-sku"], b"R"), "display": (t["tavimo-mpm"], b"d"),
        "reset-uuid": (t["tavimo-mpm"], b"x"), "known-uuid": (t["tavimo-known-uuid"], b"q"),
        "unsupported": (t["tavimo-unsupported"], b"p"),
    }
    for name, (selector, keys) in dialogues.items():
        write("tavimo_dialogue", name, run_input(selector, None, keys))
    commands = {
        "display": (t["tavimo-mpm"], ["-d"]), "slash-d": (t["tavimo-sku"], ["/d"]), "help": (t["tavimo-pn"], ["-h"]),
        "reset": (t["tavimo-sku"], ["-x"]), "factory-read": (t["tavimo-mpm"], ["-fr"]),
        "factory-on": (t["tavimo-mpm"], ["-f1"]), "factory-off": (t["tavimo-mpm"], ["-f"]),
        "save": (t["tavimo-nosku"], ["-s"]), "restore": (t["tavimo-nosku"], ["-r"]),
        "unknown": (t["tavimo-sku"], ["-q"]), "empty": (t["tavimo-sku"], [""]),
        "unsupported-save": (t["tavimo-unsupported"], ["-s"]),
    }
    for name, (selector, words) in commands.items():
        write("tavimo_command_line", name, run_input(selector, words))
    write("tavimo_command_line", "verify", run_input(t["tavimo-mpm"], ["-v"],
                                                      b"2pn9\r1sn9\rYabcdef01\rYNxct999999999999\r"))
    write("tavimo_command_line", "verify-pn", run_input(t["tavimo-pn"], ["-v"], b"abc\rdef\rc" b"sn\rY"))

    for preset in ("tavimo-mpm", "tavimo-sku", "tavimo-configid", "tavimo-nosku"):
        machine = os.path.join(tmp, preset)
        new_machine(preset, machine)
        cwd = os.path.join(tmp, preset + "-save")
        os.makedirs(cwd)
        run_tool("Tavimo", machine, cwd, args=["-s"])
        files = [read(os.path.join(cwd, name)) if os.path.exists(os.path.join(cwd, name)) else None
                 for name in TAVIMO_SAVE_FILES]
        while files and files[-1] is None:
            files.pop()
        parts = [f if f is not None else b"" for f in files]
        write("tavimo_save_files", preset, bytes([t[preset]]) + b"\0".join(parts))
    write("tavimo_save_files", "other-board", bytes([t["tavimo-sku"]]) + b"1234\r\n\0A\r\n\0B\r\n\0M")
    write("tavimo_save_files", "long-values", bytes([t["tavimo-mpm"]]) + b"\0".join(
        [b"0x1B04", b"X" * 40 + b"\r\n", b"T" * 40, b"M" * 60, b"", b"S" * 30, b"-3", b"256", b"", b"1f",
         b" CT0011223344556677", b""]))


def journal_piece(image, offset, data):
    """A machine_dir piece that the target appends to the journal as a checksummed record."""
    return b"@" + image.encode() + b"\0" + struct.pack("<IBIH", 0, 0, offset, len(data)) + data


def machine_seeds(tmp):
    for preset in ("nk-intel", "pelm-int15", "pelm-melvarro", "veltor7", "bare-pc", "lorq707-group-m",
                   "tavimo-mpm", "nk-dmi-group1"):
        directory = os.path.join(tmp, "m-" + preset)
        new_machine(preset, directory)
        write("machine_dir", preset, pack_machine(directory))
    # After one committing run each: the journal of that commit and the machine's clock.
    committed = {"nk-intel": ("nk", ["/SN", "JOURNAL01"]), "pelm-ec": ("PELM", ["/SN", "JOURNAL01"]),
                 "nk-dmi-group6": ("nk", ["/SN", "JOURNAL01"]),
                 "lorq707-group-m": ("lorq707", ["/SN", "JOURNAL01"]), "tavimo-mpm": ("Tavimo", ["-x"]),
                 "veltor7": ("Veltor7", [])}
    for preset, (tool, args) in committed.items():
        directory = os.path.join(tmp, "j-" + preset)
        new_machine(preset, directory)
        run_tool(tool, directory, tmp, args)
        write("machine_dir", preset + "-journal", pack_machine(directory))
    # Checksummed records the loader must apply or refuse: past the image's end, of an image
    # the machine does not have, and one that fits.
    with open(os.path.join(CORPUS, "machine_dir", "nk-intel"), "rb") as f:
        nk = f.read()
    write("machine_dir", "nk-intel-journal-records",
          nk + journal_piece("nk-block", 0x10, b"JOURNALSN1") + journal_piece("nk-block", 570, b"12345678")
          + journal_piece("no-such-image", 0, b"x"))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        terminal_keys()
        nk_seeds(tmp)
        nk_dmi_seeds(tmp)
        pelm_seeds(tmp)
        veltor7_seeds()
        lorq707_seeds(tmp)
        tavimo_seeds(tmp)
        machine_seeds(tmp)


if __name__ == "__main__":
    main()
