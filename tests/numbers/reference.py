#!/usr/bin/python3
"""Exact decimal arithmetic for the shipped macros, from Python's decimal
module (libmpdec) and whole-number arithmetic, never from the macros.

  reference.py cases          prints random cases, one a line:
                              FILE TAB A TAB B TAB PRECISION TAB FORM
  reference.py check FILE     reads those lines with the macro's answer as a
                              sixth field and prints every answer that is not
                              the exact result, rounded once, half up, to the
                              precision, without zeros at the end of its
                              digits, written as the interpreter writes
                              numbers, and fitted to 20 characters by
                              rounding again from the exact value. A
                              seventh field, when there, is the whole
                              result the macro told the calculator: the
                              exact result rounded once to the precision.

The seed is fixed (TOVALIN_NUMBERS_SEED repeats another run), the count is
TOVALIN_NUMBERS_COUNT (4000 by default).
"""
import math
import os
import random
import sys
from decimal import (Context, Decimal, DivisionImpossible, InvalidOperation, ROUND_HALF_UP, MAX_EMAX, MIN_EMIN)

sys.set_int_max_str_digits(0)
LIMIT = 999999999          # the interpreter's exponents have at most 9 digits
EXACT_POWER_DIGITS = 3000  # POWER.CAL is exact up to here, within one unit beyond


def context(digits):
    return Context(prec=digits, rounding=ROUND_HALF_UP, Emax=MAX_EMAX, Emin=MIN_EMIN,
                   traps=[InvalidOperation])


def rexx_text(d, digits, engineering):
    """The number as the interpreter writes it at DIGITS in the form."""
    if d.is_zero():
        return '0'
    sign, coefficient, exp = d.as_tuple()
    c = ''.join(map(str, coefficient))
    adjusted = exp + len(c) - 1
    if abs(adjusted) > LIMIT:
        return 'Error'
    s = '-' if sign else ''
    if -6 <= adjusted < digits:
        if exp >= 0:
            return s + c + '0' * exp
        point = len(c) + exp
        if point > 0:
            return s + c[:point] + '.' + c[point:]
        return s + '0.' + '0' * -point + c
    if engineering:
        e = adjusted - adjusted % 3
        whole = adjusted - e + 1
        c = c.ljust(whole, '0')
    else:
        e, whole = adjusted, 1
    text = s + c[:whole] + ('.' + c[whole:] if len(c) > whole else '')
    if e:
        text += 'E' + ('+' if e > 0 else '-') + str(abs(e))
    return text


def drop_fraction_zeros(d, down_to=0):
    """The zeros at the end of the fraction dropped, as / // and ** do (an
    exact square root drops them down to its own exponent)."""
    if d.is_zero():
        return d
    sign, coefficient, exp = d.as_tuple()
    coefficient = list(coefficient)
    while exp < max(0, down_to) and len(coefficient) > 1 and coefficient[-1] == 0:
        coefficient.pop()
        exp += 1
    return Decimal((sign, tuple(coefficient), exp))


def without_end_zeros(d):
    """The one rule for zeros: a result drops the zeros at the end of its
    digits (2.50 is 2.5, 1.00000000E+20 is 1E+20); written out, a whole
    number keeps those before its point (100)."""
    if d.is_zero():
        return Decimal(0)
    return d.normalize(context(len(d.as_tuple().digits)))


def number(text):
    text = text.strip()
    if text[:1] in '+-':
        text = text[0] + text[1:].strip()
    return Decimal(text)


def exact_power(a, n):
    """A ** N (N > 0) exactly, or None when it has too many digits to write."""
    sign, coefficient, exp = a.as_tuple()
    c = int(''.join(map(str, coefficient)))
    if len(str(c)) * n > 200000:
        return None
    return Decimal((sign if n % 2 else 0, tuple(int(x) for x in str(c ** n)), exp * n))


def root_digits(x, digits):
    """The square root of X (not negative, not zero), truncated, with at
    least DIGITS + 1 digits: rounding it half up at DIGITS or fewer is
    rounding the exact root. With it the exponent of an exact root, half
    that of X, or 0 for a root that does not end."""
    sign, coefficient, exp = x.as_tuple()
    c = int(''.join(map(str, coefficient)))
    if exp % 2:
        c, exp = c * 10, exp - 1
    k = max(0, digits + 1 - (len(str(c)) + 1) // 2)
    root = math.isqrt(c * 10 ** (2 * k))
    ideal = exp // 2 if root * root == c * 10 ** (2 * k) else 0
    return context(digits + 50).scaleb(Decimal(root), exp // 2 - k), ideal


def result(file, a, b, digits, precision):
    """The exact result of FILE on A and B at PRECISION, rounded once to
    DIGITS (the precision, or fewer to fit), as a Decimal, or 'Error'."""
    ctx = context(digits)
    try:
        if file in ('PLUS.CAL', 'MEMPLUS.CAL', 'MINUS.CAL', 'MEMMINUS.CAL'):
            x, y = number(a), number(b)
            if file in ('MINUS.CAL', 'MEMMINUS.CAL'):
                y = y.copy_negate()
            # As in the interpreter, a zero adds nothing, not even its exponent
            # (1.5 + 0.00 is 1.5).
            if y.is_zero():
                return ctx.plus(x)
            if x.is_zero():
                return ctx.plus(y)
            return ctx.add(x, y)
        if file == 'MULTIPLY.CAL':
            return ctx.multiply(number(a), number(b))
        if file == 'PROGRAM3.CAL':
            return ctx.multiply(number(a), number(a))
        if file in ('DIVIDE.CAL', 'PROGRAM2.CAL'):
            x, y = (number(a), number(b)) if file == 'DIVIDE.CAL' else (Decimal(1), number(a))
            return 'Error' if y.is_zero() else drop_fraction_zeros(ctx.divide(x, y))
        if file in ('INTEGER.CAL', 'REMAIND.CAL'):
            x, y = number(a), number(b)
            if y.is_zero():
                return 'Error'
            try:  # a whole quotient of more digits than the precision: DivisionImpossible
                q = context(precision).divide_int(x, y)
            except InvalidOperation:
                return 'Error'
            if file == 'INTEGER.CAL':
                return ctx.plus(q)
            # Both operands written in full: the remainder is exact, then rounded.
            digits_needed = len(x.as_tuple().digits) + len(y.as_tuple().digits) + abs(x.adjusted() - y.adjusted()) + 5
            r = context(digits_needed).remainder(x, y)
            return drop_fraction_zeros(ctx.plus(r))
        if file == 'POWER.CAL':
            x, n = number(a), number(b)
            if n != n.to_integral_value() or abs(n) > LIMIT:
                return 'Error'
            n = int(n)
            if n == 0:
                return Decimal(1)
            if x.is_zero():
                return 'Error' if n < 0 else Decimal(0)
            p = exact_power(x, abs(n))
            if p is None:  # only compared within one unit
                p = context(digits + 30).power(x, abs(n))
            if n > 0:
                return drop_fraction_zeros(ctx.plus(p))
            return drop_fraction_zeros(ctx.divide(Decimal(1), p))
        if file == 'PROGRAM1.CAL':
            x = number(a)
            if x.is_zero():
                return Decimal(0)
            if x < 0:
                return 'Error'
            root, ideal = root_digits(x, digits)
            rounded = ctx.plus(root)
            return drop_fraction_zeros(rounded, ideal if rounded == root else 0)
        if file == 'PROGRAM4.CAL':
            x = number(a)
            if x != x.to_integral_value() or x < 0 or x > 1000:
                return 'Error'
            return ctx.plus(Decimal(math.factorial(int(x))))
    except InvalidOperation:
        return 'Error'
    raise ValueError(file)


def whole(file, a, b, precision, engineering):
    """The whole result: the exact one rounded once to the precision."""
    r = result(file, a, b, precision, precision)
    return r if r == 'Error' else rexx_text(without_end_zeros(r), precision, engineering)


def shown(file, a, b, precision, engineering):
    """What the display shows: the result at the precision and, when that is
    longer than 20 characters, at fewer digits until it fits; a memory key's
    sum is stored as it is."""
    def text(k):
        r = result(file, a, b, k, precision)
        return r if r == 'Error' else rexx_text(without_end_zeros(r), k, engineering)
    t = text(precision)
    if file.startswith('MEM'):
        return t
    for k in range(min(precision - 1, 20), 0, -1):
        if len(t) <= 20:
            break
        t = text(k)
    return t


def within_one_unit(file, a, b, precision, answer):
    """For a power too large to be exact: the answer is within one unit in
    its last place of the exact power."""
    try:
        got = number(answer)
    except InvalidOperation:
        return False
    x, n = number(a), int(number(b))
    ctx = context(precision + 40)
    exact = ctx.power(x, n)
    unit = Decimal((0, (1,), got.adjusted() - len(got.as_tuple().digits) + 1))
    return len(answer) <= 20 and ctx.compare(ctx.abs(ctx.subtract(got, exact)), unit) <= 0


def operand(rnd, digits_hint):
    """A number as the display may show it or the entry may hold it: up to
    23 characters, often with more digits than the precision."""
    length = rnd.choice([1, 1, 2, 3, 5, 8, digits_hint, digits_hint + 1, digits_hint + 3, 15, 20, 22])
    length = max(1, min(length, 22))
    digits = str(rnd.randint(1, 9)) + ''.join(rnd.choice('0123456789') for _ in range(length - 1))
    if rnd.random() < 0.15:
        digits = digits[:max(1, length // 2)] + '0' * (length - max(1, length // 2))
    if rnd.random() < 0.2:
        digits = rnd.choice(['9', '99999', '999999999', '1', '10000', '5', '15', '25', '45']) * rnd.randint(1, 3)
    if rnd.random() < 0.03:
        digits = '0'
    point = rnd.randint(0, len(digits))
    text = digits[:point] + '.' + digits[point:] if rnd.random() < 0.6 else digits
    if text.endswith('.') and rnd.random() < 0.5:
        text = text[:-1]
    if rnd.random() < 0.35:
        exponent = rnd.choice([rnd.randint(-30, 30), rnd.randint(-999999999, 999999999),
                               rnd.choice([1, -1]) * rnd.randint(999999950, 999999999)])
        text += rnd.choice('Ee') + rnd.choice(['', '+'] if exponent >= 0 else ['']) + str(exponent)
    if rnd.random() < 0.4:
        text = '-' + text
    if len(text) > 23 or abs(number(text).adjusted()) > LIMIT:
        return operand(rnd, digits_hint)  # the interpreter takes no such number
    return text


def cases(seed, count):
    rnd = random.Random(seed)
    operators = ['PLUS.CAL', 'MINUS.CAL', 'MULTIPLY.CAL', 'DIVIDE.CAL', 'INTEGER.CAL', 'REMAIND.CAL', 'POWER.CAL']
    programs = ['PROGRAM1.CAL', 'PROGRAM2.CAL', 'PROGRAM3.CAL', 'PROGRAM4.CAL']
    memory = ['MEMPLUS.CAL', 'MEMMINUS.CAL']
    for _ in range(count):
        precision = rnd.choice([rnd.randint(1, 12), rnd.randint(1, 30), 9, 9, 20, 50, 100])
        form = rnd.choice(['SCIENTIFIC', 'ENGINEERING'])
        file = rnd.choice(operators * 3 + programs * 2 + memory)
        a, b = operand(rnd, precision), operand(rnd, precision)
        if file in ('INTEGER.CAL', 'REMAIND.CAL') and rnd.random() < 0.7:
            # a whole quotient that fits: operands of like size
            shift = number(a).adjusted() - number(b).adjusted() - rnd.randint(0, min(precision, 25))
            scaled = context(30).scaleb(number(b), shift)
            if abs(scaled.adjusted()) <= LIMIT:
                b = str(scaled)
        if file == 'POWER.CAL':
            a = operand(rnd, rnd.randint(1, 6))
            if rnd.random() < 0.5:
                a = a.split('E')[0].split('e')[0]
            b = str(rnd.choice([rnd.randint(-12, 12), rnd.randint(-400, 400), rnd.randint(-5000, 5000),
                                rnd.randint(-10 ** 9 + 1, 10 ** 9 - 1), 0, 1, 2]))
            if rnd.random() < 0.05:
                b = rnd.choice(['2.5', '1E20', '3.0', '-0'])
        if file == 'PROGRAM4.CAL':
            a = str(rnd.choice([rnd.randint(0, 30), rnd.randint(0, 200), rnd.randint(0, 1000), rnd.randint(-5, 1005)]))
            if rnd.random() < 0.1:
                a = rnd.choice(['2.5', '1E2', '5.0', '1000.0000000001', '-0'])
        if rnd.random() < 0.01:  # a register holds only numbers
            b = rnd.choice(['abc', '1E-', '-', 'Error', '.'])
        elif rnd.random() < 0.01 and not file.startswith('MEM'):
            a = rnd.choice(['abc', '1E-', '-', 'Error', '.'])
        if file == 'PROGRAM1.CAL' and rnd.random() < 0.3:  # an exact root
            root = number(operand(rnd, rnd.randint(1, 8)))
            a = str(context(60).multiply(root, root))
            if len(a) > 23 or abs(number(a).adjusted()) > LIMIT:
                a = '1E+' + str(2 * rnd.randint(0, LIMIT // 2))
        if file in programs:
            b = a  # a P key gets the shown number twice
        yield file, a, b, precision, form


def is_number(text):
    try:
        number(text)
        return text.strip() not in ('', '.') and 'n' not in text.lower()
    except (InvalidOperation, ValueError):
        return False


def expected(file, a, b, precision, form):
    if not is_number(a) or not is_number(b):
        return 'Error'
    return shown(file, a, b, precision, form == 'ENGINEERING')


def inexact_power(a, b):
    """POWER.CAL is exact up to EXACT_POWER_DIGITS digits, within one unit beyond."""
    return len(number(a).as_tuple().digits) * abs(int(number(b))) + 2 > EXACT_POWER_DIGITS


def check(path):
    wrong = total = 0
    with open(path) as lines:
        for line in lines:
            file, a, b, precision, form, answer, *told = line.rstrip('\n').split('\t')
            precision = int(precision)
            total += 1
            want = expected(file, a, b, precision, form)
            if answer == want and want != 'Error' and told and not file.startswith('MEM'):
                want_whole = whole(file, a, b, precision, form == 'ENGINEERING')
                if told[0] != want_whole and not (file == 'POWER.CAL' and inexact_power(a, b)):
                    wrong += 1
                    if wrong <= 30:
                        print(f"{file}('{a}', '{b}') at {precision} {form}: tells {told[0]}, exact {want_whole}")
                continue
            if answer == want:
                continue
            if (file == 'POWER.CAL' and want != 'Error' and answer != 'Error' and inexact_power(a, b)
                    and within_one_unit(file, a, b, precision, answer)):
                continue
            wrong += 1
            if wrong <= 30:
                print(f"{file}('{a}', '{b}') at {precision} {form}: shows {answer}, exact {want}")
    print(f"{total} cases, {wrong} wrong")
    return 1 if wrong or not total else 0


def main():
    seed = int(os.environ.get('TOVALIN_NUMBERS_SEED', '20261222'))
    count = int(os.environ.get('TOVALIN_NUMBERS_COUNT', '4000'))
    if sys.argv[1:] == ['cases']:
        print(f'TOVALIN_NUMBERS_SEED={seed}', file=sys.stderr)
        for case in cases(seed, count):
            print('\t'.join(map(str, case)))
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == 'check':
        return check(sys.argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main())
