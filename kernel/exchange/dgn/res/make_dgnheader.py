#!/usr/bin/env python3
"""Writes dgnheader.dgn, the start of every design file the program writes.

A two-dimensional type control block (level 8, type 9; a first byte of 200
would mark a 3D file) with the program's working units: master unit "m",
sub-unit "mm", 1000 sub-units a master, one unit of resolution a sub-unit
and global origin 0, so that every reader sees one unit of resolution as a
millimetre, the unit the writer uses. The digitizer setup element (type 8)
that readers expect follows it. Words are stored least significant byte
first; 32-bit values with their high word first; reals as VAX D-floats
(0.0 is eight zero bytes).

Run it after changing it: python3 make_dgnheader.py
"""
import os
import struct

TCB_SIZE = 1536
DIGITIZER_SIZE = 768


def element(kind, size):
    e = bytearray(size)
    e[0] = 8
    e[1] = kind
    e[2:4] = struct.pack('<H', size // 2 - 2)
    return e


def int32(value):
    raw = struct.pack('<I', value & 0xFFFFFFFF)
    return raw[2:4] + raw[0:2]


def main():
    tcb = element(9, TCB_SIZE)
    tcb[1108:1112] = int32(1)     # master units per design
    tcb[1112:1116] = int32(1000)  # sub-units per master unit
    tcb[1116:1120] = int32(1)     # units of resolution per sub-unit
    tcb[1120:1122] = b'm\0'
    tcb[1122:1124] = b'mm'
    tcb[1240:1264] = bytes(24)    # global origin X, Y, Z
    seed = bytes(tcb) + bytes(element(8, DIGITIZER_SIZE))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'dgnheader.dgn')
    with open(out, 'wb') as f:
        f.write(seed)


if __name__ == '__main__':
    main()
