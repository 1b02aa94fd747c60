#!/usr/bin/env python3
"""Checks brellow.exe as Windows will load it, from what objdump reads:
32-bit i386 PE32, GUI subsystem 4.0 on OS version 4.0, imports from the
system DLLs the program may use and no other, and its resources (icon group
101 with a 32x32 and a 16x16 image at 4 bits per pixel, menu 102), all under
language 0x040D, with no version block and no manifest.

    check_executable.py OBJDUMP brellow.exe
    check_executable.py --self-test OBJDUMP brellow.exe

The self-test damages copies of the executable one field at a time and
expects the check to refuse every copy, so a check that cannot fail is caught.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

ALLOWED_DLLS = {'KERNEL32', 'USER32', 'GDI32', 'MSVCRT'}
LANGUAGE = 0x040D
RT_ICON, RT_GROUP_ICON, RT_MENU, RT_VERSION, RT_MANIFEST = 3, 14, 4, 16, 24
ICON_GROUP_ID, MENU_ID = 101, 102
ICON_IMAGES = {(32, 32, 4), (16, 16, 4)}  # width, height, bits per pixel
GRPICONDIR_SIZE, GRPICONDIRENTRY_SIZE = 6, 14

HEADER_FIELDS = {
    'Magic': '010b',
    'MajorOSystemVersion': '4',
    'MinorOSystemVersion': '0',
    'MajorSubsystemVersion': '4',
    'MinorSubsystemVersion': '0',
    'Subsystem': '00000002',
}


def objdump(tool, path, flag):
    result = subprocess.run([tool, flag, path], capture_output=True, text=True)
    return result.returncode == 0, result.stdout + result.stderr


def header_fields(text):
    fields = {}
    for line in text.splitlines():
        match = re.match(r'^(\w+)\s+(\S+)', line)
        if match and match.group(1) not in fields:
            fields[match.group(1)] = match.group(2)
    return fields


def imported_dlls(text):
    return re.findall(r'^\s*DLL Name:\s*(\S+)', text, re.MULTILINE)


def resource_leaves(text):
    """(type, name, language, leaf address, leaf size, offsets of its three
    directory entries in .rsrc) for each resource in objdump's listing of the
    .rsrc directory tree, whose levels are told apart by indentation."""
    leaves = []
    path = [None, None, None]
    entry_offsets = [None, None, None]
    listing = text.split('The .rsrc Resource Directory section:', 1)
    if len(listing) < 2:
        return leaves
    for line in listing[1].splitlines():
        entry = re.match(r'^([0-9a-f]+)( +)Entry: (?:ID: 0x([0-9a-f]+)|name: (.*?)),? Value', line)
        leaf = re.match(r'^[0-9a-f]+ +Leaf: Addr: 0x([0-9a-f]+), Size: 0x([0-9a-f]+)', line)
        if entry:
            level = (len(entry.group(2)) - 3) // 2
            if not 0 <= level <= 2:
                continue
            name = int(entry.group(3), 16) if entry.group(3) else entry.group(4)
            path[level:] = [name] + [None] * (2 - level)
            entry_offsets[level:] = [int(entry.group(1), 16)] + [None] * (2 - level)
        elif leaf:
            leaves.append((path[0], path[1], path[2], int(leaf.group(1), 16),
                           int(leaf.group(2), 16), tuple(entry_offsets)))
        elif line.strip() and not re.match(r'^[0-9a-f]+ +\w+ Table:', line):
            break
    return leaves


def sections(text):
    """(virtual address, size, file offset) of each section, from objdump -h."""
    found = []
    for match in re.finditer(r'^\s*\d+\s+\S+\s+([0-9a-f]+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)',
                             text, re.MULTILINE):
        size, vma, offset = (int(group, 16) for group in match.groups())
        found.append((vma, size, offset))
    return found


class Image:
    """What objdump reads of one executable, and its bytes."""

    def __init__(self, tool, path):
        self.ok_f, self.text_f = objdump(tool, path, '-f')
        self.ok_p, self.text_p = objdump(tool, path, '-p')
        ok_h, text_h = objdump(tool, path, '-h')
        self.readable = self.ok_f and self.ok_p and ok_h
        self.fields = header_fields(self.text_p)
        self.dlls = imported_dlls(self.text_p)
        self.leaves = resource_leaves(self.text_p)
        self.sections = sections(text_h)
        self.rsrc_offset = next((int(m.group(1), 16) for m in re.finditer(
            r'^\s*\d+\s+\.rsrc\s+\S+\s+\S+\s+\S+\s+([0-9a-f]+)', text_h, re.MULTILINE)), None)
        with open(path, 'rb') as f:
            self.data = f.read()

    def image_base(self):
        return int(self.fields.get('ImageBase', '0'), 16)

    def file_offset(self, rva):
        address = self.image_base() + rva
        for vma, size, offset in self.sections:
            if vma <= address < vma + size:
                return offset + address - vma
        return None

    def leaf(self, type_id, name):
        return next((leaf for leaf in self.leaves if leaf[:2] == (type_id, name)), None)

    def leaf_bytes(self, leaf):
        offset = self.file_offset(leaf[3])
        if offset is None or offset + leaf[4] > len(self.data):
            return None
        return self.data[offset:offset + leaf[4]]

    def icon_entries(self):
        """(width, height, bits per pixel, image id, offset of the entry in the file)
        for each image of the icon group."""
        group = self.leaf(RT_GROUP_ICON, ICON_GROUP_ID)
        data = group and self.leaf_bytes(group)
        if not data or len(data) < GRPICONDIR_SIZE:
            return []
        _, kind, count = struct.unpack_from('<HHH', data)
        if kind != 1 or len(data) < GRPICONDIR_SIZE + count * GRPICONDIRENTRY_SIZE:
            return []
        entries = []
        for index in range(count):
            at = GRPICONDIR_SIZE + index * GRPICONDIRENTRY_SIZE
            width, height, _, _, _, bits, _, image_id = struct.unpack_from('<BBBBHHIH', data, at)
            entries.append((width or 256, height or 256, bits, image_id,
                            self.file_offset(group[3]) + at))
        return entries


def check(tool, path):
    """The list of faults found; empty when the executable is right."""
    image = Image(tool, path)
    if not image.readable:
        return ['objdump cannot read it: ' + (image.text_f + image.text_p).strip()[:200]]
    faults = []
    if not re.search(r'file format pei-i386\b', image.text_f):
        faults.append('file format is not pei-i386')
    if not re.search(r'^architecture: i386\b', image.text_f, re.MULTILINE):
        faults.append('architecture is not i386')
    for field, expected in HEADER_FIELDS.items():
        if image.fields.get(field) != expected:
            faults.append(f'{field} is {image.fields.get(field)}, not {expected}')

    bases = {re.sub(r'\.DLL$', '', dll.upper()) for dll in image.dlls}
    if not bases:
        faults.append('imports no DLL at all')
    for dll in sorted(bases - ALLOWED_DLLS):
        faults.append(f'imports {dll}, which is not a system DLL the program may use')

    if not image.leaves:
        faults.append('has no resources')
    for type_id, name, language, *_ in image.leaves:
        if language != LANGUAGE:
            shown = f'0x{language:04X}' if isinstance(language, int) else language
            faults.append(f'resource type {type_id} name {name} has language {shown}, not 0x040D')
        if type_id in (RT_VERSION, RT_MANIFEST):
            faults.append(f'carries a resource of type {type_id} (version block or manifest)')
    if image.leaf(RT_MENU, MENU_ID) is None:
        faults.append(f'has no menu {MENU_ID}')
    if image.leaf(RT_GROUP_ICON, ICON_GROUP_ID) is None:
        faults.append(f'has no icon group {ICON_GROUP_ID}')
    else:
        faults += icon_faults(image)
    return faults


def icon_faults(image):
    entries = image.icon_entries()
    listed = {entry[:3] for entry in entries}
    if listed != ICON_IMAGES or len(entries) != len(ICON_IMAGES):
        return [f'icon group {ICON_GROUP_ID} lists {sorted(listed)}, not {sorted(ICON_IMAGES)}']
    faults = []
    for width, height, bits, image_id, _ in entries:
        icon = image.leaf(RT_ICON, image_id)
        data = icon and image.leaf_bytes(icon)
        if not data or len(data) < 40:
            faults.append(f'icon image {image_id} is missing')
            continue
        size, img_width, img_height, planes, img_bits = struct.unpack_from('<IiiHH', data)
        if (size, img_width, img_height, planes, img_bits) != (40, width, 2 * height, 1, bits):
            faults.append(f'icon image {image_id} is {img_width}x{img_height // 2} at {img_bits} '
                          f'bits, not {width}x{height} at {bits}')
    return faults


def pe_offsets(data):
    """File offsets of the header fields the self-test damages."""
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    optional = pe + 24
    return {'machine': pe + 4, 'os_version': optional + 40,
            'subsystem_version': optional + 48, 'subsystem': optional + 68}


def self_test(tool, path):
    faults = check(tool, path)
    if faults:
        print('the executable itself fails the check:', *faults, sep='\n  ')
        return 1
    image = Image(tool, path)
    offsets = pe_offsets(image.data)
    # File offsets of each resource's name and language entries.
    name_entry = {leaf[:2]: image.rsrc_offset + leaf[5][1] for leaf in image.leaves}
    lang_entry = {leaf[:2]: image.rsrc_offset + leaf[5][2] for leaf in image.leaves}
    small_icon = next(entry for entry in image.icon_entries() if entry[0] == 16)
    icon_header = image.file_offset(image.leaf(RT_ICON, small_icon[3])[3])
    gdi = image.data.upper().find(b'GDI32.DLL')

    # What to damage, where, with which bytes, and a word the refusal must name.
    damages = [
        ('machine x86-64', offsets['machine'], struct.pack('<H', 0x8664), 'objdump cannot read'),
        ('console subsystem', offsets['subsystem'], struct.pack('<H', 3), 'Subsystem is'),
        ('subsystem version 5.0', offsets['subsystem_version'], struct.pack('<H', 5),
         'MajorSubsystemVersion'),
        ('subsystem version 4.10', offsets['subsystem_version'] + 2, struct.pack('<H', 10),
         'MinorSubsystemVersion'),
        ('OS version 6.0', offsets['os_version'], struct.pack('<H', 6), 'MajorOSystemVersion'),
        ('OS version 4.1', offsets['os_version'] + 2, struct.pack('<H', 1), 'MinorOSystemVersion'),
        ('an import from GDI33.DLL', gdi, b'GDI33.DLL', 'imports GDI33'),
        ('icon group in language 0x0409', lang_entry[(RT_GROUP_ICON, ICON_GROUP_ID)],
         struct.pack('<I', 0x0409), 'name 101 has language 0x0409'),
        ('menu in language 0x0409', lang_entry[(RT_MENU, MENU_ID)], struct.pack('<I', 0x0409),
         'name 102 has language 0x0409'),
        ('menu 103 in place of 102', name_entry[(RT_MENU, MENU_ID)], struct.pack('<I', MENU_ID + 1),
         'no menu 102'),
        ('16x16 image listed at 8 bits', small_icon[4] + 6, struct.pack('<H', 8), 'icon group 101 lists'),
        ('16x16 image listed as 24 wide', small_icon[4], bytes([24]), 'icon group 101 lists'),
        ('16x16 image stored at 8 bits', icon_header + 14, struct.pack('<H', 8), 'at 8 bits, not'),
    ]
    missed = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, offset, patch, reason in damages:
            if offset is None or offset < 0:
                print(f'self-test: {name}: cannot find where to damage it')
                missed += 1
                continue
            damaged = bytearray(image.data)
            damaged[offset:offset + len(patch)] = patch
            copy = os.path.join(folder, 'damaged.exe')
            with open(copy, 'wb') as f:
                f.write(damaged)
            faults = check(tool, copy)
            named = [fault for fault in faults if reason in fault]
            print(f'self-test: {name}: ' +
                  (f'refused ({named[0]})' if named else f'NOT REFUSED FOR IT {faults}'))
            missed += not named
    print(f'self-test: {len(damages) - missed} of {len(damages)} damaged copies refused')
    return 1 if missed else 0


def main(argv):
    testing = argv[1:2] == ['--self-test']
    args = argv[2:] if testing else argv[1:]
    if len(args) != 2 or shutil.which(args[0]) is None and not os.path.exists(args[0]):
        print(__doc__)
        return 2
    tool, path = args
    if testing:
        return self_test(tool, path)
    faults = check(tool, path)
    for fault in faults:
        print(f'{path}: {fault}')
    if not faults:
        image = Image(tool, path)
        print(f'{path}: PE32 i386, GUI subsystem 4.0, OS version 4.0; imports '
              f'{", ".join(image.dlls)}; {len(image.leaves)} resources, all in language 0x040D')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
