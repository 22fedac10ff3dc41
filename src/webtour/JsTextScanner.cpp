#include "webtour/JsTextScanner.h"

namespace webtour {

JsTextScanner::JsTextScanner(const QString& input) : input_(input)
{
    lookAhead_ = nextToken();
}

QString JsTextScanner::textOf(int token)
{
    if (token == kEnd)
        return {};
    if (token == kFunction)
        return QStringLiteral("function");
    return QString(QChar(static_cast<char16_t>(token)));
}

int JsTextScanner::nextToken()
{
    if (position_ >= input_.size())
        return kEnd;
    // The state is the one left by the token before the pending look-ahead.
    if (lexical_ == 0 && input_[position_] == u'f' && input_.mid(position_, 8) == QLatin1String("function")) {
        position_ += 8;
        return kFunction;
    }
    return input_[position_++].unicode();
}

void JsTextScanner::run()
{
    parentheses_ = 0;
    braces_ = 0;
    for (int token = nextToken(); token != kEnd; token = nextToken())
        feed(token);
    feed(kEnd);
}

void JsTextScanner::feed(int token)
{
    current_ = lookAhead_;
    lookAhead_ = token;
    QString out = step();
    if (lexical_ == 0 || function_ == 2)
        out = filterFunction(out);
    output_ += out;
}

QString JsTextScanner::step()
{
    const int c = current_;
    const int n = lookAhead_;
    const QString text = textOf(c);
    switch (lexical_) {
    case 0:
        if (c == '/' && n == '*')
            return lexical_ = 1, QString();
        if (c == '/' && n == '/')
            return lexical_ = 4, QString();
        if (c == '"')
            lexical_ = 7;
        else if (c == '\'')
            lexical_ = 8;
        return text;
    case 1: lexical_ = 2; return {};
    case 2:
        if (c == '*' && n == '/')
            lexical_ = 3;
        return {};
    case 3: lexical_ = 0; return {};
    case 4: lexical_ = 5; return {};
    case 5:
        if (c == '\r' && n == '\n')
            lexical_ = 6;
        else if (c == '\n' || c == '\r')
            lexical_ = 0;
        return {};
    case 6: lexical_ = 0; return {};
    case 7:
        if (c == '"')
            lexical_ = 0;
        else if (c == '\\' && n == '\\')
            lexical_ = 9;
        else if (c == '\\' && n == '"')
            lexical_ = 12;
        return text;
    case 8:
        if (c == '\'')
            lexical_ = 0;
        else if (c == '\\' && n == '\\')
            lexical_ = 10;
        else if (c == '\\' && n == '\'')
            lexical_ = 11;
        return text;
    case 9: lexical_ = 7; return text;
    case 10: lexical_ = 8; return text;
    case 11: lexical_ = 8; return text;
    case 12: lexical_ = 7; return text;
    }
    return text;
}

QString JsTextScanner::filterFunction(const QString& out)
{
    const int c = current_;
    switch (function_) {
    case 0:
        if (c == kFunction) {
            function_ = 1;
            return QStringLiteral("null");
        }
        return out;
    case 1:
        if (c == '(') {
            ++parentheses_;
        } else if (c == ')' && parentheses_ > 0) {
            if (--parentheses_ == 0)
                function_ = 2;
        }
        return {};
    case 2:
        if (c == '{') {
            ++braces_;
        } else if (c == '}' && braces_ > 0) {
            if (--braces_ == 0)
                function_ = 0;
        }
        return {};
    }
    return out;
}

std::string reformatJsText(const std::string& text)
{
    const QString input = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    if (input.isEmpty())
        return {};
    JsTextScanner scanner(input);
    scanner.run();
    return scanner.output().toStdString();
}

} // namespace webtour
