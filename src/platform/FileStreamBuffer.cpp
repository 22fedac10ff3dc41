#include "platform/FileStreamBuffer.h"

#include <cstring>

#include "platform/FileSystem.h"

namespace vdr::platform {

FileOutputBuffer::FileOutputBuffer(int fd, size_t bufferSize) : fd_(fd), buffer_(bufferSize > 0 ? bufferSize : 1)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FileOutputBuffer::~FileOutputBuffer()
{
    flushBuffer();
}

bool FileOutputBuffer::flushBuffer()
{
    const size_t pending = static_cast<size_t>(pptr() - pbase());
    if (pending > 0 && good_ && !writeFully(fd_, pbase(), pending))
        good_ = false;
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return good_;
}

FileOutputBuffer::int_type FileOutputBuffer::overflow(int_type ch)
{
    if (!flushBuffer())
        return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

std::streamsize FileOutputBuffer::xsputn(const char* data, std::streamsize count)
{
    if (!good_ || count <= 0)
        return good_ ? count : 0;
    const auto room = static_cast<std::streamsize>(epptr() - pptr());
    if (count <= room) {
        std::memcpy(pptr(), data, static_cast<size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    // Large blocks go straight to the file after what is buffered.
    if (!flushBuffer())
        return 0;
    if (count < static_cast<std::streamsize>(buffer_.size())) {
        std::memcpy(pptr(), data, static_cast<size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    if (!writeFully(fd_, data, static_cast<size_t>(count))) {
        good_ = false;
        return 0;
    }
    return count;
}

int FileOutputBuffer::sync()
{
    return flushBuffer() ? 0 : -1;
}

} // namespace vdr::platform
