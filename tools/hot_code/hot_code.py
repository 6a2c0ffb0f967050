#!/usr/bin/env python3
"""The code a program runs, laid out together.

A program's code comes into memory 64 KB at a time around each page it runs
(the kernel maps what is cached near a fault), so code that runs, spread over
the whole 1.8 MB of a program's text, takes nearly all of it: most of the
bundled C++ runtime, FLTK and our own cold paths sit between the few
functions a key uses. The programs' link puts every input section listed in
programs/hot_code.ld, the sections that ran in a profile, at the start of
their text, between the symbols hot_code_start and hot_code_end.

  hot_code.py list MAP:PROFILE...   the list of the sections that ran, from
                                    each program's link map and its
                                    callgrind profile (--dump-instr=yes)
  hot_code.py share BINARY PROFILE  the share of the instructions that ran
                                    which lie between the two symbols
"""
import bisect
import re
import subprocess
import sys

# A section named for its function (-ffunction-sections, or a template or
# inline function's own section) is the same wherever it comes from; the
# others are known by their object file.
PLAIN_SECTIONS = {'.text', '.text.startup', '.text.unlikely', '.text.hot', '.text.exit'}


def executed(profile, binary_name):
    """The addresses of the instructions that ran in the object named so."""
    objects, current, address, seen = {}, None, 0, set()
    with open(profile, errors='replace') as lines:
        for line in lines:
            first = line[:1]
            if first and first in '0123456789+-*':
                token = line.split(None, 1)[0]
                if token.startswith('0x'):
                    address = int(token, 16)
                elif token[0] == '+':
                    address += int(token[1:])
                elif token[0] == '-':
                    address -= int(token[1:])
                if current is not None and current.endswith('/' + binary_name):
                    seen.add(address)
                continue
            named = re.match(r'^(c?)ob=\((\d+)\)(?: (.*))?$', line.rstrip('\n'))
            if named:
                if named.group(3):
                    objects[named.group(2)] = named.group(3).strip()
                if not named.group(1):
                    current = objects.get(named.group(2))
    return seen


def text_sections(map_file):
    """(start, size, section, input file) of every code section in the map."""
    sections, in_map, pending = [], False, None
    with open(map_file) as lines:
        for line in lines:
            line = line.rstrip('\n')
            if line.startswith('Linker script and memory map'):
                in_map = True
                continue
            if not in_map:
                continue
            whole = re.match(r'^ (\.text\S*)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+)$', line)
            if whole:
                section, start, size, source = whole.groups()
            elif pending and (rest := re.match(r'^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+)$', line)):
                section = pending
                start, size, source = rest.groups()
            else:
                named = re.match(r'^ (\.text\S*)$', line)
                pending = named.group(1) if named else None
                continue
            pending = None
            if int(size, 16):
                sections.append((int(start, 16), int(size, 16), section, source))
    sections.sort()
    return sections


def binary_of(map_file):
    return re.sub(r'\.map$', '', map_file).rsplit('/', 1)[-1]


def pattern(section, source):
    if section not in PLAIN_SECTIONS:
        return '*(%s)' % section
    member = re.match(r'^(.*)\((.*)\)$', source)
    if member:
        return '*%s:%s(%s)' % (member.group(1).rsplit('/', 1)[-1], member.group(2), section)
    return '*%s(%s)' % (source.rsplit('/', 1)[-1], section)


def make_list(pairs):
    """The sections that ran in any profile, those of the first profile first:
    each program's code is then as close together as the others let it be.
    Among the sections of the first, those the second ran too come first, and
    so on: a section's place is the list of the profiles that ran it."""
    ran_in = {}
    for index, pair in enumerate(pairs):
        map_file, profile = pair.split(':', 1)
        sections = text_sections(map_file)
        starts = [s[0] for s in sections]
        for address in executed(profile, binary_of(map_file)):
            at = bisect.bisect_right(starts, address) - 1
            if at >= 0 and address < starts[at] + sections[at][1]:
                ran_in.setdefault(pattern(sections[at][2], sections[at][3]), set()).add(index)
    order = lambda item: ([i not in item[1] for i in range(len(pairs))], item[0])
    patterns = [name for name, _ in sorted(ran_in.items(), key=order)]
    if not patterns:
        sys.exit('hot_code.py: no code of the programs in the profiles')
    print('/* Made by ./dev hot-code from profiles of the four programs: the input')
    print('   sections they ran, which their link puts first in their text (see')
    print('   tools/hot_code/hot_code.py). A section named here that a build does')
    print('   not have is passed over. */')
    for line in patterns:
        print(line)


def share(binary, profile):
    symbols = subprocess.run(['nm', binary], check=True, capture_output=True, text=True).stdout
    bounds = dict((name, int(value, 16)) for value, _, name in
                  (line.split() for line in symbols.splitlines() if line.endswith('hot_code_start') or
                   line.endswith('hot_code_end')))
    ran = executed(profile, binary.rsplit('/', 1)[-1])
    if not ran:
        sys.exit('hot_code.py: nothing of %s ran in %s' % (binary, profile))
    start, end = bounds.get('hot_code_start', 0), bounds.get('hot_code_end', 0)
    print('%.3f' % (sum(1 for a in ran if start <= a < end) / len(ran)))


def main(args):
    if len(args) >= 2 and args[0] == 'list':
        make_list(args[1:])
    elif len(args) == 3 and args[0] == 'share':
        share(args[1], args[2])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv[1:])
