#!/usr/bin/env python3
"""Builds the real-text spelling corpus from the translations of Debian's LibreOffice language
packages (libreoffice-l10n-*, MPL-2.0): the translated strings (msgstr) of each language and,
for English, the original strings (msgid) of the same catalogues.

Every string loses its markup, format specifiers, accelerators and escapes; only strings of
three words or more are kept (running text rather than labels), each once. A catalogue goes to
the held-out part when the CRC-32 of its name is divisible by 4, to the tuning part otherwise,
so a rebuild puts the same catalogues on the same side. Each part is cut at a size limit,
keeping strings in an order fixed by their own CRC-32.

usage: make_corpus.py OUTPUT_FOLDER        (downloads the packages with apt-get download)
       make_corpus.py OUTPUT_FOLDER TREE   (TREE: the packages already unpacked with dpkg -x)
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

LANGUAGES = {'ta': 'ta-IN', 'hi': 'hi-IN', 'kn': 'kn-IN', 'te': 'te-IN', 'ml': 'ml-IN',
             'si': 'si-LK'}
SCRIPTS = {'ta-IN': (0x0B80, 0x0BFF), 'hi-IN': (0x0900, 0x097F), 'kn-IN': (0x0C80, 0x0CFF),
           'te-IN': (0x0C00, 0x0C7F), 'ml-IN': (0x0D00, 0x0D7F), 'si-LK': (0x0D80, 0x0DFF),
           'en-US': (0x41, 0x7A)}
TUNING_LIMIT = 150_000  # bytes of UTF-8 per part
HELDOUT_LIMIT = 60_000


def read_mo(path):
    """The (msgid, msgstr) pairs of a compiled catalogue; plural forms are split."""
    data = open(path, 'rb').read()
    magic = struct.unpack('<I', data[:4])[0]
    endian = '<' if magic == 0x950412de else '>'
    _, count, ids, strs = struct.unpack(endian + '4I', data[4:20])
    pairs = []
    for i in range(count):
        ilen, ioff = struct.unpack(endian + '2I', data[ids + 8 * i:ids + 8 * i + 8])
        slen, soff = struct.unpack(endian + '2I', data[strs + 8 * i:strs + 8 * i + 8])
        msgid = data[ioff:ioff + ilen].decode('utf-8', 'replace')
        msgstr = data[soff:soff + slen].decode('utf-8', 'replace')
        if not msgid:
            continue  # the header
        msgid = msgid.split('\x04')[-1]  # context
        for a, b in zip(msgid.split('\0'), msgstr.split('\0')):
            pairs.append((a, b))
    return pairs


def clean(text):
    text = re.sub(r'<[^>]*>', ' ', text)  # markup
    text = re.sub(r'\$\([A-Za-z0-9_]+\)|\$[A-Za-z0-9_]+\$|%[0-9]*\$?[-+ #0-9.]*[sdifuxXclp]|'
                  r'%[A-Z0-9_]+%?|\{[^}]*\}|#[0-9]', ' ', text)  # placeholders
    text = text.replace('\\n', ' ').replace('\\t', ' ').replace('\n', ' ').replace('\t', ' ')
    text = re.sub(r'[~&](?=\w)', '', text)  # accelerators
    text = re.sub(r'(?<=\w)_(?=\w)|^_|(?<=\s)_', '', text)
    text = re.sub(r'\s+', ' ', text).strip()
    return text


def in_script(text, locale):
    lo, hi = SCRIPTS[locale]
    letters = [c for c in text if c.isalpha()]
    return bool(letters) and sum(lo <= ord(c) <= hi for c in letters) * 2 > len(letters)


def write_part(path, strings, limit):
    strings = sorted(set(strings), key=lambda s: (zlib.crc32(s.encode()), s))
    size = 0
    with open(path, 'w', encoding='utf-8') as out:
        for s in strings:
            n = len(s.encode()) + 1
            if size + n > limit:
                break
            out.write(s + '\n')
            size += n


def main():
    folder = sys.argv[1]
    tree = sys.argv[2] if len(sys.argv) > 2 else None
    work = None
    if not tree:
        work = tempfile.mkdtemp()
        names = ['libreoffice-l10n-' + lang for lang in LANGUAGES]
        subprocess.run(['apt-get', 'download'] + names, cwd=work, check=True,
                       stdout=subprocess.DEVNULL)
        tree = os.path.join(work, 'x')
        for deb in os.listdir(work):
            if deb.endswith('.deb'):
                subprocess.run(['dpkg', '-x', os.path.join(work, deb), tree], check=True)
    resources = os.path.join(tree, 'usr/lib/libreoffice/program/resource')
    os.makedirs(folder, exist_ok=True)
    english = {'tuning': [], 'heldout': []}
    for lang, locale in sorted(LANGUAGES.items()):
        parts = {'tuning': [], 'heldout': []}
        catalogues = os.path.join(resources, lang, 'LC_MESSAGES')
        for name in sorted(os.listdir(catalogues)):
            side = 'heldout' if zlib.crc32(name.encode()) % 4 == 0 else 'tuning'
            for msgid, msgstr in read_mo(os.path.join(catalogues, name)):
                s = clean(msgstr)
                if len(s.split()) >= 3 and in_script(s, locale):
                    parts[side].append(s)
                e = clean(msgid)
                if len(e.split()) >= 3 and in_script(e, 'en-US'):
                    english[side].append(e)
        write_part(os.path.join(folder, locale + '.tuning.txt'), parts['tuning'], TUNING_LIMIT)
        write_part(os.path.join(folder, locale + '.heldout.txt'), parts['heldout'], HELDOUT_LIMIT)
    write_part(os.path.join(folder, 'en-US.tuning.txt'), english['tuning'], TUNING_LIMIT)
    write_part(os.path.join(folder, 'en-US.heldout.txt'), english['heldout'], HELDOUT_LIMIT)


if __name__ == '__main__':
    main()
