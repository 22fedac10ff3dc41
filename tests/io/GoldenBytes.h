#pragma once

// Stored forms written as hex words ("01 00 00 00"), so that a failing
// comparison shows where the bytes part.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace korvane::test {

inline std::string hexOf(const std::string& bytes)
{
    std::string hex;
    for (unsigned char c : bytes) {
        char word[4];
        std::snprintf(word, sizeof word, "%02X", c);
        if (!hex.empty())
            hex += ' ';
        hex += word;
    }
    return hex;
}

// The bytes a hex text names; blanks between the words are ignored.
inline std::string bytesOf(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return bytes;
}

// The raw bytes of a value as held in memory.
template <class T>
std::string rawBytes(const T& value)
{
    std::string bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// What a record's write puts into a stream.
template <class Record>
std::string storedForm(const Record& record)
{
    std::ostringstream out;
    EXPECT_TRUE(record.write(out));
    return out.str();
}

} // namespace korvane::test
