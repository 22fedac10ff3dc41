#include "webtour/SafeMarkup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace webtour {

namespace {

struct Element {
    const char* name;
    bool empty; // has no end tag
};

// Formatting only: nothing that loads a frame, a script, a form or another
// document, and nothing whose content the browser parses differently.
constexpr Element kElements[] = {
    {"a", false},      {"abbr", false},   {"b", false},          {"big", false},   {"blockquote", false},
    {"br", true},      {"caption", false}, {"center", false},    {"cite", false},  {"code", false},
    {"dd", false},     {"del", false},    {"div", false},        {"dl", false},    {"dt", false},
    {"em", false},     {"figcaption", false}, {"figure", false}, {"font", false},  {"h1", false},
    {"h2", false},     {"h3", false},     {"h4", false},         {"h5", false},    {"h6", false},
    {"hr", true},      {"i", false},      {"img", true},         {"ins", false},   {"kbd", false},
    {"li", false},     {"mark", false},   {"ol", false},         {"p", false},     {"pre", false},
    {"q", false},      {"s", false},      {"small", false},      {"span", false},  {"strike", false},
    {"strong", false}, {"sub", false},    {"sup", false},        {"table", false}, {"tbody", false},
    {"td", false},     {"tfoot", false},  {"th", false},         {"thead", false}, {"tr", false},
    {"tt", false},     {"u", false},      {"ul", false},         {"wbr", true},
};

// No "id" or "name": an element of that name would stand for a script
// variable of the page.
constexpr const char* kAttributes[] = {"align", "alt", "bgcolor", "border", "cellpadding", "cellspacing", "class",
                                       "color", "colspan", "dir", "face", "height", "href", "lang", "rel", "rowspan",
                                       "size", "src", "start", "style", "target", "title", "type", "valign",
                                       "width"};

// Elements whose content is script or style sheet: dropped with them.
constexpr const char* kDroppedWithContent[] = {"script", "style"};

const Element* elementOf(const QString& name)
{
    for (const Element& e : kElements)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

template <size_t N>
bool listed(const QString& name, const char* const (&list)[N])
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* n) { return name == QLatin1String(n); });
}

bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The character references the attribute values use most, decoded, so that
// an address is checked as the browser reads it.
QString decodeReferences(const QString& raw)
{
    QString out;
    for (int i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            out += raw[i];
            continue;
        }
        const int semi = raw.indexOf(u';', i + 1);
        const QString ref = semi > i ? raw.mid(i + 1, semi - i - 1) : QString();
        static const std::array<std::pair<const char*, char16_t>, 5> named = {
            {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}}};
        bool decoded = false;
        for (const auto& [name, c] : named) {
            if (ref == QLatin1String(name)) {
                out += QChar(c);
                decoded = true;
            }
        }
        if (!decoded && ref.size() > 1 && ref[0] == u'#') {
            bool ok = false;
            const bool hex = ref[1] == u'x' || ref[1] == u'X';
            const uint code = hex ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                out += QString::fromUcs4(&code, 1);
                decoded = true;
            }
        }
        if (decoded) {
            i = semi;
        } else {
            out += raw[i];
        }
    }
    return out;
}

// A value in double quotes, as the browser reads it back: "&" stays only
// where it begins a named reference.
QString quotedValue(const QString& value)
{
    QString out = QStringLiteral("\"");
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'"') {
            out += QStringLiteral("&quot;");
        } else if (c == u'<') {
            out += QStringLiteral("&lt;");
        } else if (c == u'>') {
            out += QStringLiteral("&gt;");
        } else if (c == u'&') {
            int j = i + 1;
            while (j < value.size() && (isLetter(value[j]) || (j > i + 1 && value[j].isDigit())))
                ++j;
            out += j > i + 1 && j < value.size() && value[j] == u';' ? QStringLiteral("&") : QStringLiteral("&amp;");
        } else {
            out += c;
        }
    }
    return out + u'"';
}

bool isSafeStyle(const QString& style)
{
    QString compact;
    for (QChar c : style)
        if (!isSpace(c) && c != u'\\')
            compact += c.toLower();
    for (const char* bad : {"expression", "javascript", "vbscript", "behavior", "-moz-binding", "@import"})
        if (compact.contains(QLatin1String(bad)))
            return false;
    return true;
}

struct Tag {
    QString name;
    bool end = false;
    QString written; // the tag as it goes into the page, empty when dropped
};

// Reads the tag whose "<" stands at `at`; false when the text holds no ">"
// to close it (the "<" is then text). `next` is the index after the tag.
bool readTag(const QString& s, int at, Tag& tag, int& next)
{
    int i = at + 1;
    tag.end = s[i] == u'/';
    if (tag.end)
        ++i;
    const int nameStart = i;
    while (i < s.size() && !isSpace(s[i]) && s[i] != u'/' && s[i] != u'>')
        ++i;
    tag.name = s.mid(nameStart, i - nameStart).toLower();
    QString attributes;
    const Element* element = elementOf(tag.name);
    while (i < s.size() && s[i] != u'>') {
        if (isSpace(s[i]) || s[i] == u'/') {
            ++i;
            continue;
        }
        const int start = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != u'=' && s[i] != u'>' && (s[i] != u'/' || i == start))
            ++i;
        const QString name = s.mid(start, i - start).toLower();
        while (i < s.size() && isSpace(s[i]))
            ++i;
        QString value;
        bool hasValue = false;
        if (i < s.size() && s[i] == u'=') {
            hasValue = true;
            ++i;
            while (i < s.size() && isSpace(s[i]))
                ++i;
            if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
                const QChar quote = s[i];
                const int close = s.indexOf(quote, i + 1);
                if (close < 0)
                    return false;
                value = s.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const int from = i;
                while (i < s.size() && !isSpace(s[i]) && s[i] != u'>')
                    ++i;
                value = s.mid(from, i - from);
            }
        }
        if (!element || tag.end || !listed(name, kAttributes))
            continue;
        const QString decoded = decodeReferences(value);
        if ((name == QLatin1String("href") || name == QLatin1String("src")) && !isSafeAddress(decoded))
            continue;
        if (name == QLatin1String("style") && !isSafeStyle(decoded))
            continue;
        attributes += u' ' + name;
        if (hasValue)
            attributes += u'=' + quotedValue(value);
    }
    if (i >= s.size())
        return false;
    next = i + 1;
    if (element)
        tag.written = tag.end ? QStringLiteral("</") + tag.name + u'>' : u'<' + tag.name + attributes + u'>';
    return true;
}

} // namespace

bool isSafeAddress(const QString& address)
{
    // As the browser's address parser reads it: tabs and line ends anywhere
    // are ignored, control characters and blanks at either end too.
    QString a;
    for (QChar c : address)
        if (c != u'\t' && c != u'\n' && c != u'\r')
            a += c;
    int from = 0, to = a.size();
    while (from < to && a[from].unicode() <= 0x20)
        ++from;
    while (to > from && a[to - 1].unicode() <= 0x20)
        --to;
    a = a.mid(from, to - from);
    int end = 0;
    while (end < a.size() && a[end] != u':' && a[end] != u'/' && a[end] != u'?' && a[end] != u'#')
        ++end;
    const QString head = a.left(end);
    // A reference in the scheme the browser would read and this check not.
    if (head.contains(u'&'))
        return false;
    if (end == a.size() || a[end] != u':')
        return true; // relative
    const QString scheme = head.toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto") ||
           scheme == QLatin1String("tel") || scheme == QLatin1String("ftp");
}

QString safeMarkup(const QString& html)
{
    QString out;
    std::vector<QString> open;
    int i = 0;
    const int n = html.size();
    while (i < n) {
        const QChar c = html[i];
        if (c == u'\0') {
            ++i;
            continue;
        }
        if (c == u'>') {
            out += QStringLiteral("&gt;");
            ++i;
            continue;
        }
        if (c != u'<') {
            out += c;
            ++i;
            continue;
        }
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const int close = html.indexOf(QLatin1String("-->"), i + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        const QChar after = i + 1 < n ? html[i + 1] : QChar();
        if (after == u'!' || after == u'?') {
            // A declaration or a processing instruction: the browser reads it
            // as a comment up to the next ">".
            const int close = html.indexOf(u'>', i + 2);
            i = close < 0 ? n : close + 1;
            continue;
        }
        const bool endTag = after == u'/' && i + 2 < n && isLetter(html[i + 2]);
        Tag tag;
        int next = i;
        if ((!isLetter(after) && !endTag) || !readTag(html, i, tag, next)) {
            out += QStringLiteral("&lt;");
            ++i;
            continue;
        }
        i = next;
        if (!tag.end && listed(tag.name, kDroppedWithContent)) {
            const QString closing = QStringLiteral("</") + tag.name;
            const int close = html.indexOf(closing, i, Qt::CaseInsensitive);
            const int gt = close < 0 ? -1 : html.indexOf(u'>', close);
            i = gt < 0 ? n : gt + 1;
            continue;
        }
        if (tag.written.isEmpty())
            continue;
        const Element* element = elementOf(tag.name);
        if (!tag.end) {
            out += tag.written;
            if (!element->empty)
                open.push_back(tag.name);
            continue;
        }
        // An end tag closes its element and what was opened inside it; one
        // without an open element would close the page's own.
        const auto it = std::find(open.rbegin(), open.rend(), tag.name);
        if (it == open.rend())
            continue;
        const size_t keep = size_t(open.rend() - it) - 1;
        while (open.size() > keep) {
            out += QStringLiteral("</") + open.back() + u'>';
            open.pop_back();
        }
    }
    while (!open.empty()) {
        out += QStringLiteral("</") + open.back() + u'>';
        open.pop_back();
    }
    return out;
}

} // namespace webtour
