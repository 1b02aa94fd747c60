#!/usr/bin/env python3
"""Checks brellow.exe as Windows will load it, read with pefile: 32-bit i386
PE32, GUI subsystem 4.0 on OS version 4.0, exactly the imported functions
listed in expected_imports.py (all of them there since Windows 95 OSR2 and
NT 4.0), and its resources (icon group 101 with a 32x32 and a 16x16 image at
4 bits per pixel, menu 102), all under language 0x040D, with no version block
and no manifest.

    check_executable.py brellow.exe
    check_executable.py --self-test brellow.exe

The self-test damages copies of the executable one field at a time and
expects the check to refuse every copy, so a check that cannot fail is caught.
"""
import os
import struct
import sys
import tempfile

try:
    import pefile
except ImportError:
    pefile = None

from expected_imports import IMPORTS

IMPORTS_LIST = 'tests/expected_imports.py'
LANGUAGE = 0x040D
RT_ICON, RT_GROUP_ICON, RT_MENU, RT_VERSION, RT_MANIFEST = 3, 14, 4, 16, 24
ICON_GROUP_ID, MENU_ID = 101, 102
ICON_IMAGES = {(32, 32, 4), (16, 16, 4)}  # width, height, bits per pixel
GRPICONDIR_SIZE, GRPICONDIRENTRY_SIZE = 6, 14
IMPORT_DESCRIPTOR_SIZE, THUNK_SIZE = 20, 4
ORDINAL_FLAG = 0x80000000

MACHINE_I386, MAGIC_PE32, SUBSYSTEM_GUI = 0x014C, 0x010B, 2
HEADER_FIELDS = [  # header, field, expected value, how to show it
    ('FILE_HEADER', 'Machine', MACHINE_I386, '0x{:04X}'),
    ('OPTIONAL_HEADER', 'Magic', MAGIC_PE32, '0x{:04X}'),
    ('OPTIONAL_HEADER', 'Subsystem', SUBSYSTEM_GUI, '{}'),
    ('OPTIONAL_HEADER', 'MajorSubsystemVersion', 4, '{}'),
    ('OPTIONAL_HEADER', 'MinorSubsystemVersion', 0, '{}'),
    ('OPTIONAL_HEADER', 'MajorOperatingSystemVersion', 4, '{}'),
    ('OPTIONAL_HEADER', 'MinorOperatingSystemVersion', 0, '{}'),
]


class Leaf:
    """One resource: its type, name and language, where its bytes are, and
    the file offsets of its type, name and language directory entries."""

    def __init__(self, type_entry, name_entry, language_entry):
        self.type = entry_key(type_entry)
        self.name = entry_key(name_entry)
        self.language = entry_key(language_entry)
        self.rva = language_entry.data.struct.OffsetToData
        self.size = language_entry.data.struct.Size
        self.type_entry_offset = type_entry.struct.get_file_offset()
        self.name_entry_offset = name_entry.struct.get_file_offset()
        self.language_entry_offset = language_entry.struct.get_file_offset()


def entry_key(entry):
    return str(entry.name) if entry.name is not None else entry.id


def subentries(entry):
    directory = getattr(entry, 'directory', None)
    return directory.entries if directory else []


class Import:
    """One imported function or object: its name (None when imported by
    ordinal), and the file offsets of its name and of its two thunks."""

    def __init__(self, image, entry):
        self.name = entry.name.decode('ascii', 'replace') if entry.name else None
        self.ordinal = entry.ordinal
        self.name_offset = entry.name_offset
        self.lookup_offset = entry.struct_table.get_file_offset() if entry.struct_table else None
        self.address_offset = image.offset(entry.address - image.pe.OPTIONAL_HEADER.ImageBase)


class Image:
    """What pefile reads of one executable, and its bytes."""

    def __init__(self, path):
        with open(path, 'rb') as f:
            self.data = f.read()
        self.error = None
        try:
            self.pe = pefile.PE(data=self.data)
        except pefile.PEFormatError as error:
            self.pe = None
            self.error = str(error)

    def offset(self, rva):
        try:
            return self.pe.get_offset_from_rva(rva)
        except pefile.PEFormatError:
            return None

    def bytes_at(self, rva, size):
        offset = self.offset(rva)
        if offset is None or offset + size > len(self.data):
            return None
        return self.data[offset:offset + size]

    def descriptors(self):
        """(DLL name in capitals, import descriptor) for each DLL imported,
        delay-loaded ones included, in the order the file lists them."""
        entries = (getattr(self.pe, 'DIRECTORY_ENTRY_IMPORT', []) +
                   getattr(self.pe, 'DIRECTORY_ENTRY_DELAY_IMPORT', []))
        return [(entry.dll.decode('ascii', 'replace').upper(), entry) for entry in entries]

    def imports(self):
        """DLL name in capitals -> its imports, merging repeated descriptors."""
        found = {}
        for dll, entry in self.descriptors():
            found.setdefault(dll, []).extend(Import(self, imp) for imp in entry.imports)
        return found

    def leaves(self):
        root = getattr(self.pe, 'DIRECTORY_ENTRY_RESOURCE', None)
        return [Leaf(type_entry, name_entry, language_entry)
                for type_entry in (root.entries if root else [])
                for name_entry in subentries(type_entry)
                for language_entry in subentries(name_entry)
                if getattr(language_entry, 'data', None) is not None]

    def leaf(self, type_id, name):
        return next((leaf for leaf in self.leaves() if (leaf.type, leaf.name) == (type_id, name)),
                    None)

    def icon_entries(self):
        """(width, height, bits per pixel, image id, offset of the entry in the file)
        for each image of the icon group."""
        group = self.leaf(RT_GROUP_ICON, ICON_GROUP_ID)
        data = group and self.bytes_at(group.rva, group.size)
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
                            self.offset(group.rva) + at))
        return entries


def check(path):
    """The list of faults found; empty when the executable is right."""
    image = Image(path)
    if image.pe is None:
        return ['pefile cannot read it: ' + image.error[:200]]
    faults = []
    for header, field, expected, shown in HEADER_FIELDS:
        value = getattr(getattr(image.pe, header), field)
        if value != expected:
            faults.append(f'{field} is {shown.format(value)}, not {shown.format(expected)}')
    faults += import_faults(image)
    faults += resource_faults(image)
    return faults


def import_faults(image):
    """Each function imported that is not listed, and each listed that is no
    longer imported: the list is exact, so that it tells what the program
    needs and a name dropped from it cannot come back unchecked."""
    found = image.imports()
    listed = {dll.upper(): names for dll, names in IMPORTS.items()}
    if not found:
        return ['imports no DLL at all']
    faults = []
    for dll, imports in sorted(found.items()):
        names = {imp.name for imp in imports if imp.name is not None}
        for imp in imports:
            if imp.name is None:
                faults.append(f'imports ordinal {imp.ordinal} from {dll}; an ordinal differs '
                              f'between versions of Windows, so import it by name')
        if dll not in listed:
            faults.append(f'imports {dll} ({", ".join(sorted(names))}), which is not a DLL '
                          f'listed in {IMPORTS_LIST}')
            continue
        for name in sorted(names - listed[dll]):
            faults.append(f'imports {name} from {dll}, which is not listed in {IMPORTS_LIST}: '
                          f'list it only if Windows 95 OSR2 and NT 4.0 had it')
        for name in sorted(listed[dll] - names):
            faults.append(f'no longer imports {name} from {dll}: take it out of {IMPORTS_LIST}')
    for dll in sorted(listed.keys() - found.keys()):
        faults.append(f'no longer imports from {dll}: take it out of {IMPORTS_LIST}')
    return faults


def resource_faults(image):
    leaves = image.leaves()
    if not leaves:
        return ['has no resources']
    faults = []
    for leaf in leaves:
        if leaf.language != LANGUAGE:
            shown = f'0x{leaf.language:04X}' if isinstance(leaf.language, int) else leaf.language
            faults.append(f'resource type {leaf.type} name {leaf.name} has language {shown}, '
                          f'not 0x040D')
        if leaf.type in (RT_VERSION, RT_MANIFEST):
            faults.append(f'carries a resource of type {leaf.type} (version block or manifest)')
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
        data = icon and image.bytes_at(icon.rva, icon.size)
        if not data or len(data) < 40:
            faults.append(f'icon image {image_id} is missing')
            continue
        size, img_width, img_height, planes, img_bits = struct.unpack_from('<IiiHH', data)
        if (size, img_width, img_height, planes, img_bits) != (40, width, 2 * height, 1, bits):
            faults.append(f'icon image {image_id} is {img_width}x{img_height // 2} at {img_bits} '
                          f'bits, not {width}x{height} at {bits}')
    return faults


def field_offset(image, header, field):
    return getattr(image.pe, header).get_field_absolute_offset(field)


def renamed(imports, dll, old, new):
    """Patches that rename an imported function in place, in its hint/name
    entry: a name of the same length, so nothing else moves."""
    imp = next((imp for imp in imports.get(dll, []) if imp.name == old), None)
    if imp is None or len(old) != len(new):
        return None
    return [(imp.name_offset, new.encode('ascii'))]


def dropped(imp):
    """Patches that end a DLL's thunk lists one function early."""
    return [(imp.lookup_offset, bytes(THUNK_SIZE)), (imp.address_offset, bytes(THUNK_SIZE))]


def by_ordinal(imp, ordinal):
    thunk = struct.pack('<I', ORDINAL_FLAG | ordinal)
    return [(imp.lookup_offset, thunk), (imp.address_offset, thunk)]


def self_test(path):
    faults = check(path)
    if faults:
        print('the executable itself fails the check:', *faults, sep='\n  ')
        return 1
    image = Image(path)
    imports = image.imports()
    descriptors = image.descriptors()
    last_dll, last_descriptor = descriptors[-1]
    gdi = next(entry for dll, entry in descriptors if dll == 'GDI32.DLL')
    last_kernel = imports['KERNEL32.DLL'][-1]
    first_user = imports['USER32.DLL'][0]
    small_icon = next(entry for entry in image.icon_entries() if entry[0] == 16)
    icon_header = image.offset(image.leaf(RT_ICON, small_icon[3]).rva)
    group_language = image.leaf(RT_GROUP_ICON, ICON_GROUP_ID).language_entry_offset
    menu = image.leaf(RT_MENU, MENU_ID)

    def at(header, field, value, size=2):
        return [(field_offset(image, header, field), value.to_bytes(size, 'little'))]

    # What to damage (offset and bytes, one or more), and words the refusal must hold.
    damages = [
        ('no MZ signature', [(0, b'XX')], 'pefile cannot read'),
        ('machine x86-64', at('FILE_HEADER', 'Machine', 0x8664), 'Machine is 0x8664'),
        ('PE32+ optional header', at('OPTIONAL_HEADER', 'Magic', 0x020B), 'Magic is 0x020B'),
        ('console subsystem', at('OPTIONAL_HEADER', 'Subsystem', 3), 'Subsystem is 3'),
        ('subsystem version 5.0', at('OPTIONAL_HEADER', 'MajorSubsystemVersion', 5),
         'MajorSubsystemVersion is 5'),
        ('subsystem version 4.10', at('OPTIONAL_HEADER', 'MinorSubsystemVersion', 10),
         'MinorSubsystemVersion is 10'),
        ('OS version 6.0', at('OPTIONAL_HEADER', 'MajorOperatingSystemVersion', 6),
         'MajorOperatingSystemVersion is 6'),
        ('OS version 4.1', at('OPTIONAL_HEADER', 'MinorOperatingSystemVersion', 1),
         'MinorOperatingSystemVersion is 1'),
        ('an import from GDI33.DLL', [(image.offset(gdi.struct.Name), b'GDI33.DLL')],
         'imports GDI33.DLL (StretchDIBits)'),
        # Functions a newer runtime would bring: strnlen came with Vista's
        # msvcrt.dll, FlsGetValue with Windows Server 2003.
        ('strncmp imported as strnlen', renamed(imports, 'MSVCRT.DLL', 'strncmp', 'strnlen'),
         'imports strnlen from MSVCRT.DLL'),
        ('TlsGetValue imported as FlsGetValue',
         renamed(imports, 'KERNEL32.DLL', 'TlsGetValue', 'FlsGetValue'),
         'imports FlsGetValue from KERNEL32.DLL'),
        (f'{last_kernel.name} no longer imported', dropped(last_kernel),
         f'no longer imports {last_kernel.name} from KERNEL32.DLL'),
        (f'{last_dll} no longer imported',
         [(last_descriptor.struct.get_file_offset(), bytes(IMPORT_DESCRIPTOR_SIZE))],
         f'no longer imports from {last_dll}'),
        (f'{first_user.name} imported by ordinal', by_ordinal(first_user, 7),
         'imports ordinal 7 from USER32.DLL'),
        ('icon group in language 0x0409', [(group_language, struct.pack('<I', 0x0409))],
         'name 101 has language 0x0409'),
        ('menu in language 0x0409', [(menu.language_entry_offset, struct.pack('<I', 0x0409))],
         'name 102 has language 0x0409'),
        ('a version block in place of the menu',
         [(menu.type_entry_offset, struct.pack('<I', RT_VERSION))],
         f'carries a resource of type {RT_VERSION}'),
        ('a manifest in place of the menu',
         [(menu.type_entry_offset, struct.pack('<I', RT_MANIFEST))],
         f'carries a resource of type {RT_MANIFEST}'),
        ('menu 103 in place of 102', [(menu.name_entry_offset, struct.pack('<I', MENU_ID + 1))],
         'no menu 102'),
        ('16x16 image listed at 8 bits', [(small_icon[4] + 6, struct.pack('<H', 8))],
         'icon group 101 lists'),
        ('16x16 image listed as 24 wide', [(small_icon[4], bytes([24]))], 'icon group 101 lists'),
        ('16x16 image stored at 8 bits', [(icon_header + 14, struct.pack('<H', 8))],
         'at 8 bits, not'),
    ]
    missed = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, patches, reason in damages:
            if not patches or any(offset is None or offset < 0 for offset, _ in patches):
                print(f'self-test: {name}: cannot find where to damage it')
                missed += 1
                continue
            damaged = bytearray(image.data)
            for offset, patch in patches:
                damaged[offset:offset + len(patch)] = patch
            copy = os.path.join(folder, 'damaged.exe')
            with open(copy, 'wb') as f:
                f.write(damaged)
            faults = check(copy)
            named = [fault for fault in faults if reason in fault]
            print(f'self-test: {name}: ' +
                  (f'refused ({named[0]})' if named else f'NOT REFUSED FOR IT {faults}'))
            missed += not named
    print(f'self-test: {len(damages) - missed} of {len(damages)} damaged copies refused')
    return 1 if missed else 0


def main(argv):
    if pefile is None:
        print(f'{argv[0]}: needs the Python module pefile, which {sys.executable} cannot '
              f'import: install the Debian package python3-pefile (scripts/install-deps.sh does)')
        return 2
    testing = argv[1:2] == ['--self-test']
    args = argv[2:] if testing else argv[1:]
    if len(args) != 1 or not os.path.isfile(args[0]):
        print(__doc__)
        return 2
    path = args[0]
    if testing:
        return self_test(path)
    faults = check(path)
    for fault in faults:
        print(f'{path}: {fault}')
    if not faults:
        image = Image(path)
        imports = image.imports()
        counted = ', '.join(f'{dll} {len(found)}' for dll, found in sorted(imports.items()))
        print(f'{path}: PE32 i386, GUI subsystem 4.0, OS version 4.0; imports '
              f'{sum(len(found) for found in imports.values())} functions, exactly those '
              f'listed ({counted}); {len(image.leaves())} resources, all in language 0x040D')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
