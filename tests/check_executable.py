#!/usr/bin/env python3
"""Checks brellow.exe as Windows will load it, read with pefile: 32-bit i386
PE32, GUI subsystem 4.0 on OS version 4.0, exactly the imported functions
listed in expected_imports.py (all of them there since Windows 95 OSR2 and
NT 4.0), and its resources, all under language 0x040D: icon group 101 with a
32x32 and a 16x16 image at 4 bits per pixel; menu 102 with its three
commands; the application manifest (UTF-8 code page, DPI awareness, asInvoker
in the asm.v2 namespace, the supported systems, no common controls v6); and
a version record carrying the project's version.

    check_executable.py --version 1.0 brellow.exe
    check_executable.py --self-test --version 1.0 brellow.exe

The self-test damages copies of the executable one field at a time and
expects the check to refuse every copy, so a check that cannot fail is caught.
"""
import os
import re
import struct
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import xml.parsers.expat

try:
    import pefile
except ImportError:
    pefile = None

from expected_imports import IMPORTS

IMPORTS_LIST = 'tests/expected_imports.py'
LANGUAGE = 0x040D
RT_ICON, RT_GROUP_ICON, RT_MENU, RT_VERSION, RT_MANIFEST = 3, 14, 4, 16, 24
ICON_GROUP_ID, MENU_ID = 101, 102
MANIFEST_ID, VERSION_ID = 1, 1

# The context menu: one pop-up of plain, enabled items, (text, command id).
MENU_CAPTION = 'wer'
MENU_ITEMS = [('Close (Alt+F4)', 40001), ('Close All', 40002), ('Give Horiz. Speed', 40003)]
MF_POPUP, MF_END = 0x0010, 0x0080

ASM_V1 = 'urn:schemas-microsoft-com:asm.v1'
ASM_V2 = 'urn:schemas-microsoft-com:asm.v2'
ASM_V3 = 'urn:schemas-microsoft-com:asm.v3'
COMPATIBILITY = 'urn:schemas-microsoft-com:compatibility.v1'
SETTINGS_2005 = 'http://schemas.microsoft.com/SMI/2005/WindowsSettings'
SETTINGS_2016 = 'http://schemas.microsoft.com/SMI/2016/WindowsSettings'
SETTINGS_2019 = 'http://schemas.microsoft.com/SMI/2019/WindowsSettings'
SUPPORTED_OS = {  # supportedOS Id -> the system it stands for
    '{e2011457-1546-43c5-a5fe-008deee3d3f0}': 'Vista',
    '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}': '7',
    '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}': '8',
    '{1f676c76-80e1-4239-95bb-83d0f6d0da78}': '8.1',
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}': '10 and 11',
}
# Per monitor v2 from 10 1703, system-aware where that is unknown; plain
# PerMonitor (v1) would leave the dialogs at the first monitor's scale.
DPI_AWARENESS = ['PerMonitorV2', 'System']

# The version record: its string table in the resources' language, Unicode.
VERSION_TABLE = '040D04B0'
VERSION_TRANSLATION = (0x040D, 1200)
PRODUCT_NAME = 'Brellow'
DESCRIPTION_LONGEST = 40  # Task Manager shows it in a column
VFT_APP = 1
FIXED_INFO_SIGNATURE = 0xFEEF04BD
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


def dotted(version):
    """'1.0' as the four numbers of a version resource, (1, 0, 0, 0)."""
    numbers = [int(part) for part in version.split('.')]
    return tuple(numbers + [0] * (4 - len(numbers)))


def check(path, version):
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
    faults += menu_faults(image)
    faults += manifest_faults(image, version)
    faults += version_faults(image, version)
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


def parse_menu(data):
    """The items of a menu template as dictionaries (flags, id, text, the file
    offsets of the three within data, children of a pop-up), or a string
    saying why it cannot be read."""
    if len(data) < 4 or struct.unpack_from('<HH', data) != (0, 0):
        return 'has no plain menu header'
    at = 4

    def items():
        nonlocal at
        found = []
        while True:
            if at + 2 > len(data):
                return 'runs past its end'
            item = {'flags': struct.unpack_from('<H', data, at)[0], 'flags_at': at, 'id': None}
            at += 2
            if not item['flags'] & MF_POPUP:
                if at + 2 > len(data):
                    return 'runs past its end'
                item['id'], item['id_at'] = struct.unpack_from('<H', data, at)[0], at
                at += 2
            end = at
            while end + 2 <= len(data) and data[end:end + 2] != b'\0\0':
                end += 2
            if end + 2 > len(data):
                return 'has an item text with no end'
            item['text'], item['text_at'] = data[at:end].decode('utf-16-le', 'replace'), at
            at = end + 2
            if item['flags'] & MF_POPUP:
                children = items()
                if isinstance(children, str):
                    return children
                item['children'] = children
            found.append(item)
            if item['flags'] & MF_END:
                return found

    return items()


def menu_items(image):
    """The parsed menu 102, or a string saying what is wrong with it."""
    menu = image.leaf(RT_MENU, MENU_ID)
    manifest = image.leaf(RT_MANIFEST, MANIFEST_ID)
    version_leaf = image.leaf(RT_VERSION, VERSION_ID)
    data = menu and image.bytes_at(menu.rva, menu.size)
    if not data:
        return f'has no menu {MENU_ID}'
    parsed = parse_menu(data)
    return f'menu {MENU_ID} {parsed}' if isinstance(parsed, str) else parsed


def menu_faults(image):
    """The menu is one pop-up holding the three commands in order, each a
    plain enabled item: no separators, check marks, greying or breaks."""
    parsed = menu_items(image)
    if isinstance(parsed, str):
        return [parsed]
    shown = [(item['text'], [(child['text'], child['id']) for child in item.get('children', [])])
             for item in parsed]
    expected = [(MENU_CAPTION, MENU_ITEMS)]
    if shown != expected:
        return [f'menu {MENU_ID} holds {shown}, not {expected}']
    faults = []
    popup = parsed[0]
    if popup['flags'] != MF_POPUP | MF_END:
        faults.append(f'menu {MENU_ID} pop-up has flags 0x{popup["flags"]:04X}, not 0x0090')
    for index, item in enumerate(popup['children']):
        plain = MF_END if index == len(popup['children']) - 1 else 0
        if item['flags'] != plain:
            faults.append(f'menu {MENU_ID} item "{item["text"]}" has flags 0x{item["flags"]:04X}, '
                          f'not 0x{plain:04X}: a plain enabled item')
    return faults


def manifest_text(image):
    leaf = image.leaf(RT_MANIFEST, MANIFEST_ID)
    data = leaf and image.bytes_at(leaf.rva, leaf.size)
    return leaf, data


def declared_twice(data):
    """Each namespace declared more than once in the manifest, anywhere in it:
    XP SP2 restarts on a tag whose namespace is declared twice."""
    counts = {}
    parser = xml.parsers.expat.ParserCreate()

    def start(_, attributes):
        for name, value in attributes.items():
            if name == 'xmlns' or name.startswith('xmlns:'):
                counts[value] = counts.get(value, 0) + 1

    parser.StartElementHandler = start
    parser.Parse(data, True)
    return sorted((uri, count) for uri, count in counts.items() if count > 1)


def manifest_faults(image, version):
    leaf, data = manifest_text(image)
    if not data:
        return [f'has no manifest (resource type {RT_MANIFEST}, id {MANIFEST_ID})']
    try:
        root = ElementTree.fromstring(data)
        twice = declared_twice(data)
    except (ElementTree.ParseError, xml.parsers.expat.ExpatError) as error:
        return [f'manifest is not well-formed XML: {error}']
    faults = [f'manifest declares namespace {uri} {count} times' for uri, count in twice]

    def q(namespace, *names):
        return '/'.join(f'{{{namespace}}}{name}' for name in names)

    if root.tag != f'{{{ASM_V1}}}assembly' or root.get('manifestVersion') != '1.0':
        faults.append(f'manifest root is {root.tag}, not an asm.v1 assembly of manifestVersion 1.0')
    identity = root.find(q(ASM_V1, 'assemblyIdentity'))
    wanted = '.'.join(map(str, dotted(version)))
    if identity is None or identity.get('version') != wanted:
        faults.append(f'manifest assemblyIdentity version is '
                      f'{identity.get("version") if identity is not None else None}, not {wanted}')

    # asInvoker, in the asm.v2 namespace and no other.
    for element in root.iter():
        if element.tag.endswith('}trustInfo') and element.tag != f'{{{ASM_V2}}}trustInfo':
            faults.append(f'manifest has a trustInfo in {element.tag[1:].split("}")[0]}: XP takes '
                          f'one in {ASM_V2} only')
    level = root.find(q(ASM_V2, 'trustInfo', 'security', 'requestedPrivileges',
                        'requestedExecutionLevel'))
    if level is None or level.get('level') != 'asInvoker' or level.get('uiAccess', 'false') != 'false':
        shown = None if level is None else dict(level.attrib)
        faults.append(f'manifest requestedExecutionLevel (asm.v2) is {shown}, not level asInvoker')

    listed = {element.get('Id', '').lower() for element in
              root.findall(q(COMPATIBILITY, 'compatibility', 'application', 'supportedOS'))}
    if listed != set(SUPPORTED_OS):
        missing = [SUPPORTED_OS[guid] for guid in SUPPORTED_OS if guid not in listed]
        faults.append(f'manifest supportedOS lists {sorted(listed)}; missing: {missing}, '
                      f'unknown: {sorted(listed - set(SUPPORTED_OS))}')

    settings = root.find(q(ASM_V3, 'application', 'windowsSettings'))

    def setting(namespace, name):
        element = settings.find(q(namespace, name)) if settings is not None else None
        return None if element is None else (element.text or '').strip()

    dpi_aware = setting(SETTINGS_2005, 'dpiAware')
    if dpi_aware != 'true':
        faults.append(f'manifest dpiAware (SMI/2005) is {dpi_aware!r}, not true')
    awareness = setting(SETTINGS_2016, 'dpiAwareness')
    values = [value.strip() for value in awareness.split(',')] if awareness is not None else None
    if values != DPI_AWARENESS:
        faults.append(f'manifest dpiAwareness (SMI/2016) is {awareness!r}, not '
                      f'{", ".join(DPI_AWARENESS)!r}; never plain PerMonitor (v1)')
    code_page = setting(SETTINGS_2019, 'activeCodePage')
    if code_page != 'UTF-8':
        faults.append(f'manifest activeCodePage (SMI/2019) is {code_page!r}, not UTF-8' if code_page
                      else 'manifest has no activeCodePage (SMI/2019) of UTF-8')

    # On XP, common controls v6 need a call that loads them before any dialog.
    for element in root.iter():
        if element.tag.endswith('}dependency'):
            names = [named.get('name') for named in element.iter()
                     if named.tag.endswith('}assemblyIdentity')]
            faults.append(f'manifest depends on {names}: no dependency, so no common controls v6')
    return faults


def version_strings(image):
    """(string table language, its strings, the translation) of the version
    record as pefile reads it."""
    tables, translations = [], []
    for info in getattr(image.pe, 'FileInfo', []) or []:
        for entry in info:
            if getattr(entry, 'Key', None) == b'StringFileInfo':
                tables += [(table.LangID.decode('ascii', 'replace').upper(),
                            {key.decode('utf-8', 'replace'): value.decode('utf-8', 'replace')
                             for key, value in table.entries.items()})
                           for table in entry.StringTable]
            if getattr(entry, 'Key', None) == b'VarFileInfo':
                translations += [var.entry.get(b'Translation') for var in entry.Var]
    return tables, translations


def version_faults(image, version):
    if image.leaf(RT_VERSION, VERSION_ID) is None:
        return [f'has no version record (resource type {RT_VERSION}, id {VERSION_ID})']
    faults = []
    fixed = getattr(image.pe, 'VS_FIXEDFILEINFO', None)
    numbers = dotted(version)
    wanted = (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
    if not fixed:
        faults.append('version record has no fixed part')
    else:
        for kind in ('File', 'Product'):
            found = (getattr(fixed[0], kind + 'VersionMS'), getattr(fixed[0], kind + 'VersionLS'))
            if found != wanted:
                faults.append(f'version record {kind}Version numbers are '
                              f'{found[0] >> 16}.{found[0] & 0xFFFF}.{found[1] >> 16}.'
                              f'{found[1] & 0xFFFF}, not {".".join(map(str, numbers))}')
        if fixed[0].FileType != VFT_APP:
            faults.append(f'version record FileType is {fixed[0].FileType}, not {VFT_APP} (an application)')
    tables, translations = version_strings(image)
    if [language for language, _ in tables] != [VERSION_TABLE]:
        faults.append(f'version record string tables are {[language for language, _ in tables]}, '
                      f'not [{VERSION_TABLE!r}]')
    strings = tables[0][1] if tables else {}
    for key, expected in (('ProductName', PRODUCT_NAME), ('FileVersion', version),
                          ('ProductVersion', version)):
        if strings.get(key) != expected:
            faults.append(f'version record {key} is {strings.get(key)!r}, not {expected!r}')
    description = strings.get('FileDescription', '')
    if not description.strip() or len(description) > DESCRIPTION_LONGEST:
        faults.append(f'version record FileDescription is {description!r}: it wants a short one')
    translation = '0x{:04x} 0x{:04x}'.format(*VERSION_TRANSLATION)
    if translations != [translation]:
        faults.append(f'version record Translation is {translations}, not [{translation!r}]')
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


def manifest_damage(image, old, new):
    """Patches that rewrite the manifest with old replaced by new, in the
    room it has: its comments go and spaces fill what is left over."""
    leaf, data = manifest_text(image)
    text = data.decode('utf-8') if data else ''
    if old not in text:
        return None
    changed = re.sub(r'<!--.*?-->', '', text.replace(old, new, 1), flags=re.S).encode('utf-8')
    if len(changed) > len(data):
        return None
    return [(image.offset(leaf.rva), changed + b' ' * (len(data) - len(changed)))]


def version_at(image, needle, after=0):
    """The file offset of needle (bytes) in the version record, plus after."""
    leaf = image.leaf(RT_VERSION, VERSION_ID)
    data = leaf and image.bytes_at(leaf.rva, leaf.size)
    at = data.find(needle) if data else -1
    return None if at < 0 else image.offset(leaf.rva) + at + after


def version_value(image, key, char_index, replacement):
    """Patches that put replacement in the string value of key at char_index;
    a value starts on the next 32-bit boundary after its key."""
    leaf = image.leaf(RT_VERSION, VERSION_ID)
    key_at = version_at(image, (key + '\0').encode('utf-16-le'))
    if leaf is None or key_at is None:
        return None
    start = image.offset(leaf.rva)
    value_at = start + ((key_at - start + 2 * (len(key) + 1) + 3) & ~3)
    return [(value_at + 2 * char_index, replacement.encode('utf-16-le'))]


def menu_item(image, text):
    """The file offset of menu 102 and its item (or pop-up) of that text."""
    parsed = menu_items(image)
    if isinstance(parsed, str):
        return None, None
    everything = [item for top in parsed for item in [top] + top.get('children', [])]
    item = next((item for item in everything if item['text'] == text), None)
    return image.offset(image.leaf(RT_MENU, MENU_ID).rva), item


def menu_damage(image, text, field, value):
    """A patch of one field ('flags' or 'id') of the menu item with that text."""
    base, item = menu_item(image, text)
    if item is None or item.get(field + '_at') is None:
        return None
    return [(base + item[field + '_at'], struct.pack('<H', value(item[field])))]


def menu_text_damage(image, text, char_index, replacement):
    base, item = menu_item(image, text)
    if item is None:
        return None
    return [(base + item['text_at'] + 2 * char_index, replacement.encode('utf-16-le'))]


def entry_damage(image, type_id, name, which, value):
    """A patch of a resource's type, name or language directory entry."""
    leaf = image.leaf(type_id, name)
    return leaf and [(getattr(leaf, which + '_entry_offset'), struct.pack('<I', value))]


def header_damage(image, header, field, value):
    return [(field_offset(image, header, field), value.to_bytes(2, 'little'))]


def dll_damage(image, dll, new_name):
    """A patch that gives an imported DLL another name of the same length."""
    entry = next((entry for name, entry in image.descriptors() if name == dll), None)
    return entry and [(image.offset(entry.struct.Name), new_name)]


def last_dll_dropped(image):
    """A patch that ends the import descriptors one DLL early."""
    _, last = image.descriptors()[-1]
    return [(last.struct.get_file_offset(), bytes(IMPORT_DESCRIPTOR_SIZE))]


def small_icon(image):
    return next((entry for entry in image.icon_entries() if entry[0] == 16), None)


def icon_listing_damage(image, at, patch):
    """A patch of the 16x16 image's entry in the icon group, at offset at in it."""
    entry = small_icon(image)
    return entry and [(entry[4] + at, patch)]


def icon_image_damage(image, at, patch):
    """A patch of the 16x16 image's own header, at offset at in it."""
    entry = small_icon(image)
    icon = entry and image.leaf(RT_ICON, entry[3])
    return icon and [(image.offset(icon.rva) + at, patch)]


def damages(version):
    """The self-test's table: (what is damaged, the damage, words the refusal
    must hold). A damage gives the patches (file offset, bytes) for the
    undamaged image, or None where it cannot find its place."""
    first, second, last = (text for text, _ in MENU_ITEMS)
    quad = '.'.join(map(str, dotted(version)))
    bumped = chr(ord(version[-1]) + 1)
    v2_trust = f'<trustInfo xmlns="{ASM_V2}">'
    signature = struct.pack('<I', FIXED_INFO_SIGNATURE)
    windows_10 = '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'
    common_controls = ('<dependency><dependentAssembly><assemblyIdentity type="win32" '
                       'name="Microsoft.Windows.Common-Controls" version="6.0.0.0" '
                       'processorArchitecture="x86" publicKeyToken="6595b64144ccf1df" '
                       'language="*"/></dependentAssembly></dependency><trustInfo')
    return [
        # The headers.
        ('no MZ signature', lambda image: [(0, b'XX')], 'pefile cannot read'),
        ('machine x86-64', lambda image: header_damage(image, 'FILE_HEADER', 'Machine', 0x8664),
         'Machine is 0x8664'),
        ('PE32+ optional header',
         lambda image: header_damage(image, 'OPTIONAL_HEADER', 'Magic', 0x020B), 'Magic is 0x020B'),
        ('console subsystem', lambda image: header_damage(image, 'OPTIONAL_HEADER', 'Subsystem', 3),
         'Subsystem is 3'),
        ('subsystem version 5.0',
         lambda image: header_damage(image, 'OPTIONAL_HEADER', 'MajorSubsystemVersion', 5),
         'MajorSubsystemVersion is 5'),
        ('subsystem version 4.10',
         lambda image: header_damage(image, 'OPTIONAL_HEADER', 'MinorSubsystemVersion', 10),
         'MinorSubsystemVersion is 10'),
        ('OS version 6.0',
         lambda image: header_damage(image, 'OPTIONAL_HEADER', 'MajorOperatingSystemVersion', 6),
         'MajorOperatingSystemVersion is 6'),
        ('OS version 4.1',
         lambda image: header_damage(image, 'OPTIONAL_HEADER', 'MinorOperatingSystemVersion', 1),
         'MinorOperatingSystemVersion is 1'),
        # The imports. Functions a newer runtime would bring: strnlen came with
        # Vista's msvcrt.dll, FlsGetValue with Windows Server 2003.
        ('an import from GDI33.DLL', lambda image: dll_damage(image, 'GDI32.DLL', b'GDI33.DLL'),
         'imports GDI33.DLL (StretchDIBits)'),
        ('strncmp imported as strnlen',
         lambda image: renamed(image.imports(), 'MSVCRT.DLL', 'strncmp', 'strnlen'),
         'imports strnlen from MSVCRT.DLL'),
        ('TlsGetValue imported as FlsGetValue',
         lambda image: renamed(image.imports(), 'KERNEL32.DLL', 'TlsGetValue', 'FlsGetValue'),
         'imports FlsGetValue from KERNEL32.DLL'),
        ('the last KERNEL32.DLL function no longer imported',
         lambda image: dropped(image.imports()['KERNEL32.DLL'][-1]),
         'from KERNEL32.DLL: take it out of'),
        ('the last DLL no longer imported', last_dll_dropped, 'no longer imports from'),
        ('the first USER32.DLL function imported by ordinal',
         lambda image: by_ordinal(image.imports()['USER32.DLL'][0], 7),
         'imports ordinal 7 from USER32.DLL'),
        # The resources' languages and names.
        ('icon group in language 0x0409',
         lambda image: entry_damage(image, RT_GROUP_ICON, ICON_GROUP_ID, 'language', 0x0409),
         'name 101 has language 0x0409'),
        ('menu in language 0x0409',
         lambda image: entry_damage(image, RT_MENU, MENU_ID, 'language', 0x0409),
         'name 102 has language 0x0409'),
        ('menu 103 in place of 102',
         lambda image: entry_damage(image, RT_MENU, MENU_ID, 'name', MENU_ID + 1), 'no menu 102'),
        ('manifest in language 0x0409',
         lambda image: entry_damage(image, RT_MANIFEST, MANIFEST_ID, 'language', 0x0409),
         f'name {MANIFEST_ID} has language 0x0409'),
        ('version record in language 0x0409',
         lambda image: entry_damage(image, RT_VERSION, VERSION_ID, 'language', 0x0409),
         f'type {RT_VERSION} name {VERSION_ID} has language 0x0409'),
        # The menu's commands: their texts, ids, order and flags.
        ('menu caption "wex"', lambda image: menu_text_damage(image, MENU_CAPTION, 2, 'x'),
         'menu 102 holds'),
        (f'"{last}" spelt "Spees"', lambda image: menu_text_damage(image, last, len(last) - 1, 's'),
         'menu 102 holds'),
        (f'"{second}" with id 40004',
         lambda image: menu_damage(image, second, 'id', lambda _: 40004),
         'menu 102 holds'),
        (f'"{first}" and "{second}" ids swapped',
         lambda image: (menu_damage(image, first, 'id', lambda _: MENU_ITEMS[1][1]) or []) +
         (menu_damage(image, second, 'id', lambda _: MENU_ITEMS[0][1]) or []), 'menu 102 holds'),
        (f'"{first}" greyed',
         lambda image: menu_damage(image, first, 'flags', lambda flags: flags | 0x0001),
         f'"{first}" has flags 0x0001'),
        (f'"{second}" checked',
         lambda image: menu_damage(image, second, 'flags', lambda flags: flags | 0x0008),
         f'"{second}" has flags 0x0008'),
        (f'"{last}" not the last item',
         lambda image: menu_damage(image, last, 'flags', lambda flags: flags & ~MF_END),
         'menu 102 runs past its end'),
        # The manifest: each point Windows reads from it, broken in turn.
        ('manifest as resource 2',
         lambda image: entry_damage(image, RT_MANIFEST, MANIFEST_ID, 'name', 2), 'has no manifest'),
        ('manifest cut short', lambda image: manifest_damage(image, '</assembly>', '</assembly'),
         'manifest is not well-formed'),
        ('activeCodePage Legacy', lambda image: manifest_damage(image, '>UTF-8<', '>Legacy<'),
         "activeCodePage (SMI/2019) is 'Legacy'"),
        ('activeCodePage in the SMI/2016 namespace',
         lambda image: manifest_damage(image, '2019/WindowsSettings">UTF-8',
                                       '2016/WindowsSettings">UTF-8'),
         'no activeCodePage'),
        ('dpiAware false',
         lambda image: manifest_damage(image, '>true</dpiAware>', '>false</dpiAware>'),
         "dpiAware (SMI/2005) is 'false'"),
        ('dpiAwareness plain PerMonitor',
         lambda image: manifest_damage(image, 'PerMonitorV2, System', 'PerMonitor, System'),
         "dpiAwareness (SMI/2016) is 'PerMonitor, System'"),
        ('dpiAwareness without the System fallback',
         lambda image: manifest_damage(image, 'PerMonitorV2, System', 'PerMonitorV2'),
         "dpiAwareness (SMI/2016) is 'PerMonitorV2'"),
        ('trustInfo with no namespace',
         lambda image: manifest_damage(image, v2_trust, '<trustInfo>'),
         f'trustInfo in {ASM_V1}'),
        ('trustInfo in asm.v3',
         lambda image: manifest_damage(image, v2_trust, v2_trust.replace('v2', 'v3')),
         f'trustInfo in {ASM_V3}'),
        ('asm.v2 declared twice',
         lambda image: manifest_damage(image, v2_trust,
                                       f'<trustInfo xmlns="{ASM_V2}" xmlns:v2="{ASM_V2}">'),
         f'declares namespace {ASM_V2} 2 times'),
        ('requireAdministrator',
         lambda image: manifest_damage(image, '"asInvoker"', '"requireAdministrator"'),
         'requestedExecutionLevel (asm.v2)'),
        ('no Windows 10 in supportedOS', lambda image: manifest_damage(image, windows_10, ''),
         "missing: ['10 and 11']"),
        ('a dependency on common controls v6',
         lambda image: manifest_damage(image, '<trustInfo', common_controls),
         "depends on ['Microsoft.Windows.Common-Controls']"),
        ('assembly version 9.9.9.9',
         lambda image: manifest_damage(image, f'version="{quad}"', 'version="9.9.9.9"'),
         'assemblyIdentity version is 9.9.9.9'),
        # The version record: its numbers, strings, language and translation.
        ('version record as type 17',
         lambda image: entry_damage(image, RT_VERSION, VERSION_ID, 'type', 17),
         'has no version record'),
        ('fixed file version 1.1',
         lambda image: [(version_at(image, signature, 8), struct.pack('<I', 0x10001))],
         'FileVersion numbers are 1.1.0.0'),
        ('fixed product version 2.0',
         lambda image: [(version_at(image, signature, 16), struct.pack('<I', 0x20000))],
         'ProductVersion numbers are 2.0.0.0'),
        ('ProductName "Brellox"', lambda image: version_value(image, 'ProductName', 6, 'x'),
         "ProductName is 'Brellox'"),
        ('FileVersion one more',
         lambda image: version_value(image, 'FileVersion', len(version) - 1, bumped),
         'FileVersion is'),
        ('ProductVersion one more',
         lambda image: version_value(image, 'ProductVersion', len(version) - 1, bumped),
         'ProductVersion is'),
        ('FileDescription empty', lambda image: version_value(image, 'FileDescription', 0, '\0'),
         'FileDescription is'),
        ('string table in language 0409',
         lambda image: [(version_at(image, VERSION_TABLE.encode('utf-16-le')),
                         '040904B0'.encode('utf-16-le'))],
         "string tables are ['040904B0']"),
        ('translation 0x0409',
         lambda image: [(version_at(image, struct.pack('<HH', *VERSION_TRANSLATION)),
                         struct.pack('<H', 0x0409))],
         'Translation is'),
        # The icon: the group's listing of its small image, and the image itself.
        ('16x16 image listed at 8 bits',
         lambda image: icon_listing_damage(image, 6, struct.pack('<H', 8)),
         'icon group 101 lists'),
        ('16x16 image listed as 24 wide', lambda image: icon_listing_damage(image, 0, bytes([24])),
         'icon group 101 lists'),
        ('16x16 image stored at 8 bits',
         lambda image: icon_image_damage(image, 14, struct.pack('<H', 8)),
         'at 8 bits, not'),
    ]


def self_test(path, version):
    faults = check(path, version)
    if faults:
        print('the executable itself fails the check:', *faults, sep='\n  ')
        return 1
    image = Image(path)
    table = damages(version)
    missed = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, damage, reason in table:
            patches = damage(image)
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
            faults = check(copy, version)
            named = [fault for fault in faults if reason in fault]
            print(f'self-test: {name}: ' +
                  (f'refused ({named[0]})' if named else f'NOT REFUSED FOR IT {faults}'))
            missed += not named
    print(f'self-test: {len(table) - missed} of {len(table)} damaged copies refused')
    return 1 if missed else 0


def main(argv):
    if pefile is None:
        print(f'{argv[0]}: needs the Python module pefile, which {sys.executable} cannot '
              f'import: install the Debian package python3-pefile (scripts/install-deps.sh does)')
        return 2
    args = argv[1:]
    testing = args[:1] == ['--self-test']
    args = args[1:] if testing else args
    if len(args) != 3 or args[0] != '--version' or not re.fullmatch(r'\d+(\.\d+){1,3}', args[1]) \
            or not os.path.isfile(args[2]):
        print(__doc__)
        return 2
    version, path = args[1], args[2]
    if testing:
        return self_test(path, version)
    faults = check(path, version)
    for fault in faults:
        print(f'{path}: {fault}')
    if not faults:
        image = Image(path)
        imports = image.imports()
        counted = ', '.join(f'{dll} {len(found)}' for dll, found in sorted(imports.items()))
        print(f'{path}: PE32 i386, GUI subsystem 4.0, OS version 4.0; imports '
              f'{sum(len(found) for found in imports.values())} functions, exactly those '
              f'listed ({counted}); {len(image.leaves())} resources, all in language 0x040D: '
              f'icons, the menu, the manifest, version {version}')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
