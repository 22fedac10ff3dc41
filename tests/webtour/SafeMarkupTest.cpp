// What of an information text's markup reaches the page: formatting
// passes, written anew; scripts, handlers and script addresses never do.

#include <gtest/gtest.h>

#include <QString>

#include "webtour/SafeMarkup.h"

namespace {

struct MarkupCase {
    const char* name;
    const char* text;
    const char* page;
};

TEST(WebtourSafeMarkup, OnlyFormattingMarkupReachesThePage)
{
    const MarkupCase cases[] = {
        {"plain text", "Eine Kugel & mehr", "Eine Kugel & mehr"},
        {"formatting", "<p>Eine <i>synthetische</i> <b>Kugel</b><br></p>",
         "<p>Eine <i>synthetische</i> <b>Kugel</b><br></p>"},
        {"a link", "<a href=\"https://example.org/?a=1&amp;b=2\" target=_blank>x</a>",
         "<a href=\"https://example.org/?a=1&amp;b=2\" target=\"_blank\">x</a>"},
        {"a handler", "<img src=x onerror=\"alert(1)\">", "<img src=\"x\">"},
        {"a handler in capitals", "<B ONMOUSEOVER='alert(1)'>x</B>", "<b>x</b>"},
        {"a script", "vor<script>alert(1)</script>nach", "vornach"},
        {"a script in capitals", "<SCRIPT src=//e.example/x.js></SCRIPT>", ""},
        {"a style sheet", "<style>body{display:none}</style>x", "x"},
        {"a frame", "<iframe src=\"https://e.example/\"></iframe>", ""},
        {"svg", "<svg onload=alert(1)><circle/></svg>", ""},
        {"a script address", "<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        {"a script address with blanks and case", "<a href=\" JaVa\tScRiPt:alert(1)\">x</a>", "<a>x</a>"},
        {"a script address by references", "<a href=\"javascript&#58;alert(1)\">x</a>", "<a>x</a>"},
        {"a script address by a named reference", "<a href=\"javascript&colon;alert(1)\">x</a>", "<a>x</a>"},
        {"a data address", "<a href=\"data:text/html,<script>alert(1)</script>\">x</a>", "<a>x</a>"},
        {"a relative address", "<img src=\"bild.jpg\" alt='Bild \"1\"'>",
         "<img src=\"bild.jpg\" alt=\"Bild &quot;1&quot;\">"},
        {"a script in a style", "<span style=\"width:expression(alert(1))\">x</span>", "<span>x</span>"},
        {"a style", "<span style=\"color:#fff\">x</span>", "<span style=\"color:#fff\">x</span>"},
        {"an id", "<div id=korvaViewer name=x>x</div>", "<div>x</div>"},
        {"a comment", "a<!-- <script>alert(1)</script> -->b", "ab"},
        {"a lone less-than", "1 < 2 > 0", "1 &lt; 2 &gt; 0"},
        {"an unclosed tag", "<img src=x onerror=alert(1)", "&lt;img src=x onerror=alert(1)"},
        {"an unclosed quote", "<b title=\"x>y", "&lt;b title=\"x&gt;y"},
        {"a tag inside a name", "<scr<script>ipt>alert(1)</script>", "ipt&gt;alert(1)"},
        {"an end tag closing the box", "x</div></div><img src=x onerror=alert(1)>", "x<img src=\"x\">"},
        {"an element left open", "<ul><li>eins<li>zwei", "<ul><li>eins<li>zwei</li></li></ul>"},
        {"an end tag closing what it holds", "<b><i>x</b>y", "<b><i>x</i></b>y"},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(webtour::safeMarkup(QString::fromUtf8(c.text)).toStdString(), c.page);
    }
}

TEST(WebtourSafeMarkup, AddressesAreSafeWhenRelativeOrOfAKnownScheme)
{
    for (const char* safe : {"https://example.org/", "http://x", "mailto:a@b", "tel:+49", "ftp://x", "seite.html",
                             "sub/seite.html?a=b:c", "#anker", "//example.org/x", ""})
        EXPECT_TRUE(webtour::isSafeAddress(QString::fromUtf8(safe))) << safe;
    for (const char* unsafe : {"javascript:alert(1)", " javascript:x", "JAVASCRIPT:x", "java\nscript:x",
                               "vbscript:x", "data:text/html,x", "file:///etc/passwd", "javascript&colon;x"})
        EXPECT_FALSE(webtour::isSafeAddress(QString::fromUtf8(unsafe))) << unsafe;
}

} // namespace
