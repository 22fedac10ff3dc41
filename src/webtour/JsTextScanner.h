#pragma once

// Reads the viewer's parameter files back as JSON: a one-pass scanner over
// the JavaScript text after the assignment prefix that drops comments and
// replaces every unquoted function expression by null, copying strings and
// everything else unchanged.

#include <string>

#include <QString>

namespace webtour {

class JsTextScanner {
public:
    explicit JsTextScanner(const QString& input);
    void run();
    const QString& output() const { return output_; }

private:
    // A token: one UTF-16 unit, the word "function" or the end.
    static constexpr int kEnd = -1;
    static constexpr int kFunction = -2;

    int nextToken();
    void feed(int token);
    QString step();
    QString filterFunction(const QString& out);
    static QString textOf(int token);

    int current_ = kEnd;
    int lookAhead_ = kEnd;
    int lexical_ = 0;  // 0 code, 1..6 comments, 7..12 strings
    int function_ = 0; // 0 outside, 1 parameter list, 2 body
    QString input_;
    int position_ = 0;
    QString output_;
    int parentheses_ = 0; // open ones of the function being skipped
    int braces_ = 0;
};

// UTF-8 in, UTF-8 out: the text with comments removed and function
// expressions replaced by null.
std::string reformatJsText(const std::string& text);

} // namespace webtour
