#include "webtour/ParamsObject.h"

#include <cmath>

#include <QJsonDocument>
#include <QString>

namespace webtour {

bool isFunctionValuedKey(std::string_view key)
{
    return key.substr(0, 2) == "on" || key == "func" || key == "restoreControls" || key == "radarcontext" ||
           key == "gmarkeradvanced" || key == "gmarkeradvancedactive";
}

namespace {

std::string decodeEscapes(const std::string& raw)
{
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out += raw[i];
            continue;
        }
        const char n = raw[i + 1];
        switch (n) {
        case '"': out += '"'; break;
        case '/': out += '/'; break;
        case '\\': out += '\\'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: out += '\\'; out += n; break;
        }
        ++i;
    }
    const QByteArray recoded = QString::fromUtf8(out.data(), static_cast<int>(out.size())).toUtf8();
    return std::string(recoded.constData(), static_cast<size_t>(recoded.size()));
}

// The key whose closing quote stands at `quote`, or empty.
std::string_view keyBefore(const std::string& text, size_t quote)
{
    size_t open = quote;
    while (open > 0) {
        --open;
        if (text[open] == '"' && (open == 0 || text[open - 1] != '\\'))
            return std::string_view(text).substr(open + 1, quote - open - 1);
    }
    return {};
}

} // namespace

void unquoteFunctionValues(std::string& text)
{
    static const std::string pattern = "\": \"function(";
    size_t p = text.find(pattern);
    while (p != std::string::npos) {
        if (!isFunctionValuedKey(keyBefore(text, p))) {
            p = text.find(pattern, p + 1);
            continue;
        }
        const size_t s = p + 3;
        text.erase(s, 1);
        size_t a = s;
        size_t close = std::string::npos;
        while ((close = text.find('"', a)) != std::string::npos) {
            size_t backslashes = 0;
            for (size_t k = close; k > s && text[k - 1] == '\\'; --k)
                ++backslashes;
            if (backslashes % 2 == 0)
                break;
            a = close + 1;
        }
        if (close == std::string::npos)
            return;
        const std::string decoded = decodeEscapes(text.substr(s, close - s));
        text.replace(s, close - s + 1, decoded);
        p = text.find(pattern, s);
    }
}

void writeParamsObject(std::string& out, const QStringList& keys, const QJsonObject& object, bool nested,
                       bool unquote)
{
    for (int i = 0; i < keys.size(); ++i) {
        const QString& key = keys[i];
        const bool last = i == keys.size() - 1;
        if (key == QLatin1String("node")) {
            out += "\"node\": {\n";
            const QJsonObject node = object.value(key).toObject();
            writeParamsObject(out, node.keys(), node, true, unquote);
            out += last ? "}\n" : "},\n";
            continue;
        }
        QJsonObject one;
        one.insert(key, object.value(key));
        const QByteArray json = QJsonDocument(one).toJson(key == QLatin1String("image") ? QJsonDocument::Compact
                                                                                         : QJsonDocument::Indented);
        std::string text(json.constData(), static_cast<size_t>(json.size()));
        if (unquote)
            unquoteFunctionValues(text);
        const size_t open = text.find('{');
        const size_t begin = open == std::string::npos ? 0 : open + 1;
        const size_t close = text.rfind('}');
        const size_t end = close == std::string::npos || close < begin ? text.size() : close;
        text = text.substr(begin, end - begin);
        const size_t first = text.find_first_not_of(" \t\r\n");
        const size_t lastChar = text.find_last_not_of(" \t\r\n");
        text = first == std::string::npos ? std::string() : text.substr(first, lastChar - first + 1);
        if (nested) {
            std::string tabbed = "\t";
            for (char c : text) {
                tabbed += c;
                if (c == '\n')
                    tabbed += '\t';
            }
            text = std::move(tabbed);
        }
        out += text;
        out += last ? "\n" : ",\n";
    }
}

void pixelToViewAngles(double posX, double posY, bool linear, double& pan, double& tilt, double hfov,
                       double minTilt, double maxTilt, double width)
{
    constexpr double pi = 3.141592653589793;
    pan = hfov * posX;
    if (linear) {
        tilt = minTilt + (maxTilt - minTilt) * posY;
        return;
    }
    const double r = width / (hfov * pi / 180.0);
    const double e = -r * std::tan(minTilt * pi / 180.0);
    const double f = posY * (r * std::tan(maxTilt * pi / 180.0) + e);
    tilt = f > e ? std::atan((f - e) / r) * 180.0 / pi : -std::atan((e - f) / r) * 180.0 / pi;
}

} // namespace webtour
