#pragma once

// An output stream buffer over an open file descriptor that writes through
// the injectable file layer, so that a std::ostream on it fails the way the
// layer's writes fail. The descriptor is not owned.

#include <streambuf>
#include <vector>

namespace vdr::platform {

class FileOutputBuffer : public std::streambuf {
public:
    explicit FileOutputBuffer(int fd, size_t bufferSize = 1 << 16);
    FileOutputBuffer(const FileOutputBuffer&) = delete;
    FileOutputBuffer& operator=(const FileOutputBuffer&) = delete;
    // Whatever is still buffered is written; a failure there is lost, so
    // callers flush (and check the stream) before they let it go.
    ~FileOutputBuffer() override;

    // False once any write of the layer failed.
    bool good() const { return good_; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    bool flushBuffer();

    int fd_;
    bool good_ = true;
    std::vector<char> buffer_;
};

} // namespace vdr::platform
