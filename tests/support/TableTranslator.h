#pragma once

// A translation table in place of a language's translation file: the texts
// of the table translated, every other one left as it is (an empty answer,
// as Qt's translators give for a text they do not hold).

#include <map>
#include <string>
#include <utility>

#include <QString>
#include <QTranslator>

namespace korvane::test {

class TableTranslator : public QTranslator {
public:
    // Translations by context and source text.
    using Texts = std::map<std::pair<std::string, std::string>, QString>;

    explicit TableTranslator(Texts texts) : texts_(std::move(texts)) {}
    // Translations of the texts of one context ("QObject" for the plain
    // QObject::tr and QCoreApplication::translate of the core's texts).
    TableTranslator(const char* context, const std::map<std::string, QString>& texts)
    {
        for (const auto& [source, translation] : texts)
            texts_[{context, source}] = translation;
    }

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const auto it = texts_.find({context ? context : "", source ? source : ""});
        return it != texts_.end() ? it->second : QString();
    }

private:
    Texts texts_;
};

} // namespace korvane::test
