#!/usr/bin/env python3
"""Prints the commands README.md shows, for tests/readme/readme.sh.

A command is a line of a code block (indented by four spaces, or fenced
without a language other than sh, shell or console), or an inline code span
that starts with ./dev, cmake, apt or a program's name followed by a blank
(a bare name is a name, not a command). In a block where lines start
with "$ ", those lines are the commands and the lines after each one its
output as shown. Any other block is commands when its first line reads as
one (after NAME=value settings, ./something, a program's name, or a command
found on PATH), else text such as a file's contents, and is left alone.
Each command is printed as "C<TAB>COMMAND", each line of its shown output as
"O<TAB>LINE", and "E" ends it.
"""
import re
import shlex
import shutil
import sys

SHELL_FENCES = {"", "sh", "shell", "console", "bash"}
INLINE = re.compile(r"`((?:\./dev|cmake|apt|tovalin[0-9]?) [^`]*)`")


def blocks_and_prose(lines):
    """Yields ("code", [lines]) and ("prose", line)."""
    i = 0
    previous_blank = True
    while i < len(lines):
        line = lines[i]
        fence = re.match(r"^```(\w*)\s*$", line)
        if fence:
            j = i + 1
            body = []
            while j < len(lines) and not lines[j].startswith("```"):
                body.append(lines[j])
                j += 1
            if fence.group(1) in SHELL_FENCES:
                yield "code", body
            i = j + 1
            previous_blank = False
            continue
        if previous_blank and line.startswith("    ") and line.strip():
            body = []
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                body.append(lines[i][4:])
                i += 1
            while body and not body[-1].strip():
                body.pop()
            yield "code", body
            previous_blank = False
            continue
        yield "prose", line
        previous_blank = not line.strip()
        i += 1


PROGRAMS = {"tovalin", "tovalin2", "tovalin4", "tovalin6"}


def reads_as_command(line):
    try:
        words = shlex.split(line)
    except ValueError:
        return False
    while words and re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", words[0]):
        words.pop(0)
    if not words:
        return False
    word = words[0]
    return word.startswith("./") or word in PROGRAMS or shutil.which(word) is not None


def main(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    paragraph = []

    # A code span may run over a line break, which reads as a blank.
    def inline_commands():
        for command in INLINE.findall(" ".join(paragraph)):
            out.append(f"C\t{' '.join(command.split())}\nE")
        paragraph.clear()

    for kind, item in blocks_and_prose(lines):
        if kind == "prose":
            if item.strip():
                paragraph.append(item.strip())
            else:
                inline_commands()
            continue
        inline_commands()
        if any(l.startswith("$ ") for l in item):
            current = None
            for l in item:
                if l.startswith("$ "):
                    if current is not None:
                        out.append("E")
                    out.append(f"C\t{l[2:]}")
                    current = l
                elif current is not None:
                    out.append(f"O\t{l}")
            if current is not None:
                out.append("E")
        elif item and reads_as_command(item[0]):
            for l in item:
                if l.strip():
                    out.append(f"C\t{l}\nE")
    inline_commands()
    # One record per distinct command and shown output.
    records, seen = "\n".join(out).split("\nE"), set()
    for record in records:
        record = record.strip("\n")
        if record and record not in seen:
            seen.add(record)
            print(record + "\nE")


if __name__ == "__main__":
    main(sys.argv[1])
