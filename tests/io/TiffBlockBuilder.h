#pragma once

// Builds the TIFF data of small Exif blocks in either byte order: one
// directory of ASCII and RATIONAL entries with their values after it.

#include <cstdint>
#include <string>
#include <vector>

namespace vdr::testing {

class TiffBlockBuilder {
public:
    explicit TiffBlockBuilder(bool bigEndian) : big_(bigEndian) {}

    void ascii(uint16_t tag, const std::string& text)
    {
        std::vector<uint8_t> v(text.begin(), text.end());
        v.push_back(0);
        entries_.push_back({tag, 2, uint32_t(v.size()), v});
    }
    void rational(uint16_t tag, uint32_t n, uint32_t d)
    {
        std::vector<uint8_t> v;
        put32(v, n);
        put32(v, d);
        entries_.push_back({tag, 5, 1, v});
    }

    std::vector<uint8_t> build()
    {
        std::vector<uint8_t> t;
        if (big_)
            t = {'M', 'M', 0, 42, 0, 0, 0, 8};
        else
            t = {'I', 'I', 42, 0, 8, 0, 0, 0};
        put16(t, uint16_t(entries_.size()));
        uint32_t value = uint32_t(8 + 2 + 12 * entries_.size() + 4);
        offsets_.clear();
        for (const Entry& e : entries_) {
            put16(t, e.tag);
            put16(t, e.type);
            put32(t, e.count);
            put32(t, value);
            offsets_.push_back(value);
            value += uint32_t(e.bytes.size());
        }
        put32(t, 0);
        for (const Entry& e : entries_)
            t.insert(t.end(), e.bytes.begin(), e.bytes.end());
        return t;
    }

    uint32_t valueOffset(size_t i) const { return offsets_[i]; }
    // Overwrites entry i's value offset, or the next-directory offset.
    void setValueOffset(std::vector<uint8_t>& t, size_t i, uint32_t v) const { set32(t, 8 + 2 + 12 * i + 8, v); }
    void setNextDirectory(std::vector<uint8_t>& t, uint32_t v) const { set32(t, 8 + 2 + 12 * entries_.size(), v); }

    // The whole raw block: big-endian L (the block's own length), "Exif\0\0", the data.
    static std::vector<uint8_t> exifBlock(const std::vector<uint8_t>& tiff)
    {
        const size_t length = tiff.size() + 8;
        std::vector<uint8_t> b = {uint8_t(length >> 8), uint8_t(length), 'E', 'x', 'i', 'f', 0, 0};
        b.insert(b.end(), tiff.begin(), tiff.end());
        return b;
    }

private:
    struct Entry {
        uint16_t tag, type;
        uint32_t count;
        std::vector<uint8_t> bytes;
    };
    void putBytes(std::vector<uint8_t>& v, uint32_t x, int n) const
    {
        for (int i = 0; i < n; ++i)
            v.push_back(uint8_t(x >> (8 * (big_ ? n - 1 - i : i))));
    }
    void put16(std::vector<uint8_t>& v, uint16_t x) const { putBytes(v, x, 2); }
    void put32(std::vector<uint8_t>& v, uint32_t x) const { putBytes(v, x, 4); }
    void set32(std::vector<uint8_t>& t, size_t at, uint32_t x) const
    {
        std::vector<uint8_t> b;
        put32(b, x);
        for (int i = 0; i < 4; ++i)
            t[at + i] = b[i];
    }

    bool big_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> offsets_;
};

} // namespace vdr::testing
