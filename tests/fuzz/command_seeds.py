# Writes the fuzz_Commands seeds named after what they do, in the byte
# layout FuzzedDataProvider reads (strings from the front, integers from the
# back, in the order tests/fuzz/fuzz_Commands.cpp consumes them):
#   python3 tests/fuzz/command_seeds.py tests/fuzz/corpus/fuzz_Commands
import os, sys

class Seed:
    def __init__(self):
        self.front = b''
        self.back = []  # bytes in the order they are consumed
    def int_range(self, lo, hi, v):
        rng, r = hi - lo, v - lo
        assert 0 <= r <= rng
        n = 0
        while n < 8 and (rng >> (8 * n)) > 0:
            n += 1
        for k in reversed(range(n)):
            self.back.append((r >> (8 * k)) & 0xFF)
    def bool(self, b):
        self.back.append(1 if b else 0)
    def int32(self, v):
        self.int_range(-2**31, 2**31 - 1, v)
    def uint32(self, v):
        self.int_range(0, 2**32 - 1, v)
    def string(self, s, maxlen):
        s = s.encode('latin-1') if isinstance(s, str) else s
        assert len(s) <= maxlen
        self.front += s.replace(b'\\', b'\\\\')
        if len(s) < maxlen:
            self.front += b'\\e'
    def data(self):
        return self.front + bytes(reversed(self.back))

RANGE_CHOICE = {'blanks': 0, 'plus': 1, 'hex': 2, 'text': 3, 'empty': 4, 'plain': 5,
                'zeros': 6, 'trailing': 7, 'changed': 8, 'limit': 9}
BLANKS = ' \t\n\v\f\r'  # the first of fuzz_Commands.cpp's kBlanks
INT32_MAX = 2**31 - 1
INT32_MIN = -2**31

EDGE_CHARACTERS = ['/', ':', '@', 'G', '`', 'g']  # the first of kEdgeCharacters

def range_text(s, choice, raw, value):
    """raw: for 'text' the text; for 'blanks' the blanks (from BLANKS); for
    'hex' (letter case 0 upper, 1 lower, 2 mixed; leading zeros, 3 for a
    1 in front); for
    'changed' (in hexadecimal, the index changed, the character put there);
    for 'limit' the index into kLimitTexts."""
    s.int_range(0, 9, RANGE_CHOICE[choice])
    if choice == 'text':
        s.string(raw, 12)
    elif choice == 'blanks':
        blanks = raw or ' '
        s.int_range(1, 3, len(blanks))
        for c in blanks:
            s.int_range(0, 16, BLANKS.index(c))
    elif choice == 'hex':
        case, zeros = raw or (0, 0)
        s.int_range(0, 2, case)
        s.int_range(0, 3, zeros)  # 3: a digit 1 in front instead
    elif choice == 'changed':
        in_hex, at, character = raw
        s.bool(not in_hex)
        text = '$%X' % (value & 0xFFFFFFFF) if in_hex else str(value)
        s.int_range(0, len(text) - 1, at)
        s.int_range(0, 18, EDGE_CHARACTERS.index(character))
    elif choice == 'limit':
        s.int_range(0, 28, raw)

def script(entries=(), batch=True, root_like=False, edit1='Dir', edit1_choice=5, frm=1, span=4,
           far_to=None, from_text='plain', to_text='plain', from_raw='', to_raw='', existing=None,
           dialog='New', dialog_choice=5, ok=True, wrap=True, tick=0, tick_kind=None,
           stop=None, events=(), tick_step=0):
    s = Seed()
    s.int_range(0, 3, len(entries))
    for name, is_dir in entries:
        s.string(name, 12)
        s.bool(is_dir)
    s.bool(batch)
    s.int_range(0, 3, 0 if root_like else 1)
    s.string(edit1, 64)
    s.int_range(0, 8, edit1_choice)
    # From: near 0, near either edge, or anywhere.
    if -20 <= frm <= 24:
        s.int_range(0, 3, 3)
        s.int_range(0, 44, frm + 20)
    elif INT32_MAX - 44 <= frm:
        s.int_range(0, 3, 1)
        s.int_range(0, 44, INT32_MAX - frm)
    elif frm <= INT32_MIN + 44:
        s.int_range(0, 3, 2)
        s.int_range(0, 44, frm - INT32_MIN)
    else:
        s.int_range(0, 3, 0)
        s.int32(frm)
    s.bool(far_to is not None)
    if far_to is None:
        s.int_range(-2, 40, span)
        to = min(frm + span, INT32_MAX)
    else:
        s.int32(far_to)
        to = far_to
    range_text(s, from_text, from_raw, frm)
    range_text(s, to_text, to_raw, to)
    if existing is None:
        s.bool(False)
    else:
        number, is_dir = existing
        s.bool(True)
        s.int_range(min(frm, to), max(frm, to), number)
        s.bool(is_dir)
    s.string(dialog, 64)
    s.int_range(0, 8, dialog_choice)
    s.int_range(0, 5, 1 if ok else 0)
    # The first tick: 0xFFFFFF00 (just before the wrap), or as given.
    if tick_kind is None:
        tick_kind, tick = (1, 255) if wrap else (0, tick)
    s.int_range(0, 3, tick_kind)
    if tick_kind == 0:
        s.uint32(tick)
    else:
        s.int_range(0, 1100, tick)
    # A range longer than 40 numbers stops at From + k, a directory or a file.
    if stop is not None:
        k, is_dir = stop
        s.int_range(0, 40, k)
        s.bool(is_dir)
    s.int_range(0, 2, len(events))
    for when, directory, kind in events:
        s.int_range(1, 6, when)
        s.int_range(0, 3, directory)
        s.int_range(0, 3, kind)
    s.int_range(0, 4, tick_step)
    return s.data()

OPEN, MOVE, START, NEW = range(4)
A, B, BASE, OTHER = range(4)

seeds = {
    # Dir1..Dir5; Dir3 there as a directory: Dir1, Dir2, then the stop.
    'batch-stop-at-existing': script(existing=(3, True)),
    # Dir3 there as a file: Dir1, Dir2, "Could not create directory!", "Done!".
    'batch-fail-on-file': script(existing=(3, False)),
    # From empty, To 2: the smallest range that runs.
    'batch-to-2': script(frm=1, span=1, from_text='empty'),
    # From 0 to 40: the bar after 23 is 58, not double precision's 57.
    'batch-0-to-40': script(edit1='P', frm=0, span=40),
    # From 1 to 9, pauses of two dispatches: 12, 25, 38 ... and each pause's length.
    'batch-1-to-9-slow-clock': script(edit1='Q', frm=1, span=8, tick_step=2),
    # The current directory moves away in the opening pause: the existence
    # tests look there, the directories go into the base; Dir3 then fails.
    'batch-current-moves': script(existing=(3, True), events=[(1, OTHER, MOVE)]),
    # Another directory opened in the opening pause: the run makes them there.
    'batch-other-opened': script(existing=(3, True), events=[(1, OTHER, OPEN)]),
    # NEW... in a pause after the current directory moved: made in the base,
    # no message.
    'batch-new-after-move': script(frm=1, span=2, events=[(1, A, MOVE), (2, BASE, NEW)]),
    # A double click: the inner batch makes all, the outer stops at Dir1.
    'batch-double-click': script(frm=1, span=3, events=[(1, BASE, START)]),
    # A second Start! in a later pause: the inner one stops, the outer goes on.
    'batch-click-later': script(frm=1, span=3, events=[(3, BASE, START)]),
    # NEW... of a name there as a directory, as a file, empty, nested, cancelled.
    'new-existing-directory': script(entries=[('Taken', True)], batch=False, dialog='Taken'),
    'new-existing-file': script(entries=[('Taken', False)], batch=False, dialog='Taken'),
    'new-empty': script(batch=False, dialog='', dialog_choice=4),
    'new-nested': script(entries=[('A', True)], batch=False, dialog='A/B'),
    'new-cancel': script(batch=False, dialog='Fresh', ok=False),
    'new-made': script(batch=False, dialog='Fresh'),
    # A range ending at the largest number: the counter must get past it.
    'batch-to-the-largest': script(edit1='M', frm=INT32_MAX - 3, span=40),
    # From the smallest number up: the bar's differences need 64 bits.
    'batch-from-the-smallest': script(edit1='S', frm=INT32_MIN + 1, far_to=INT32_MAX,
                                      stop=(2, True)),
    # Ranges of two billion numbers that meet a directory, or a file, early.
    'batch-long-stops-at-directory': script(frm=1, far_to=2000000000, stop=(3, True)),
    'batch-long-fails-on-file': script(frm=-5, far_to=1999999999, stop=(7, False)),
    # Blanks before From (read), a tab or a line feed (refused).
    'batch-blanks-before-from': script(frm=3, from_text='blanks', from_raw='  '),
    'batch-tab-before-from': script(frm=3, from_text='blanks', from_raw='\t'),
    'batch-newline-before-to': script(frm=3, to_text='blanks', to_raw=' \n'),
    # Hexadecimal of both cases, with leading zeros.
    'batch-hex-lower-case': script(frm=10, span=5, from_text='hex', from_raw=(1, 2),
                                   to_text='hex', to_raw=(2, 0)),
    # No digits after the sign or the "$", and a sign before the "$": no numbers.
    'batch-lone-signs': script(from_text='limit', from_raw=11, to_text='limit', to_raw=12),
    'batch-lone-dollar': script(from_text='limit', from_raw=10),
    'batch-sign-before-dollar': script(to_text='limit', to_raw=15),
    # Nine significant hexadecimal digits: $1FFFFFFFF is no number.
    'batch-to-nine-hex-digits': script(frm=1, far_to=-1, to_text='hex', to_raw=(0, 3)),
    # To as the largest number, written with a leading zero, and past it.
    'batch-to-at-the-limit': script(frm=2147483640, to_text='limit', to_raw=5),
    'batch-to-past-the-limit': script(frm=2147483640, to_text='limit', to_raw=1),
    # The characters beside the digits' ranges: "$1G" and "1:" are no numbers.
    'batch-hex-beside-the-letters': script(frm=26, from_text='changed', from_raw=(True, 2, 'G')),
    'batch-beside-the-digits': script(frm=3, span=10, to_text='changed', to_raw=(False, 1, ':')),
    'batch-leading-zeros': script(frm=-3, span=5, from_text='zeros', to_text='zeros'),
    # Each pause spanning the wrap of the counter, or its signed reading's
    # turn, with a millisecond between looks: 1000 dispatches, then 8 each.
    'batch-pauses-across-the-wrap': script(frm=1, span=2, tick_kind=1, tick=500, tick_step=1),
    'batch-pauses-across-the-sign': script(frm=1, span=2, tick_kind=2, tick=990, tick_step=1),
    'batch-pauses-three-ms-looks': script(frm=1, span=3, tick_step=4),
}
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    open(os.path.join(out, name), 'wb').write(data)
print(len(seeds), 'seeds')
