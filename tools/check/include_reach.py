#!/usr/bin/env python3
"""tools/check/include_reach.py [source...]

The sources compile in batches (QX_UNITY_LIBS, QX_UNITY_TESTS), where a
source that uses a name of a header it does not include, not even through
other headers, still compiles when a batch-mate included that header; alone
it does not. This check finds such sources in seconds, from the text alone:
for every name that exactly one header of the checkout declares (a class,
struct, enum, type alias, macro or a function of the system interface),
each source that uses the name must reach that header through its own
#include lines. It prints each source with the names and the header it
misses, and fails when there is any. Without sources named it takes every
source of the checkout (paths from the top of the checkout).
tools/check/compile_alone.sh compiles each source alone and so finds
whatever this text-only check cannot (a name two headers declare, one a
batch-mate's source defines); it takes about an hour on 2 cores.
"""
import bisect
import os
import re
import sys

USAGE = __doc__.strip() + "\n"


def refuse(why):
    sys.stderr.write("include_reach.py: %s\n%s" % (why, USAGE))
    sys.exit(2)


def code_of(text):
    """The text without comments, strings and character literals."""
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', text)
    text = re.sub(r'//[^\n]*|/\*(?:.|\n)*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                  lambda m: '""' if m.group(0)[0] == '"' else ("''" if m.group(0)[0] == "'" else " "), text)
    return text


DECLARATIONS = [
    re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+'
               r'(?:QX_\w+\s+|\[\[[^\]]*\]\]\s*)*(\w+)\s*(?:final\s*)?[:{]', re.M),
    re.compile(r'^\s*#\s*define\s+(\w+)', re.M),
    re.compile(r'^\s*typedef\b[^;]*?\b(\w+)\s*(?:\[[^\]]*\]\s*)?;', re.M),
    re.compile(r'^\s*typedef\b[^;]*?\(\s*(?:\w+\s+)?\*\s*(\w+)\s*\)', re.M),
    re.compile(r'^\s*using\s+(\w+)\s*=', re.M),
    # a function of the platform's system interface: "DWORD WINAPI GetFileAttributesW("
    re.compile(r'^[A-Za-z_][\w\s\*&"]*\b(?:WINAPI|AFXAPI|APIENTRY|CALLBACK)\s+([A-Za-z_]\w*)\s*\(', re.M),
]
# What makes a name known without defining it, or defines it where the
# patterns above do not look: a forward declaration, a typedef of a struct
# body, an enumerator or constant. They count as declarations of a header
# (a name two headers know is left out), never as the one that defines it.
MENTIONS = [
    re.compile(r'^\s*(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:QX_\w+\s+)*(\w+)\s*;', re.M),
    re.compile(r'^\s*\}\s*(\w+)\s*[,;]', re.M),
    re.compile(r'\b([A-Z][A-Z0-9_]{2,})\s*=[^=]'),
    re.compile(r'\b(?:constexpr|const)\b[^;(=\n]*?\b(\w+)\s*(?:\[[^\]\n]*\]\s*)?(?:=|\{)'),
    re.compile(r'^\s*[A-Z][A-Z0-9_]*\(\s*(\w+)', re.M),
]
DEFINED = re.compile(r'^[ \t]*(?:[\w:<>,\*&"]+[ \t\*&]+)+(?:\w+::)*(\w+)[ \t]*\(', re.M)
VARIABLE = re.compile(r'[\w>\*&]\s+(\w+)\s*(?:\[[^\]]*\]\s*)?[;=\[{,)]')
MACRO_ARGUMENTS = re.compile(r'\b[A-Z][A-Z0-9_]{2,}\([^()]*\)')
KEYWORDS = set('''if for while switch return sizeof alignof decltype static_assert operator new delete
    case default else do goto throw catch try co_return co_await namespace template typename'''.split())


def global_lines(code):
    """For each line, whether it begins at global scope: outside every brace
    but those of extern "C" blocks."""
    flags, stack, last = [True], [], 0
    for m in re.finditer(r'[{};\n]', code):
        ch = m.group(0)
        if ch == "\n":
            flags.append(all(stack))
            continue
        if ch == "{":
            stack.append(bool(re.search(r'extern\s*""\s*$', code[last:m.start()])))
        elif ch == "}" and stack:
            stack.pop()
        last = m.end()
    return flags


def declared(code, everywhere=False):
    """The names declared at global scope (everywhere: at any scope)."""
    names = set()
    if everywhere:
        for rx in MENTIONS + [DEFINED]:
            names.update(m.group(1) for m in rx.finditer(code))
    flags = None if everywhere else global_lines(code)
    ends = [m.start() for m in re.finditer("\n", code)] if flags is not None else []
    for rx in DECLARATIONS:
        for m in rx.finditer(code):
            name = m.group(1)
            if name in KEYWORDS:
                continue
            if flags is not None and not flags[bisect.bisect_right(ends, m.start(1))]:
                continue
            names.add(name)
    return names


def main(argv):
    wanted = []
    for arg in argv:
        if arg in ("-h", "--help"):
            sys.stdout.write(USAGE)
            return 0
        if arg.startswith("-"):
            refuse("unknown option " + arg)
        wanted.append(arg)
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    os.chdir(root)
    headers, sources = [], []
    for folder, dirs, files in os.walk("."):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not (folder == "." and d.startswith("build")))
        for f in files:
            path = os.path.normpath(os.path.join(folder, f))
            if f.endswith(".h") or f.endswith(".inc"):
                headers.append(path)
            elif f.endswith(".cpp"):
                sources.append(path)
    for w in wanted:
        if os.path.normpath(w) not in sources:
            refuse("no source " + w)
    texts = {}

    def code(path):
        if path not in texts:
            with open(path, encoding="utf-8", errors="replace") as f:
                texts[path] = code_of(f.read())
        return texts[path]

    by_suffix = {}
    for h in headers:
        parts = h.split(os.sep)
        for i in range(len(parts)):
            by_suffix.setdefault("/".join(parts[i:]), []).append(h)
    include_rx = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
    includes = {}

    def included(path):
        """The headers of the checkout that path's #include lines name: the
        one beside it, else every header whose path ends so."""
        if path not in includes:
            found = []
            with open(path, encoding="utf-8", errors="replace") as f:
                raw = f.read()
            for name in include_rx.findall(raw):
                beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
                if os.path.isfile(beside):
                    found.append(beside)
                else:
                    # Through an include folder: "../vdsl/x.h" from a folder below it.
                    found.extend(by_suffix.get(re.sub(r'^(?:\.\./)+', "", os.path.normpath(name)), []))
            includes[path] = found
        return includes[path]

    def closure(path):
        seen, todo = set(), [path]
        while todo:
            for h in included(todo.pop()):
                if h not in seen:
                    seen.add(h)
                    todo.append(h)
        return seen

    # A name one header declares at global scope and no other header
    # declares at all.
    owners, global_owner = {}, {}
    for h in headers:
        for name in declared(code(h), everywhere=True):
            owners.setdefault(name, set()).add(h)
        for name in declared(code(h)):
            global_owner[name] = h
    unique = {n: global_owner[n] for n, hs in owners.items()
              if len(hs) == 1 and n in global_owner and len(n) > 3}
    token_rx = re.compile(r'(?<![\w.>])(?:(?<=[^\w:]::)|(?<!::))\b([A-Za-z_]\w*)\b')
    missing = []
    for s in (wanted and [os.path.normpath(w) for w in wanted]) or sources:
        c = code(s)
        # Its own names: what it declares, the functions it defines, and
        # names it only hands to a macro (HCFG_DECLARE_RUBRIC_CREATOR(CPage)).
        own = declared(c, everywhere=True) | set(DEFINED.findall(c)) | set(VARIABLE.findall(c))
        c = MACRO_ARGUMENTS.sub(" ", c)
        reach = closure(s)
        lacking = {}
        for name in set(token_rx.findall(c)):
            header = unique.get(name)
            if not header or header in reach or name in own:
                continue
            lacking.setdefault(header, []).append(name)
        for header, names in sorted(lacking.items()):
            missing.append("%s: uses %s of %s, which it does not include" % (s, ", ".join(sorted(names)), header))
    for line in missing:
        print(line)
    if missing:
        print("%d sources miss an include" % len({m.split(":")[0] for m in missing}))
        return 1
    print("every source includes the headers of the names it uses")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
