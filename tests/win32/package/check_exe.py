#!/usr/bin/python3
"""Reads the built Zarkel.exe as Windows reads it at load and checks what
Windows takes from the file itself: the application manifest, the version
record and the import table.

    check_exe.py --exe build/win32/bin/Zarkel.exe --version 1.0.1.42 \\
        --vista-list tests/win32/package/vista-and-later.txt [unittest arguments]

A small reader of the PE format of its own (headers, sections, the import
directory, the resource tree, the version record), so that the test needs
nothing but Python.
"""

import argparse
import fnmatch
import struct
import sys
import unittest
import xml.etree.ElementTree as ElementTree

OPTIONS = None

RT_VERSION = 16
RT_MANIFEST = 24
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1

# The system DLLs of Windows XP SP3 the program may import from.
XP_SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll",
    "mpr.dll", "msvcrt.dll", "ole32.dll", "oleacc.dll", "oleaut32.dll",
    "shell32.dll", "shlwapi.dll", "user32.dll", "uxtheme.dll", "version.dll",
    "winmm.dll",
}

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY_V1 = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WINDOWS_SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Windows Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


class PeFile:
    """The parts of a 32-bit PE file that the loader reads."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an MZ file")
        (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe_offset:pe_offset + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        coff = pe_offset + 4
        (self.machine, sections, _time, _symbols, _count, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, coff)
        optional = coff + 20
        (self.magic,) = struct.unpack_from("<H", data, optional)
        if self.magic != 0x10B:
            raise ValueError("not a PE32 (32-bit) image")
        (self.major_os, self.minor_os, _major_image, _minor_image,
         self.major_subsystem, self.minor_subsystem) = struct.unpack_from("<6H", data, optional + 40)
        (self.subsystem,) = struct.unpack_from("<H", data, optional + 68)
        (directory_count,) = struct.unpack_from("<I", data, optional + 92)
        self.directories = [
            struct.unpack_from("<II", data, optional + 96 + 8 * i) for i in range(directory_count)
        ]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            entry = table + 40 * i
            name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
            virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from(
                "<IIII", data, entry + 8)
            self.sections.append((name, virtual_address, max(virtual_size, raw_size), raw_offset,
                                  raw_size))

    def offset(self, rva):
        for _name, address, size, raw_offset, raw_size in self.sections:
            if address <= rva < address + size:
                if rva - address >= raw_size:
                    raise ValueError("address %#x lies in a section's uninitialised part" % rva)
                return raw_offset + rva - address
        raise ValueError("address %#x lies in no section" % rva)

    def c_string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """{dll name in lower case: [function name, or "#ordinal"]}."""
        rva, size = self.directories[1]
        found = {}
        if not size:
            return found
        descriptor = self.offset(rva)
        while True:
            original_thunk, _time, _chain, name_rva, first_thunk = struct.unpack_from(
                "<IIIII", self.data, descriptor)
            if not (original_thunk or name_rva or first_thunk):
                break
            dll = self.c_string(name_rva).lower()
            thunk = self.offset(original_thunk or first_thunk)
            names = found.setdefault(dll, [])
            while True:
                (entry,) = struct.unpack_from("<I", self.data, thunk)
                if entry == 0:
                    break
                if entry & 0x80000000:
                    names.append("#%d" % (entry & 0xFFFF))
                else:
                    names.append(self.c_string(entry + 2))
                thunk += 4
            descriptor += 20
        return found

    def resources(self):
        """{(type, name): [bytes of each language's data]}, ids as ints and
        names as strings."""
        rva, size = self.directories[2]
        found = {}
        if not size:
            return found
        base = self.offset(rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, base + directory + 12)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                if key & 0x80000000:
                    at = base + (key & 0x7FFFFFFF)
                    (length,) = struct.unpack_from("<H", self.data, at)
                    key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield key, target

        for kind, kind_target in entries(0):
            for name, name_target in entries(kind_target & 0x7FFFFFFF):
                for _language, data_target in entries(name_target & 0x7FFFFFFF):
                    data_rva, data_size = struct.unpack_from("<II", self.data, base + data_target)
                    start = self.offset(data_rva)
                    found.setdefault((kind, name), []).append(self.data[start:start + data_size])
        return found


def version_strings(record):
    """The fixed file version and the StringFileInfo values of a version
    record (VS_VERSIONINFO): ((major, minor, patch, build), {key: value})."""

    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", record, at)
        key_end = at + 6
        while record[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = record[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_bytes = value_length * 2 if kind == 1 else value_length
        children_at = (value_at + value_bytes + 3) & ~3
        return key, value_at, value_length, kind, children_at, at + length

    def children(start, end):
        at = start
        while at < end:
            child = node(at)
            yield child
            at = (child[5] + 3) & ~3

    key, value_at, value_length, _kind, children_at, end = node(0)
    if key != "VS_VERSION_INFO" or value_length < 52:
        raise ValueError("not a version record")
    signature, _struct_version, ms, ls = struct.unpack_from("<IIII", record, value_at)
    if signature != 0xFEEF04BD:
        raise ValueError("no fixed file information")
    version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    strings = {}
    for block in children(children_at, end):
        if block[0] != "StringFileInfo":
            continue
        for table in children(block[4], block[5]):
            for entry in children(table[4], table[5]):
                text_key, text_at, text_length = entry[0], entry[1], entry[2]
                text = record[text_at:text_at + 2 * text_length].decode("utf-16-le")
                strings[text_key] = text.rstrip("\0")
    return version, strings


def load_vista_list(path):
    """[(dll, function pattern)] from the committed list."""
    rules = []
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            line = line.split("#", 1)[0].strip()
            if line:
                dll, function = line.split()
                rules.append((dll.lower(), function))
    return rules


class TheProgramFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(OPTIONS.exe, "rb") as program:
            cls.pe = PeFile(program.read())
        cls.resources = cls.pe.resources()

    # ----- the application manifest -----

    def manifest(self):
        found = self.resources.get((RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID))
        self.assertIsNotNone(found, "no manifest resource (type 24, id 1)")
        self.assertEqual(len(found), 1, "one manifest, in one language")
        manifests = [key for key in self.resources if key[0] == RT_MANIFEST]
        self.assertEqual(manifests, [(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID)])
        return ElementTree.fromstring(found[0])

    def test_the_manifest_asks_to_run_as_the_invoker(self):
        root = self.manifest()
        self.assertEqual(root.tag, ASM_V1 + "assembly")
        levels = [element.get("level") for element in root.iter()
                  if element.tag.endswith("}requestedExecutionLevel")]
        self.assertEqual(levels, ["asInvoker"])
        self.assertEqual(
            root.find("%strustInfo/%ssecurity/%srequestedPrivileges/%srequestedExecutionLevel"
                      % (ASM_V3, ASM_V3, ASM_V3, ASM_V3)).get("uiAccess"), "false")

    def test_the_manifest_declares_system_dpi_awareness(self):
        root = self.manifest()
        settings = root.find("%sapplication/%swindowsSettings" % (ASM_V3, ASM_V3))
        self.assertIsNotNone(settings)
        aware = settings.find(WINDOWS_SETTINGS_2005 + "dpiAware")
        self.assertIsNotNone(aware)
        # "true" alone: aware of the system's DPI, not per monitor.
        self.assertEqual(aware.text.strip().lower(), "true")
        awareness = settings.find(WINDOWS_SETTINGS_2016 + "dpiAwareness")
        if awareness is not None:
            self.assertEqual(awareness.text.strip().lower(), "system")

    def test_the_manifest_names_every_windows_from_vista_to_11(self):
        root = self.manifest()
        ids = [element.get("Id").lower() for element in root.iter(COMPATIBILITY_V1 + "supportedOS")]
        self.assertCountEqual(ids, list(SUPPORTED_OS))

    def test_the_classic_common_controls_stay(self):
        # A dependency on Microsoft.Windows.Common-Controls 6.0 would give
        # the windows the themed look.
        for identity in self.manifest().iter(ASM_V1 + "assemblyIdentity"):
            self.assertNotIn("common-controls", (identity.get("name") or "").lower())
        self.assertIsNone(self.manifest().find(ASM_V1 + "dependency"))

    # ----- the version record -----

    def version_record(self):
        found = self.resources.get((RT_VERSION, 1))
        self.assertIsNotNone(found, "no version record")
        return version_strings(found[0])

    def test_the_version_record_names_the_developers_and_the_licence(self):
        version, strings = self.version_record()
        self.assertEqual(strings.get("CompanyName"), "the Zarkel developers")
        self.assertEqual(strings.get("LegalCopyright"),
                         "Copyright (c) the Zarkel developers. MIT License.")

    def test_the_version_record_keeps_the_program_name_and_version(self):
        version, strings = self.version_record()
        self.assertEqual(".".join(str(part) for part in version), OPTIONS.version)
        self.assertEqual(strings.get("FileVersion"), OPTIONS.version)
        self.assertEqual(strings.get("ProductName"), "Zarkel")
        self.assertEqual(strings.get("OriginalFilename"), "Zarkel.exe")

    # ----- what it needs to load on Windows XP -----

    def test_it_imports_only_from_the_system_dlls_of_windows_xp(self):
        imports = self.pe.imports()
        self.assertIn("kernel32.dll", imports)
        self.assertEqual(sorted(set(imports) - XP_SYSTEM_DLLS), [])

    def test_it_imports_nothing_that_came_after_windows_xp(self):
        rules = load_vista_list(OPTIONS.vista_list)
        self.assertIn(("kernel32.dll", "GetTickCount64"), rules)
        later = [
            "%s!%s" % (dll, function)
            for dll, functions in sorted(self.pe.imports().items())
            for function in functions
            for rule_dll, pattern in rules
            if rule_dll == dll and fnmatch.fnmatchcase(function, pattern)
        ]
        self.assertEqual(later, [])

    def test_its_header_lets_windows_xp_load_it(self):
        # Windows XP is 5.1: a program that asks for a later system or
        # subsystem version does not start there.
        self.assertEqual(self.pe.machine, 0x14C)
        self.assertEqual(self.pe.subsystem, 2)
        self.assertLessEqual((self.pe.major_os, self.pe.minor_os), (5, 1))
        self.assertLessEqual((self.pe.major_subsystem, self.pe.minor_subsystem), (5, 1))


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--vista-list", required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
