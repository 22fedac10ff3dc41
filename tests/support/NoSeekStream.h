#pragma once

// An input stream over fixed bytes that cannot seek or tell its position,
// like a pipe: what readers see of a stream whose size is unknown.

#include <istream>
#include <streambuf>
#include <string>
#include <utility>

namespace korvane::test {

class NoSeekStream : public std::istream {
public:
    explicit NoSeekStream(std::string bytes) : std::istream(nullptr), buffer_(std::move(bytes)) { rdbuf(&buffer_); }

private:
    // std::streambuf's own seekoff and seekpos answer -1.
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::string bytes) : bytes_(std::move(bytes))
        {
            setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
        }

    private:
        std::string bytes_;
    };

    Buffer buffer_;
};

} // namespace korvane::test
