#!/usr/bin/env python3
"""Finds what the files of a batch would see of each other:
tools/check-batches.py <batch unit>...
tools/check-batches.py --files <source file>...
tools/check-batches.py --self-test

A batch (cmake/BuildSpeed.cmake) is a generated unit that includes a few
source files of a test program or a library in turn, so whatever one file
declares outside classes and functions is in scope for the files after it,
which each saw only their own when compiled alone. Where they meet, a batch
may compile something else than the files meant. Reported are:

  - a name that two files of a batch declare in the same namespace (the
    anonymous namespace counts as the one around it): a second function of
    the name silently becomes an overload of the first, a second type or
    variable would not compile;
  - a function a file defines or names with a using declaration in the
    global namespace (or an anonymous one there) that a later file of its
    batch calls without declaring the name itself: the call now also finds
    that function, which may win over the one the file meant. Left out are
    a call from code in a named namespace that declares the name, in the
    file or in a project header it includes, since the lookup stops at that
    namespace (an argument of a global class would still bring the global
    function in, which the check cannot see), and a function of external
    linkage that such a header declares with the same parameter types: the
    file calls that one anyway;
  - a "using namespace" that a later file of the batch does not state
    itself, and whose namespace the later file's code does not stand in:
    that file's names now look into it too (a directive in a file's own
    named namespace reaches only code in that namespace);
  - a macro a file leaves defined that a later file of its batch uses or
    defines.

Operators and gtest's PrintTo are overloaded by type by design and are left
out; a using declaration or alias that two files spell alike names the same
thing in both, and so do two forward declarations; the standard library's
literal suffixes cannot change what a file means. The check reads the
sources' tokens (and, for a call it would report, the project headers the
calling file includes), not the compiler's view of them: it needs no build
and takes a fraction of a second per program or library.

Each finding is one line, naming the later file; the exit status is 1 if
there is any. With --files, the arguments are the source files of one
batch, in order; --self-test runs the check on a table of small cases.
"""
import os
import re
import sys

KEYWORDS = set("""
alignas alignof asm auto bool break case catch char char8_t char16_t char32_t class concept const consteval
constexpr constinit const_cast continue co_await co_return co_yield decltype default delete do double
dynamic_cast else enum explicit export extern false float for friend goto if inline int long mutable
namespace new noexcept nullptr operator private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local throw true try
typedef typeid typename union unsigned using virtual void volatile wchar_t while final override
""".split())
TYPE_KEYWORDS = set("auto bool char char8_t char16_t char32_t double float int long short signed unsigned "
                    "void wchar_t const".split())
CLASS_KEYS = {"struct", "class", "union", "enum"}
# The standard library's literal suffixes ("10ms"): a file that does not
# bring them in cannot use them, and no file may define them.
LITERALS = re.compile(r"(::)?std::(\w+_)?literals(::\w+_literals)?")
# Names that are overloaded by type on purpose: an overload per type is what
# they are for.
OVERLOADED_BY_DESIGN = {"PrintTo"}

# One token, after the blanks before it. A preprocessor line (a "#" stands
# nowhere else outside strings) is one token with its continuations; a raw
# string ends at its own delimiter.
TOKEN = re.compile(r"""[ \t\r\f\v]*(?:
    (?P<newline>\n)
  | (?P<comment>//[^\n]*|/\*.*?(?:\*/|\Z))
  | (?P<directive>\#(?:[^\n\\]|\\.)*)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\ \n]{0,16})\(.*?(?:\)(?P=delim)"|\Z))
  | (?P<string>"(?:[^"\\\n]|\\.)*")
  | (?P<number>\.?\d(?:[eEpP][+-]|[\w.'])*)
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<punct>::|\S))
""", re.S | re.X)
NAME = re.compile(r"[A-Za-z_]").match
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


class Token:
    __slots__ = ("text", "line")

    def __init__(self, text, line):
        self.text = text
        self.line = line


class Source:
    """One source file: its tokens outside the preprocessor lines, the names
    it uses, the headers it includes and the macros it leaves defined."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        self.tokens = []
        self.macros = {}  # name -> line, of the macros still defined at its end
        self.includes = []  # the names of its quoted includes
        self.included = None  # what its headers declare, once asked (included_names)
        self.identifiers = set()
        self.calls = {}      # name -> the namespaces of the code that calls (or instantiates) it unqualified
        self.locals = set()  # names it declares in functions and classes: variables, lambdas, members
        self._lex(text)

    def _directive(self, text, line):
        text = re.sub(r"/\*.*?\*/|//.*", " ", text.replace("\\\n", " "))
        m = re.match(r"#\s*(define|undef)\s+([A-Za-z_]\w*)", text)
        if m and m.group(1) == "define":
            self.macros[m.group(2)] = line
        elif m:
            self.macros.pop(m.group(2), None)
        else:
            m = INCLUDE.match(text)
            if m:
                self.includes.append(m.group(1))

    def _lex(self, text):
        line = 1
        tokens = self.tokens
        for m in TOKEN.finditer(text):
            kind = m.lastgroup
            if kind == "delim":
                kind = "raw"
            if kind == "newline":
                line += 1
                continue
            if kind == "ident":
                chunk = m.group(kind)
                tokens.append(Token(chunk, line))
                self.identifiers.add(chunk)
            elif kind == "punct":
                tokens.append(Token(m.group(kind), line))
            elif kind == "number":
                tokens.append(Token("0", line))
            elif kind in ("string", "char"):
                tokens.append(Token('""', line))
            else:
                chunk = m.group(kind)
                if kind == "raw":
                    tokens.append(Token('""', line))
                elif kind == "directive":
                    self._directive(chunk, line)
                line += chunk.count("\n")
        words = [t.text for t in tokens]
        # The named namespaces around each brace still open ("" for another brace).
        opened, namespace, scope = [], None, ""
        for at, word in enumerate(words):
            if word == "{":
                opened.append("::".join(namespace or []))
                scope = "::".join(part for part in opened if part)
                namespace = None
            elif word == "}":
                if opened:
                    opened.pop()
                scope = "::".join(part for part in opened if part)
            elif word in (";", "="):
                namespace = None
            first = word[0]
            if not (first.isalpha() or first == "_") or word in KEYWORDS:
                if word == "namespace" and (not at or words[at - 1] != "using"):
                    namespace = []
                continue
            before = words[at - 1] if at else ""
            after = words[at + 1] if at + 1 < len(words) else ""
            if namespace is not None:
                if before in ("namespace", "::"):
                    namespace.append(word)
                continue
            if before not in ("::", ".", ">") and (after == "(" or (after == "<" and words[at + 2:at + 3] != ["<"]
                                                                   and words[at + 2:at + 3] != ["="])):
                self.calls.setdefault(word, set()).add(scope)
            # A variable or lambda of its own in a function: "auto pick = ...", "Foo row(3)", "int row;",
            # "for (bool multiRow : ...)". Inside that function the name hides the batch's others.
            typed = (NAME(before) and (before not in KEYWORDS or before in TYPE_KEYWORDS)) \
                or before in (">", "&", "*")
            if typed and (after in ("=", ";", "{", ":", ",", ")") or (after == "(" and before not in ("&", "*"))):
                self.locals.add(word)


class Declaration:
    __slots__ = ("scope", "name", "kind", "target", "line", "parameters", "internal")

    def __init__(self, scope, name, kind, target, line, parameters=None, internal=False):
        self.scope = scope    # the named namespaces around it, "" for the global one
        self.name = name
        self.kind = kind      # "function", "definition", "forward", "using", "directive"
        self.target = target  # what a using declaration, alias or directive names
        self.line = line
        self.parameters = parameters  # a function's parameter types, spelled without names and defaults
        self.internal = internal      # static, or in an anonymous namespace: the file's own


def parameter_types(words):
    """The types of a parameter list (the words between its brackets), each
    without its name and default: "const Image& image, int n = 2" and
    "const Image&, int" both give ("const Image &", "int")."""
    types, parameter, depth = [], [], 0
    for at, word in enumerate(words + [","]):
        opens = word in ("(", "[", "{") or (word == "<" and at > 0 and bool(NAME(words[at - 1])))
        depth += opens
        depth -= word in (")", "]", "}", ">") and depth > 0
        if word == "," and depth == 0:
            if "=" in parameter:
                parameter = parameter[:parameter.index("=")]
            if len(parameter) > 1 and NAME(parameter[-1]) and parameter[-1] not in KEYWORDS \
                    and parameter[-2] != "::":
                parameter = parameter[:-1]
            types.append(" ".join(parameter))
            parameter = []
        else:
            parameter.append(word)
    return () if types in ([""], ["void"]) else tuple(types)


def matching(tokens, i, open_, close):
    """The index after the bracket that closes tokens[i]."""
    depth = 0
    while i < len(tokens):
        if tokens[i].text == open_:
            depth += 1
        elif tokens[i].text == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def past_angles(words, i):
    """The index after the ">" that closes the "<" at words[i]."""
    depth = 0
    while i < len(words):
        depth += words[i] == "<"
        depth -= words[i] == ">"
        i += 1
        if depth == 0:
            break
    return i


def declarations(source):
    """The declarations of a file outside classes and functions. The
    namespaces its statements stand in go to source.scopes."""
    found = []
    source.scopes = set()
    tokens = source.tokens

    def scope_of(path):
        return "::".join(part for part in path if part)

    def statement(parts, path):
        """Names of one statement at namespace scope (its braces stand as
        one "{}" token)."""
        words = [t.text for t in parts]
        source.scopes.add(scope_of(path))
        i = 0
        while i < len(words) and words[i] == "template":
            if i + 1 < len(words) and words[i + 1] == "<":
                i = past_angles(words, i + 1)
            else:
                i += 1
        words, parts = words[i:], parts[i:]
        while words[:2] == ["[", "["]:
            end = words.index("]") + 2 if "]" in words else len(words)
            words, parts = words[end:], parts[end:]
        if not words:
            return
        line = parts[0].line
        scope = scope_of(path)
        if words[0] == "using":
            if len(words) > 1 and words[1] == "namespace":
                found.append(Declaration(scope, None, "directive", "".join(words[2:]), line))
            elif "=" in words:
                found.append(Declaration(scope, words[1], "using", "".join(words[words.index("=") + 1:]), line))
            else:
                names = [w for w in words if NAME(w) and w not in KEYWORDS]
                if names:
                    found.append(Declaration(scope, names[-1], "using", "".join(words[1:]), line))
            return
        if words[0] == "namespace" and "=" in words:
            found.append(Declaration(scope, words[1], "using", "".join(words[3:]), line))
            return
        if words[0] in ("static_assert", "extern") and len(words) > 1 and words[1] in ("(", "template"):
            return
        if words[0] == "typedef":
            if "(" in words and words[words.index("(") + 1:words.index("(") + 2] == ["*"]:
                at = words.index("(") + 2
                name = words[at] if at < len(words) else None
            else:
                names = [w for w in words if NAME(w) and w not in KEYWORDS]
                name = names[-1] if names else None
            if name:
                found.append(Declaration(scope, name, "using", "".join(words[1:]), line))
            return
        # The first word that ends the declarator's name.
        # Template arguments ("std::atomic<int (*)()> source") are part of the type.
        stop, depth = len(words), 0
        for at, word in enumerate(words):
            if word == "<" and at > 0 and NAME(words[at - 1]) and words[at - 1] != "operator":
                depth += 1
            elif word == ">" and depth:
                depth -= 1
            elif depth == 0 and word in ("(", "=", "[", "{}", ";", ":") \
                    and not (word == ":" and at > 0 and words[at - 1] == ":"):
                stop = at
                break
        head = words[:stop]
        keys = [at for at, word in enumerate(head) if word in CLASS_KEYS]
        if keys:
            at = keys[0] + 1
            if at < len(words) and words[at] in ("class", "struct"):
                at += 1
            while at < len(words) and (words[at] in ("alignas",) or words[at:at + 2] == ["[", "["]):
                at = matching(parts, at + 1, "(", ")") if words[at] == "alignas" else words.index("]", at) + 2
            body = "{}" in words
            if at < len(words) and NAME(words[at]) and words[at] not in KEYWORDS:
                name = words[at]
                if at + 1 < len(words) and words[at + 1] == "::":
                    return  # a member of another scope, or a specialisation there
                if at + 1 < len(words) and words[at + 1] == "<":
                    end = past_angles(words, at + 1)
                    name += "".join(words[at + 1:end])
                found.append(Declaration(scope, name, "definition" if body else "forward", None, line))
            if body:
                after = words[words.index("{}") + 1:]
                if after and NAME(after[0]) and after[0] not in KEYWORDS:
                    found.append(Declaration(scope, after[0], "definition", None, line))
            return
        internal = "" in path or "static" in words[:stop]
        # A pointer to a function: "int64_t (*query)() = nullptr".
        if words[stop:stop + 2] in (["(", "*"], ["(", "&"]) and words[stop + 3:stop + 4] == [")"] \
                and NAME(words[stop + 2]):
            found.append(Declaration(scope, words[stop + 2], "definition", None, line, None, internal))
            return
        # A function or a variable: the name right before the word found.
        names = []
        for at in range(stop - 1, -1, -1):
            word = words[at]
            if word == "operator" or (at > 0 and words[at - 1] == "operator"):
                return
            if NAME(word):
                if word in KEYWORDS:
                    continue
                if at > 0 and words[at - 1] == "::":
                    return  # defined in another scope (an out-of-class member)
                names.append(word)
                break
            if word in (">", "*", "&", "&&", "]", ")"):
                if word == ">" or word == ")":
                    break
                continue
            break
        if not names:
            return
        # More declarators of the same statement: "int a = 1, b = 2;".
        depth = 0
        for at in range(stop, len(words)):
            word = words[at]
            depth += word in ("(", "[", "<") and not (word == "<" and not re.match(r"\w", words[at - 1]))
            depth -= word in (")", "]", ">") and depth > 0
            if word == "," and depth == 0 and at + 1 < len(words) and NAME(words[at + 1]):
                if words[0] != "{}" and words[at + 1] not in KEYWORDS:
                    names.append(words[at + 1])
        kind, parameters = "definition", None
        if stop < len(words) and words[stop] == "(":
            kind = "function"
            parameters = parameter_types(words[stop + 1:matching(parts, stop, "(", ")") - 1])
        for name in names:
            found.append(Declaration(scope, name, kind, None, line, parameters, internal))

    def walk(i, path):
        parts = []
        while i < len(tokens):
            word = tokens[i].text
            if word == "}":
                return i + 1
            if word == ";":
                if parts:
                    statement(parts, path)
                parts = []
                i += 1
                continue
            # A macro call at namespace scope: gtest's cases and suites, Qt's
            # declarations. Its names are the macro's own.
            if not parts and re.fullmatch(r"[A-Z][A-Z0-9_]*", word) and i + 1 < len(tokens) \
                    and tokens[i + 1].text == "(":
                source.scopes.add(scope_of(path))
                i = matching(tokens, i + 1, "(", ")")
                if i < len(tokens) and tokens[i].text == "{":
                    i = matching(tokens, i, "{", "}")
                elif i < len(tokens) and tokens[i].text == ";":
                    i += 1
                continue
            if word == "{":
                words = [t.text for t in parts]
                if words[:1] == ["namespace"] or words[:2] == ["inline", "namespace"]:
                    names = [w for w in words if w not in ("inline", "namespace", "::")]
                    i = walk(i + 1, path + (names or [""]))
                    parts = []
                    continue
                if words[:2] == ["extern", '""']:
                    i = walk(i + 1, path)
                    parts = []
                    continue
                i = matching(tokens, i, "{", "}")
                parts.append(Token("{}", tokens[i - 1].line))
                head = []
                for word in words:
                    if word in ("=", "("):
                        break
                    head.append(word)
                if "(" in words and "=" not in words[:words.index("(")] and not CLASS_KEYS & set(head) \
                        and words[0] not in ("{}",):
                    statement(parts, path)
                    parts = []
                continue
            parts.append(tokens[i])
            i += 1
        if parts:
            statement(parts, path)
        return i

    walk(0, [])
    return found


def within(scope, outer):
    """Whether code in namespace scope stands inside namespace outer ("" being the global one)."""
    return not outer or scope == outer or scope.startswith(outer + "::")


def reaches_itself(using, source, declared):
    """Whether a file finds what an earlier file's using declaration names
    without it: through a directive for its namespace, or from code in it."""
    namespace = (using.target or "").lstrip(":").rpartition("::")[0]
    if using.kind != "using" or not namespace:
        return False
    if any(d.kind == "directive" and d.target.lstrip(":") == namespace for d in declared):
        return True
    return all(within(scope, namespace) for scope in source.scopes)


# The folders a quoted include is looked for in after the including file's
# own: those the project's targets add to the include path.
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE_FOLDERS = [os.path.join(ROOT, "src"), os.path.join(ROOT, "tests")]
# The headers read so far, each once for all batches of a run.
HEADERS = {}


def find_header(name, folder):
    """The path of a quoted include of a file in folder, or None."""
    for base in [folder] + INCLUDE_FOLDERS:
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return path
    return None


def included_names(source):
    """What the project headers a file includes, itself or through other
    headers, declare outside classes and functions: name -> declarations.
    A header the include folders do not hold (the system's, Qt's, a
    generated one) is not read."""
    if source.included is None:
        source.included = {}
        seen = set()
        pending = [source]
        while pending:
            current = pending.pop()
            for name in current.includes:
                path = find_header(name, os.path.dirname(current.path))
                if not path or path in seen:
                    continue
                seen.add(path)
                header = HEADERS.get(path)
                if header is None:
                    header = HEADERS[path] = Source(path)
                    header.declared = declarations(header)
                for d in header.declared:
                    if d.name:
                        source.included.setdefault(d.name, []).append(d)
                pending.append(header)
    return source.included


def hidden(name, source):
    """Whether every unqualified call of name in a file stands in a named
    namespace that declares the name to it through a header: the lookup of
    the call stops there and never reaches a function of the global
    namespace."""
    namespaces = {d.scope for d in included_names(source).get(name, [])} - {""}
    return all(any(within(scope, namespace) for namespace in namespaces) for scope in source.calls[name])


def declared_alike(function, source):
    """Whether a file's headers declare an earlier file's function of
    external linkage with the same parameter types: the file calls that
    function anyway, batched or not."""
    return function.kind == "function" and not function.internal \
        and any(d.kind == "function" and not d.internal and d.scope == function.scope
                and d.parameters == function.parameters for d in included_names(source).get(function.name, []))


def check_batch(files, show):
    """The findings of one batch: files are its source files, in order."""
    problems = []
    sources = [Source(path) for path in files]
    declared = [declarations(source) for source in sources]
    for later in range(1, len(sources)):
        mine = {}
        for d in declared[later]:
            mine.setdefault((d.scope, d.name), []).append(d)
        own_names = {d.name for d in declared[later] if d.name}
        own_directives = {(d.scope, d.target) for d in declared[later] if d.kind == "directive"}
        for earlier in range(later):
            for d in declared[earlier]:
                if d.kind == "directive":
                    # A directive in a named namespace reaches the code in that namespace only;
                    # code that stands inside the namespace it names finds those names first anyway.
                    reached = [scope for scope in sources[later].scopes if within(scope, d.scope)]
                    inside = all(within(scope, d.target) for scope in reached)
                    if reached and not inside and (d.scope, d.target) not in own_directives \
                            and not LITERALS.fullmatch(d.target):
                        problems.append(f"{show(sources[later].path)}: sees \"using namespace {d.target}\" of "
                                        f"{show(sources[earlier].path)}:{d.line}, which it does not state itself")
                    continue
                if d.name in OVERLOADED_BY_DESIGN:
                    continue
                theirs = mine.get((d.scope, d.name))
                if theirs:
                    if all(t.kind == "using" and t.target == d.target for t in theirs) and d.kind == "using":
                        continue
                    if all(t.kind == "forward" for t in theirs) and d.kind == "forward":
                        continue
                    scope = d.scope + "::" if d.scope else ""
                    problems.append(f"{show(sources[later].path)}:{theirs[0].line}: declares {scope}{d.name}, "
                                    f"as {show(sources[earlier].path)}:{d.line} does")
                elif d.kind in ("function", "using") and not d.scope and d.name in sources[later].calls \
                        and d.name not in own_names and d.name not in sources[later].locals \
                        and not reaches_itself(d, sources[later], declared[later]) \
                        and not hidden(d.name, sources[later]) and not declared_alike(d, sources[later]):
                    problems.append(f"{show(sources[later].path)}: calls {d.name}, which "
                                    f"{show(sources[earlier].path)}:{d.line} defines for itself")
            for macro, line in sources[earlier].macros.items():
                if macro in sources[later].identifiers or macro in sources[later].macros:
                    problems.append(f"{show(sources[later].path)}: sees the macro {macro} of "
                                    f"{show(sources[earlier].path)}:{line}")
    return list(dict.fromkeys(problems))


def batch_files(unit):
    """The source files a generated batch unit includes, in order."""
    folder = os.path.dirname(unit)
    with open(unit, encoding="utf-8") as f:
        return [os.path.normpath(os.path.join(folder, m.group(1)))
                for m in re.finditer(r'^#include "([^"]+)"', f.read(), re.M)]


# The check on pairs of files (the earlier one, the later one), whether it
# finds something in them, and the header "own.h" beside them if any, for
# --self-test.
SELF_TEST = [
    ("overloads", "namespace { int pick(int a) { return a; } }", "namespace {\ndouble pick(double a) { return a; }\n}",
     True),
    ("one type twice", "struct Scene { int w; };", "namespace { struct Scene { double w; }; }", True),
    ("one constant twice", "namespace { constexpr double pi = 3.14, deg = pi / 180; }",
     "namespace { constexpr double deg = 0.0174; }", True),
    ("a table of cases", "const struct { int a; } cases[] = {{1}};", "namespace { const int cases = 2; }", True),
    ("names in files' own namespaces", "namespace atest { int pick(int a) { return a; } }",
     "namespace btest { double pick(double a) { return a; } }", False),
    ("a call into the earlier file", "namespace { int pick(int a) { return a; } }",
     "TEST(A, B) { EXPECT_EQ(pick(2), 2); }", True),
    ("a lambda of its own", "namespace { int pick(int a) { return a; } }",
     "TEST(A, B) { auto pick = [](int a) { return a; }; EXPECT_EQ(pick(2), 2); }", False),
    ("a using declaration of a function", "using vdr::pick;", "TEST(A, B) { EXPECT_EQ(pick(2), 2); }", True),
    ("a using declaration it reaches itself", "using vdr::pick;",
     "using namespace vdr;\nTEST(A, B) { EXPECT_EQ(pick(2), 2); }", False),
    ("a member call", "namespace { int pick(int a) { return a; } }", "TEST(A, B) { EXPECT_EQ(v.pick(2), 2); }", False),
    ("a leaking directive", "using namespace vdr;", "TEST(A, B) { Image image; }", True),
    ("a directive both state", "using namespace vdr;", "using namespace vdr;\nTEST(A, B) { Image image; }", False),
    ("a directive in the file's own namespace", "namespace atest {\nusing namespace vdr;\n}",
     "TEST(A, B) { Image image; }", False),
    ("a directive for code inside its namespace", "using namespace vdr;",
     "namespace vdr {\nTEST(A, B) { Image image; }\n}", False),
    ("literal suffixes", "using namespace std::chrono_literals;", "TEST(A, B) {}", False),
    ("the same using declaration", "using vdr::Image;", "namespace { using vdr::Image; }", False),
    ("two aliases of one name", "using Mat3 = std::array<double, 9>;", "using Mat3 = std::array<float, 9>;", True),
    ("a macro left defined", "#define KV_SIZE 4", "int v[KV_SIZE];", True),
    ("a macro taken back", "#define KV_SIZE 4\n#undef KV_SIZE", "int v[KV_SIZE];", False),
    ("gtest's macros and printers", "void PrintTo(const A& a, std::ostream* os) {}\nTEST(A, B) {}",
     "void PrintTo(const B& b, std::ostream* os) {}\nTEST(A, C) {}", False),
    ("a call its namespace's header answers", "void pick(double a) {}",
     "#include \"own.h\"\nnamespace vdr {\nvoid run() { pick(2); }\n}", False,
     "namespace vdr {\nvoid pick(double a);\n}"),
    ("a call past its namespace", "void pick(double a) {}",
     "#include \"own.h\"\nnamespace vdr {\nvoid run() { pick(2); }\n}", True,
     "namespace other {\nvoid pick(double a);\n}"),
    ("a call also outside the namespace the header declares", "void pick(double a) {}",
     "#include \"own.h\"\nnamespace vdr {\nvoid run() { pick(2); }\n}\nvoid go() { pick(3); }", True,
     "namespace vdr {\nvoid pick(double a);\n}"),
    ("a function its header declares alike", "void pick(double a) {}",
     "#include \"own.h\"\nvoid run() { pick(2); }", False, "void pick(double value = 1.0);"),
    ("an overload its header does not declare", "void pick(int a) {}",
     "#include \"own.h\"\nvoid run() { pick(2); }", True, "void pick(double value);"),
    ("a file's own function of a name its header declares", "static void pick(double a) {}",
     "#include \"own.h\"\nvoid run() { pick(2); }", True, "void pick(double value);"),
    ("a pointer to a function in a template", "namespace { std::atomic<int64_t (*)()> source{nullptr}; }",
     "namespace { int64_t (*query)() = nullptr; }", False),
    ("strings and comments", "// int pick(int);\nconst char* text = \"int pick(int);\";",
     "/* double pick(double); */ const char* other = R\"(pick(1))\";", False),
]


def self_test():
    """Runs SELF_TEST in a temporary folder; 1 if the check errs on a case."""
    import tempfile
    failed = 0
    with tempfile.TemporaryDirectory() as top:
        for case, (name, earlier, later, expected, *header) in enumerate(SELF_TEST):
            # A folder per case: a header is read once per run.
            folder = os.path.join(top, str(case))
            os.mkdir(folder)
            files = []
            for file, text in zip(("0.cpp", "1.cpp", "own.h"), [earlier, later] + header):
                files.append(os.path.join(folder, file))
                with os.fdopen(os.open(files[-1], os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "w",
                               encoding="utf-8") as f:
                    f.write(text + "\n")
            files = files[:2]
            found = check_batch(files, os.path.basename)
            if bool(found) != expected:
                failed += 1
                print(f"self-test \"{name}\": " + ("; ".join(found) if found else "nothing found"))
    print(f"{len(SELF_TEST)} cases: " + (f"{failed} wrong" if failed else "all right"))
    return 1 if failed else 0


def main():
    arguments = sys.argv[1:]
    if arguments == ["--self-test"]:
        return self_test()
    if arguments[:1] == ["--files"]:
        batches = [arguments[1:]]
    else:
        batches = [batch_files(unit) for unit in arguments]

    def show(path):
        """A file as named from the source root."""
        return os.path.relpath(os.path.abspath(path), ROOT)

    problems = []
    for batch in batches:
        problems += check_batch(batch, show)
    for problem in problems:
        print(problem)
    files = sum(len(batch) for batch in batches)
    print(f"{len(batches)} batches of {files} files: "
          + (f"{len(problems)} findings" if problems else "no file sees another's names"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
