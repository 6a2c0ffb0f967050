#!/usr/bin/python3
"""The tape lines that whole-result chains leave, from Python's decimal
module (tests/numbers/reference.py's rules), never from the macros: each
step works on every digit of the result before it, rounded once, half up,
to the precision.

Prints one chain a line: PRECISION TAB KEYS TAB LINE TAB LINE ...
"""
import os
import sys
from decimal import Decimal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'numbers'))
from reference import context, rexx_text, without_end_zeros  # noqa: E402


def text(d, p):
    return rexx_text(without_end_zeros(d), p, False)


def chains(p):
    ctx = context(p)
    q = ctx.divide(Decimal(1), Decimal(7))
    yield '1 / 7 = x 7 =', [f'1 / 7 = {text(q, p)}', f'{text(q, p)} x 7 = {text(ctx.multiply(q, 7), p)}']
    t = ctx.divide(Decimal(2), Decimal(3))
    s = ctx.add(t, Decimal(1))
    u = ctx.divide(s, Decimal(3))
    yield '2 / 3 = + 1 = / 3 =', [f'2 / 3 = {text(t, p)}', f'{text(t, p)} + 1 = {text(s, p)}',
                                  f'{text(s, p)} / 3 = {text(u, p)}']
    r = ctx.sqrt(Decimal(2))
    yield '2 P1 x =', [f'P1 2 = {text(r, p)}', f'{text(r, p)} x = {text(ctx.multiply(r, r), p)}']
    w = ctx.power(Decimal(2), 200)
    yield '2 ** 2 0 0 = - 1 =', [f'2 ** 200 = {text(w, p)}', f'{text(w, p)} - 1 = {text(ctx.subtract(w, 1), p)}']


for precision in (20, 50, 100):
    for keys, lines in chains(precision):
        print('\t'.join([str(precision), keys] + lines))
