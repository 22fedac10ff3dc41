#pragma once

// A print device that records what is asked of it: a page of a chosen size
// and resolution, every call as one line of text, and failures scripted per
// step (the n-th call of a step fails).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/PrintDevice.h"

namespace korvane::test {

class RecordingPrintDevice final : public vdr::platform::PrintDevice {
public:
    enum Step { StartDoc, StartPage, EndPage, EndDoc, StretchBits, StepCount };

    RecordingPrintDevice(int32_t pageWidth, int32_t pageHeight, int32_t dpiX, int32_t dpiY)
        : width_(pageWidth), height_(pageHeight), dpiX_(dpiX), dpiY_(dpiY)
    {
    }

    // The call-th call (1 = the first) of the step answers failure.
    void failOnCall(Step step, int call) { failures_[step].insert(call); }

    int32_t pageWidthPx() const override { return width_; }
    int32_t pageHeightPx() const override { return height_; }
    int32_t resolutionX() const override
    {
        ++resolutionQueries;
        return dpiX_;
    }
    int32_t resolutionY() const override
    {
        ++resolutionQueries;
        return dpiY_;
    }

    bool startDoc(const std::wstring& name) override
    {
        std::string text(name.begin(), name.end());
        return answer(StartDoc, "startDoc " + text);
    }
    bool startPage() override { return answer(StartPage, "startPage"); }
    bool endPage() override { return answer(EndPage, "endPage"); }
    bool endDoc() override { return answer(EndDoc, "endDoc"); }
    void flush() override { calls.push_back("flush"); }
    void setTransparentBackground() override { calls.push_back("transparentBackground"); }
    void enableColorMatching() override { calls.push_back("colorMatching"); }
    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override
    {
        calls.push_back("line " + numbers({x0, y0, x1, y1}));
    }
    void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) override
    {
        calls.push_back("fill " + numbers({left, top, right, bottom, int64_t(rgb)}));
    }
    bool stretchBits(int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight, int32_t srcX, int32_t srcY,
                     int32_t srcWidth, int32_t srcHeight, const vdr::platform::PrintBitmap& bitmap) override
    {
        bitmaps.push_back(bitmap);
        if (keepPixels) {
            // The source rectangle top row first, four bytes a pixel.
            std::vector<uint8_t> pixels;
            for (int32_t j = 0; j < srcHeight; ++j) {
                const int32_t memoryRow = srcY + srcHeight - 1 - j;
                if (memoryRow < 0 || memoryRow >= bitmap.height || srcX < 0 || srcX + srcWidth > bitmap.width)
                    break;
                const uint8_t* from = bitmap.bits + (size_t(memoryRow) * bitmap.width + srcX) * 4;
                pixels.insert(pixels.end(), from, from + size_t(srcWidth) * 4);
            }
            stretchedPixels.push_back(std::move(pixels));
        }
        return answer(StretchBits, "stretch " + numbers({destX, destY, destWidth, destHeight, srcX, srcY, srcWidth,
                                                         srcHeight, bitmap.width, bitmap.height,
                                                         int64_t(bitmap.iccLength)}));
    }

    std::vector<std::string> calls;
    // The bitmaps' bits are the caller's and gone after the call; with
    // keepPixels each stretch's source rectangle is copied here.
    std::vector<vdr::platform::PrintBitmap> bitmaps;
    bool keepPixels = false;
    std::vector<std::vector<uint8_t>> stretchedPixels;
    mutable int resolutionQueries = 0;

private:
    static std::string numbers(std::initializer_list<int64_t> values)
    {
        std::string text;
        for (int64_t v : values) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(v);
        }
        return text;
    }
    bool answer(Step step, std::string call)
    {
        const bool ok = failures_[step].count(++counts_[step]) == 0;
        calls.push_back(std::move(call) + (ok ? "" : " failed"));
        return ok;
    }

    int32_t width_, height_, dpiX_, dpiY_;
    std::set<int> failures_[StepCount];
    int counts_[StepCount] = {};
};

} // namespace korvane::test
