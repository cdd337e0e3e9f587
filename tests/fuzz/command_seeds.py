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

RANGE_CHOICE = {'space': 0, 'plus': 1, 'hex': 2, 'text': 3, 'empty': 4, 'plain': 5}

def script(entries=(), batch=True, root_like=False, edit1='Dir', edit1_choice=5, frm=1, span=4,
           from_text='plain', to_text='plain', from_raw='', to_raw='', existing=None,
           dialog='New', dialog_choice=5, ok=True, wrap=True, tick=0, events=(), tick_step=0):
    s = Seed()
    s.int_range(0, 3, len(entries))
    for name, is_dir in entries:
        s.string(name, 12)
        s.bool(is_dir)
    s.bool(batch)
    s.int_range(0, 3, 0 if root_like else 1)
    s.string(edit1, 64)
    s.int_range(0, 8, edit1_choice)
    s.int32(frm)
    s.int_range(-2, 40, span)
    to = min(frm + span, 2**31 - 1)
    for choice, raw in ((from_text, from_raw), (to_text, to_raw)):
        s.int_range(0, 5, RANGE_CHOICE[choice])
        if choice == 'text':
            s.string(raw, 12)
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
    s.bool(wrap)
    if not wrap:
        s.uint32(tick)
    s.int_range(0, 2, len(events))
    for when, directory, kind in events:
        s.int_range(1, 6, when)
        s.int_range(0, 3, directory)
        s.int_range(0, 3, kind)
    s.int_range(0, 3, tick_step)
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
}
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    open(os.path.join(out, name), 'wb').write(data)
print(len(seeds), 'seeds')
