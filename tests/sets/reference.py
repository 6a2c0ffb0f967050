#!/usr/bin/python3
"""The shipped key sets against outside references, through the key driver.

  reference.py scientific     sin, cos, ln and e**x (P1 to P4 of the
                              scientific set) over a table of arguments at
                              9, 20 and 50 digits, against mpmath
  reference.py statistics     the statistics keys over a table of samples,
                              against Python's fractions and decimal

Each prints one line per answer that is not the expected one and exits 1
when there is any. The driver is TOVALIN_KEYS; it runs in a folder of its
own, in a copy of the shipped macros, with TOVALIN_SET naming the set.
"""
import decimal
import os
import subprocess
import sys
import tempfile
from decimal import Context, Decimal, ROUND_HALF_UP, MAX_EMAX, MIN_EMIN
from fractions import Fraction

from mpmath import mp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'numbers'))
from reference import drop_fraction_zeros, rexx_text  # noqa: E402  the interpreter's number texts

LIMIT = 999999999  # the interpreter's exponents have at most 9 digits
PRECISIONS = (9, 20, 50)

# Arguments as typed: tiny, huge, negative, zero, near multiples of pi/2
# (355 and 103993 are numerators of pi's best fractions; 1.5707963267948966
# and 3.1415926535897932 are pi/2 and pi to the 17 digits an entry takes).
ARGUMENTS = [
    '0', '1', '-1', '0.5', '2', '10', '-3', '0.1', '12345.6789', '1E-50', '-2.5E-7', '1E20',
    '1E100', '-1E100', '1.0000001E100', '7E99', '355', '-103993', '1.5707963267948966',
    '3.1415926535897932', '6.283185307179586', '-31.41592653589793', '1E-99', '1E10',
    '999999999', '0.99999999', '1.0000000001', '2302585092', '2302585093', '-2302585093',
    '-2302585090', '1E999999999', '9.99E-999999999',
]

FUNCTIONS = {  # key, mpmath function, domain
    'sin': ('P1', mp.sin, lambda x: abs(x) <= 10 ** 100),
    'cos': ('P2', mp.cos, lambda x: abs(x) <= 10 ** 100),
    'ln': ('P3', mp.log, lambda x: x > 0),
    # beyond about 2.3E9 the power of ten has more than 9 digits: Error,
    # without asking mpmath for a billion digits
    'exp': ('P4', mp.exp, lambda x: abs(x) < 3 * 10 ** 9),
}


def context(digits):
    return Context(prec=digits, rounding=ROUND_HALF_UP, Emax=MAX_EMAX, Emin=MIN_EMIN)


def typed(text):
    """The keys that type TEXT: digits one key each, Exp, '.', and +/- for
    a minus sign."""
    keys = []
    mantissa, _, exponent = text.upper().partition('E')
    if mantissa.startswith('-'):
        keys.append('+/-')
        mantissa = mantissa[1:]
    keys += list(mantissa)
    if exponent:
        keys.append('Exp')
        if exponent.startswith('-'):
            keys.append('+/-')
            exponent = exponent[1:]
        keys += list(exponent)
    return keys


def shown(value, precision):
    """What the display must show for the exact VALUE (a function giving it
    as a Decimal to any number of digits, or an exact Decimal): rounded once,
    half up, at the precision, and while longer than 20 characters at fewer
    digits from the exact value; the zeros at the end of the fraction dropped."""
    def text(k):
        d = context(k).plus(value(k + 30))
        if d.is_zero():
            return '0'
        if abs(d.adjusted()) > LIMIT:
            return 'Error'
        return rexx_text(drop_fraction_zeros(d), k, False)
    t = text(precision)
    for k in range(min(precision - 1, 20), 0, -1):
        if len(t) <= 20:
            break
        t = text(k)
    return t


def drive(keys, key_set):
    """The display after each key, from the key driver in a folder of its own."""
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TOVALIN_SET=key_set, TOVALIN_STATE='off')
        run = subprocess.run([os.environ['TOVALIN_KEYS'], 'tovalin4'] + keys, cwd=folder, env=env,
                             capture_output=True, text=True, timeout=1800)
    if run.returncode != 0:
        sys.exit('the key driver failed (%d): %s' % (run.returncode, run.stderr))
    return [line.split('\t')[1] for line in run.stdout.splitlines()[1:]]


def set_precision(p):
    return ['C'] + list(str(p)) + ['P', 'C']


def scientific():
    faults = []
    for p in PRECISIONS:
        keys, expected = set_precision(p), []
        for name, (key, function, domain) in FUNCTIONS.items():
            for argument in ARGUMENTS:
                x = Decimal(argument)
                if not domain(x):
                    want = 'Error'
                elif x == 0 and name in ('sin', 'cos', 'exp'):
                    want = '0' if name == 'sin' else '1'
                elif x == 1 and name == 'ln':
                    want = '0'
                else:
                    # Enough digits that the argument is taken to far more than the
                    # result needs: for sin and cos all of its whole part and as
                    # many again for an argument near a multiple of pi.
                    extra = 60 + (max(0, x.adjusted()) if name in ('sin', 'cos') else 0)

                    def value(digits, function=function, argument=argument, extra=extra):
                        mp.dps = digits + extra
                        return Decimal(mp.nstr(function(mp.mpf(argument)), digits + 10, strip_zeros=False))
                    try:
                        want = shown(value, p)
                    except OverflowError:
                        want = 'Error'
                keys += typed(argument) + [key, 'C']
                expected.append((len(keys) - 2, '%s(%s) at %d digits' % (name, argument, p), want))
        displays = drive(keys, 'scientific')
        for at, what, want in expected:
            if displays[at] != want:
                faults.append('%s: shows %s, expected %s' % (what, displays[at], want))
    return faults


SAMPLES = [
    ['2', '4'],
    ['1', '2', '2'],
    ['5', '5', '5'],
    ['-1.5', '2.25', '1E-7', '3'],
    ['123456789012345678', '1'],
    ['1E20', '1', '-1E20'],
    ['0.1', '0.2', '0.3', '0.4', '0.5', '0.6', '0.7'],
    ['7'],
    [],
]


def sqrt_decimal(fraction, digits):
    """The square root of a Fraction as a Decimal of DIGITS digits and more,
    exact or cut (never rounded up), so that rounding it half up is exact."""
    c = Context(prec=digits + 30, rounding='ROUND_DOWN', Emax=MAX_EMAX, Emin=MIN_EMIN)
    return c.sqrt(c.divide(Decimal(fraction.numerator), Decimal(fraction.denominator)))


def statistics():
    faults = []
    for p in PRECISIONS:
        keys, expected = set_precision(p), []
        for sample in SAMPLES:
            keys.append('P4')
            for x in sample:
                keys += typed(x) + ['P1']
            expected.append((len(keys) - 1, 'n of %s' % sample, str(len(sample)) if sample else '0'))
            xs = [Fraction(Decimal(x)) for x in sample]
            n = len(xs)
            keys.append('P2')
            if n == 0:
                mean = 'Error'
            else:
                m = sum(xs) / n
                mean = shown(lambda k: Context(prec=k + 30).divide(Decimal(m.numerator), Decimal(m.denominator)), p)
            expected.append((len(keys) - 1, 'mean of %s at %d digits' % (sample, p), mean))
            keys.append('P3')
            if n < 2:
                sd = 'Error'
            else:
                var = (n * sum(x * x for x in xs) - sum(xs) ** 2) / (n * (n - 1))
                sd = '0' if var == 0 else shown(lambda k: sqrt_decimal(var, k), p)
            expected.append((len(keys) - 1, 'standard deviation of %s at %d digits' % (sample, p), sd))
            keys.append('C')
        displays = drive(keys, 'statistics')
        for at, what, want in expected:
            if displays[at] != want:
                faults.append('%s: shows %s, expected %s' % (what, displays[at], want))
    return faults


def main():
    # Arguments up to the interpreter's exponents, compared exactly.
    decimal.setcontext(context(60))
    kinds = {'scientific': scientific, 'statistics': statistics}
    if len(sys.argv) != 2 or sys.argv[1] not in kinds:
        sys.exit('usage: reference.py scientific|statistics')
    faults = kinds[sys.argv[1]]()
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == '__main__':
    main()
