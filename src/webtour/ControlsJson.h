#pragma once

// Small helpers the controls builders share.

#include <string>
#include <string_view>

#include <QJsonObject>
#include <QString>

namespace webtour::controls {

inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

inline void put(QJsonObject& object, const char* key, std::string_view text)
{
    object.insert(QLatin1String(key), qs(text));
}

// A named viewer action {"id", "func"}.
inline QJsonObject action(const char* id, std::string_view func)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), QLatin1String(id));
    put(object, "func", func);
    return object;
}

// The content of a single-quoted script string holding `text`: whatever it
// holds, it cannot end the literal or break the line.
std::string quotedScriptString(const std::wstring& text);

// A project's own script (the close button's, a custom menu entry's) as the
// statement of a click function: the script travels as a string and is
// compiled only when the click runs it, so no text of it can end the
// function early and run when the page loads. Every character outside
// letters, digits and plain punctuation is escaped, so the string holds no
// quote, brace or line end. Empty for an empty script.
std::string scriptRunOnClick(const std::wstring& script);

// Whether the design has rows in the tables.
inline bool isDesign(int design) { return design >= 0 && design <= 7; }

} // namespace webtour::controls
