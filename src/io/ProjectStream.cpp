#include "io/ProjectStream.h"

#include <cstdlib>

#include "image/Helpers.h"

namespace vdr {

bool writeProjectString(std::ostream& out, const std::string& utf8)
{
    if (utf8.size() > static_cast<size_t>(kMaxProjectStringLength)) {
        out.setstate(std::ios::failbit);
        return false;
    }
    writeProjectValue(out, static_cast<int32_t>(utf8.size()));
    out.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    out.put('\0');
    return static_cast<bool>(out);
}

bool writeProjectString(std::ostream& out, const std::wstring& text) { return writeProjectString(out, toUtf8(text)); }

std::string readProjectString(std::istream& in)
{
    int32_t length = 0;
    if (!readProjectValue(in, length))
        return {};
    // The length is checked against what the stream still holds before
    // anything is allocated, so a damaged length can neither exhaust memory
    // nor make the caller read on from inside the stored text.
    const int64_t left = streamBytesLeft(in);
    if (length < 0 || length > kMaxProjectStringLength || left < 0 || length > left) {
        in.setstate(std::ios::failbit);
        return {};
    }
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0 && !in.read(text.data(), length))
        return {};
    char terminator;
    if (!in.get(terminator))
        return {};
    text.resize(std::strlen(text.c_str()));
    return text;
}

void freeBlockList(std::vector<void*>* blocks)
{
    if (!blocks)
        return;
    for (void* block : *blocks)
        std::free(block);
    blocks->clear();
}

} // namespace vdr
