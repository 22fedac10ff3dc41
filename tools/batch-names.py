#!/usr/bin/env python3
"""Lists the names a batch unit would share between its files.

    tools/batch-names.py [--alone <tree built file by file>] <build tree>...

A batch (korvane_unity_batches in cmake/BuildSpeed.cmake) compiles several
source files as one unit, so everything a file declares at namespace scope
is seen by the files after it. Two files that declare the same name there
(helpers in anonymous namespaces, static functions, file-local types and
constants) either fail to compile together or, worse, quietly join one
overload set, where a call may pick the other file's function. This prints,
for every batch of the trees, each name declared at namespace scope by more
than one of its files in namespaces that meet; and, as notes, each name a
file brings in by a using-declaration or alias that a later file of the
batch mentions. With --alone, a tree of the same sources configured with
KORVANE_LIBRARY_UNITY_BATCH=0 and built, it also prints each macro of the
headers an earlier file includes that a file names (Qt's emit and slots, the
X11 macros), and each name a file declares or calls unqualified that an
earlier file or those headers declare and its own headers do not, and each
name an earlier file declares that a header the file includes first declares
too. It exits with 1 when it printed anything but notes. Needs Universal
Ctags.
"""

import argparse
import json
import pathlib
import re
import subprocess
import sys

DECLARING_KINDS = {"function", "prototype", "variable", "externvar", "class", "struct", "union", "enum",
                   "typedef"}
USING = re.compile(r"^\s*using\s+(?!namespace\b)([A-Za-z_][\w:]*::)?([A-Za-z_]\w*)\s*(=|;)")
ALIAS = re.compile(r"^\s*namespace\s+([A-Za-z_]\w*)\s*=")
NAMESPACE_OPEN = re.compile(r"^\s*(inline\s+)?namespace(\s+[\w:]+)?\s*\{")


def namespace_scope_names(path):
    """The names the file declares at namespace scope, each with its scope."""
    out = subprocess.run(["ctags", "--output-format=json", "--fields=+zKSsnEeF", "--language-force=c++",
                          "--kinds-c++=+pxA", "-f", "-", str(path)],
                         capture_output=True, text=True, check=True).stdout
    tags = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    enums = {}
    for tag in tags:
        if tag.get("kind") == "enum":
            full = (tag["scope"] + "::" if "scope" in tag else "") + tag["name"]
            enums[full] = tag
    names = {}
    for tag in tags:
        kind = tag.get("kind")
        scope_kind = tag.get("scopeKind")
        name = tag["name"]
        # Unnamed scopes, and macro calls that read like declarations (a
        # test case, a compile-time check).
        if name.startswith("__anon") or re.fullmatch(r"[A-Z_0-9]+", name) or \
                tag.get("pattern", "").startswith("/^static_assert"):
            continue
        if kind in DECLARING_KINDS and scope_kind in (None, "namespace"):
            names.setdefault(name, tag.get("scope", ""))
        elif kind == "enumerator" and scope_kind == "enum":
            # An unscoped enumeration's values belong to the enclosing scope.
            enum = enums.get(tag.get("scope", ""))
            if enum and enum.get("scopeKind") in (None, "namespace") and \
                    not re.search(r"\benum\s+(class|struct)\b", enum.get("pattern", "")):
                names.setdefault(name, enum.get("scope", ""))
    return names


def introduced_names(path):
    """The names the file's using-declarations and aliases bring in at
    namespace scope (outside any function or class body), each with its
    declaration."""
    names = set()
    depth = []  # True for a namespace's brace
    for line in path.read_text(errors="replace").splitlines():
        stripped = line.split("//", 1)[0]
        at_namespace_scope = all(depth)
        if at_namespace_scope:
            match = USING.match(stripped) or ALIAS.match(stripped)
            if match:
                name = match.group(2) if match.re is USING else match.group(1)
                names.add((name, " ".join(stripped.split())))
        opens_namespace = bool(NAMESPACE_OPEN.match(stripped))
        for ch in stripped:
            if ch == "{":
                depth.append(opens_namespace)
                opens_namespace = False
            elif ch == "}" and depth:
                depth.pop()
    return names


def related(where):
    """Whether two of the declarations can meet: in one namespace, or one in
    a namespace that encloses the other's, where it hides or joins it."""
    scopes = [[part for part in scope.split("::") if part and not part.startswith("__anon")]
              for _, scope in where]
    for i, a in enumerate(scopes):
        for b in scopes[i + 1:]:
            if a[:len(b)] == b or b[:len(a)] == a:
                return True
    return False


def batch_files(unit):
    files = []
    for line in unit.read_text().splitlines():
        match = re.match(r'#include "(.*)"', line)
        if match:
            files.append((unit.parent / match.group(1)).resolve())
    return files


def dependencies(tree, source_root):
    """The headers each source file of a tree built file by file includes,
    from the build's dependency log, with the tree's source root replaced
    by source_root."""
    tree = pathlib.Path(tree)
    match = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", (tree / "CMakeCache.txt").read_text(), re.M)
    root = match.group(1)
    log = subprocess.run(["ninja", "-C", str(tree), "-t", "deps"], capture_output=True, text=True,
                         check=True).stdout
    found = {}
    words = []

    def add():
        if words:
            found[words[0]] = set(words[1:])

    for line in log.splitlines():
        if line.startswith("    "):
            word = line.strip()
            if word.startswith(root + "/"):
                word = str(source_root) + word[len(root):]
            words.append(pathlib.Path(word).resolve())
        elif line:
            add()
            words = []
    add()
    return found


def header_names(path):
    """The macros, and the names declared at namespace scope, of a header."""
    out = subprocess.run(["ctags", "--output-format=json", "--fields=+zKS", "--language-force=c++",
                          "--kinds-c++=+p", "-f", "-", str(path)], capture_output=True, text=True).stdout
    macros, names = set(), set()
    for line in out.splitlines():
        if not line.startswith("{"):
            continue
        tag = json.loads(line)
        if tag.get("kind") == "macro":
            macros.add(tag["name"])
        elif tag.get("kind") in DECLARING_KINDS and tag.get("scopeKind") in (None, "namespace"):
            names.add(tag["name"])
    return macros, names


KEYWORDS = {"for", "if", "while", "do", "switch", "return", "new", "delete", "const", "volatile", "inline",
            "static", "extern", "template", "typename", "class", "struct", "union", "enum", "auto", "int", "char",
            "bool", "void", "float", "double", "long", "short", "signed", "unsigned", "sizeof", "decltype"}
UNQUALIFIED_CALL = re.compile(r"(?<![\w.:>])([A-Za-z_]\w*)\s*\(")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--alone", metavar="TREE", help="a tree of the same sources built file by file "
                        "(KORVANE_LIBRARY_UNITY_BATCH=0): also lists what a file sees of the headers the "
                        "earlier files of its batch include")
    parser.add_argument("trees", nargs="+")
    args = parser.parse_args(argv)
    source_root = pathlib.Path(__file__).resolve().parent.parent
    alone = dependencies(args.alone, source_root) if args.alone else {}
    headers = {}
    found = 0
    cache = {}
    seen = set()
    for tree in args.trees:
        for unit in sorted(pathlib.Path(tree).glob("**/*_batches/batch_*.cpp")):
            files = batch_files(unit)
            key = tuple(files)
            if key in seen:
                continue
            seen.add(key)
            declared = {}
            for path in files:
                if path not in cache:
                    text = path.read_text(errors="replace")
                    cache[path] = (namespace_scope_names(path), introduced_names(path),
                                   set(re.findall(r"\b[A-Za-z_]\w*\b", text)), set(UNQUALIFIED_CALL.findall(text)))
                names, introduced, tokens, calls = cache[path]
                for name, scope in names.items():
                    declared.setdefault(name, []).append((path, scope))
            for name, where in sorted(declared.items()):
                if len(where) > 1 and related(where):
                    found += 1
                    print(f"{unit}: {name} declared in " + ", ".join(f"{p} ({s or '::'})" for p, s in where))
            for i, path in enumerate(files):
                for name, declaration in sorted(cache[path][1]):
                    # A later file that brings in the same name the same way
                    # sees nothing new.
                    later = [p for p in files[i + 1:]
                             if name in cache[p][2] and (name, declaration) not in cache[p][1]]
                    if later:
                        print(f"{unit}: note: {name} brought in by {path}, named in " + ", ".join(map(str, later)))
            if not alone:
                continue
            # What each file sees that it would not alone: the headers the
            # earlier files include and it does not, and the earlier files.
            before = set()
            earlier = set()
            for path in files:
                own = alone.get(path)
                if own is None:
                    print(f"{unit}: note: {path} not in the file-by-file tree")
                    continue
                names, _, tokens, calls = cache[path]
                macros, declared_there = set(), set(earlier)
                for header in sorted(before - own - set(files)):
                    if header not in headers:
                        headers[header] = header_names(header)
                    macros |= headers[header][0]
                    declared_there |= headers[header][1]
                # What the file's own headers declare it sees alone too: an
                # earlier file's definition of such a name is most likely
                # the one the file means.
                for header in own:
                    if header not in headers:
                        headers[header] = header_names(header)
                    macros -= headers[header][0]
                    declared_there -= headers[header][1]
                macros -= KEYWORDS
                for name in sorted(tokens & macros):
                    found += 1
                    print(f"{unit}: {path} names {name}, a macro of a header an earlier file includes")
                for name in sorted((set(names) | calls) & declared_there):
                    found += 1
                    print(f"{unit}: {path} declares or calls {name}, which an earlier file or its headers declare")
                # The headers the file brings in first: an earlier file's
                # helper of the same name meets their declarations and
                # their inline code.
                for header in sorted(own - before - set(files)):
                    if header not in headers:
                        headers[header] = header_names(header)
                    for name in sorted(headers[header][1] & earlier):
                        found += 1
                        print(f"{unit}: {header}, which {path} includes first, declares {name}, "
                              "which an earlier file declares")
                before |= own
                earlier |= set(names)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
