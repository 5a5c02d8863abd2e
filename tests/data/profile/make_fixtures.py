#!/usr/bin/env python3
# Writes the CP932 INI fixtures of the profile tests next to this script. Run it again after a change.
from pathlib import Path

here = Path(__file__).resolve().parent

BASIC = [
    "; list window settings",
    "[Window]",
    "Width=1024",
    "WIDTH=999",
    "  Title  =  \"  quoted  \"  ",
    "Single='x'",
    "Mixed=\"a'",
    "Neg=-1",
    "Plus=+7",
    "Num=12ab",
    "Word=abc",
    "Empty=",
    "QuotedInt=\"42\"",
    "Lead=   two  words   ",
    "Tab=\tv\t",
    "Eq=x=1=2",
    "; comment inside",
    "bare line",
    "",
    "[window]",
    "Width=1",
    "[表ゾ]",  # ゾ is 0x835D: its trail byte is "]"
    "ソ㎡=表示\\値",
    "[Bracket] trailing text",
    "k=v",
]


def write(name, lines, newline, tail=True):
    text = newline.join(lines) + (newline if tail else "")
    (here / name).write_bytes(text.encode("cp932"))


write("basic.ini", BASIC, "\r\n")
write("lf-only.ini", BASIC, "\n")
# Lines ended by CR alone, as some editors save them.
write("cr-only.ini", BASIC, "\r")
# A UTF-8 file with a byte-order mark, as a text editor saves one; the mark sits right before the
# first section.
(here / "bom-utf8.ini").write_bytes(b"\xef\xbb\xbf" + ("\r\n".join(BASIC[1:]) + "\r\n").encode("utf-8"))

# Bytes that do not decode (a lead byte before a blank, 0xA0, 0xFD, a lead byte at the end of a line)
# and 0xEEEF, which decodes to the same character as 0xFA40 and so must never be re-encoded.
odd = (b"[Odd]\r\n"
       b"bad=\x81\x20x\xa0\xfd\r\n"
       b"nec=\xee\xef\r\n"
       b"lead=ab\x81\r\n"
       b"[Edit]\r\n"
       b"target=old\r\n")
(here / "undecodable.ini").write_bytes(odd)
