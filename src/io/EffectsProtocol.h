#pragma once

// The binary interface between the program and its effects plug-in: entry
// signature and names, command codes, the 400-byte host record the plug-in
// reads by offset, and the 16-byte information record of a stored effect
// step. A plug-in includes this header on its own; it depends on no type or
// global of the core library.

#include <cstddef>
#include <cstdint>

#include "io/PluginProtocol.h"

namespace vdr {

struct EffectsHostRecord;

// Every exported entry: command, host record (or null), in/out pointer.
extern "C" {
using EffectsEntryFunction = void (*)(uint32_t command, EffectsHostRecord* host, void* inOut);
}

// The first effect's entry; the n-th is this name followed directly by n
// in decimal (2, 3, ...).
inline constexpr const char* kEffectsEntryName = "FXEntry";

namespace effects_command {
inline constexpr uint32_t kRunDialog = 1;     // in/out: int, 1 means apply
inline constexpr uint32_t kConfirm = 2;       // in/out: value preset 0, non-zero means go on
inline constexpr uint32_t kPrepare = 3;       // in/out: 8-byte value preset 0, not read
inline constexpr uint32_t kApplyBand = 4;     // in/out: 16-byte scratch area
inline constexpr uint32_t kMenuText = 5;      // in/out: const char16_t** receiving the menu text
inline constexpr uint32_t kKeyRecord = 7;     // in/out: pointer preset null; 16-bit key at byte 8
inline constexpr uint32_t kInfo = 32;         // null record; in/out: const EffectInfoRecord**
inline constexpr uint32_t kSetParameters = 33; // null record; in/out: const EffectInfoRecord**
} // namespace effects_command

// Byte offset of the effect key inside the record that command 7 answers.
inline constexpr size_t kEffectKeyOffset = 8;

// Commands 32 and 33: the effect's key and its current parameters.
struct EffectInfoRecord {
    uint32_t key = 0;
    uint32_t parameterLength = 0;
    const uint8_t* parameters = nullptr;
};
static_assert(sizeof(EffectInfoRecord) == 16);
static_assert(offsetof(EffectInfoRecord, key) == 0);
static_assert(offsetof(EffectInfoRecord, parameterLength) == 4);
static_assert(offsetof(EffectInfoRecord, parameters) == 8);

extern "C" {
using EffectsNothingFn = void (*)();
using EffectsZeroFn = intptr_t (*)();
// Row access: flag 0 to write, any other value to read.
using EffectsRowAccessFn = uint8_t* (*)(int32_t row, int32_t flag);
using EffectsRowReleaseFn = void (*)(int32_t row);
using EffectsBandRowFn = uint8_t* (*)(int32_t row);
// Display colour transforms of a rectangle of an 8-bit image and of a row of
// 32-bit pixels, through the colour object at 128.
using EffectsRectTransformFn = void (*)(void* colorObject, void* image, int32_t left, int32_t top,
                                        int32_t right, int32_t bottom);
using EffectsRowTransformFn = void (*)(void* colorObject, float* pixels, int32_t count);
using EffectsScaleFactorFn = double (*)();
using EffectsScaleDialogFn = void (*)(void* widget, int32_t flag);
}

// The host record (machine byte order, 8-byte pointers). "Job" fields come
// from the job the host runs and are 0 in every job the program runs today.
struct EffectsHostRecord {
    int32_t height = 0;                 // 0   rows
    int32_t width = 0;                  // 4   pixels
    int64_t job8 = 0;                   // 8
    int64_t job16 = 0;                  // 16
    int64_t job24 = 0;                  // 24
    uint8_t* bandBase = nullptr;        // 32  row y of the band at base + y * width * bytes per pixel
    void* mainWindow = nullptr;         // 40
    int32_t job48 = 0;                  // 48
    int32_t firstRow = 0;               // 52  first row of the band
    int32_t width2 = 0;                 // 56  the width again
    int32_t lastRow = 0;                // 60  last row of the band, inclusive
    uint64_t zero64 = 0;                // 64
    uint64_t zero72 = 0;                // 72
    int32_t job80 = 0;                  // 80
    uint8_t unused84[12] = {};          // 84
    int32_t job96 = 0;                  // 96
    int32_t job100 = 0;                 // 100
    uint8_t unused104[16] = {};         // 104
    int32_t job120 = 0;                 // 120
    int32_t job124 = 0;                 // 124 byte value, zero-extended
    int32_t colorObject = 0;            // 128 colour object of 240 and 248: always absent
    int32_t padding132 = 0;             // 132
    uint64_t zero136 = 0;               // 136
    EffectsNothingFn nothing144 = nullptr;  // 144
    EffectsZeroFn zero152 = nullptr;        // 152
    EffectsZeroFn zero160 = nullptr;        // 160
    int32_t job168 = 0;                 // 168 byte value, sign-extended
    int32_t job172 = 0;                 // 172
    EffectsNothingFn nothing176 = nullptr;  // 176
    EffectsNothingFn nothing184 = nullptr;  // 184
    uint8_t unused192[8] = {};          // 192
    EffectsRowAccessFn rowAccess = nullptr;   // 200
    EffectsRowReleaseFn rowRelease = nullptr; // 208
    EffectsBandRowFn bandRow = nullptr;       // 216
    EffectsNothingFn bandIdle = nullptr;      // 224 null for the dialog call
    int32_t pixelType = 0;              // 232
    int32_t padding236 = 0;             // 236
    EffectsRectTransformFn displayRectTransform = nullptr; // 240
    EffectsRowTransformFn displayRowTransform = nullptr;   // 248
    void* panorama = nullptr;           // 256 null in the replay of stored steps
    EffectsScaleFactorFn uiScaleFactor = nullptr;  // 264
    EffectsScaleDialogFn scaleDialog = nullptr;    // 272
    void* panoramaDerived1 = nullptr;   // 280 set only with a panorama
    void* panoramaDerived2 = nullptr;   // 288
    PluginConvertRowFn convertRow = nullptr; // 296 the image plug-ins' row conversion
    uint8_t zero304[96] = {};           // 304
};

static_assert(sizeof(EffectsHostRecord) == 400);
static_assert(offsetof(EffectsHostRecord, height) == 0);
static_assert(offsetof(EffectsHostRecord, width) == 4);
static_assert(offsetof(EffectsHostRecord, job8) == 8);
static_assert(offsetof(EffectsHostRecord, job16) == 16);
static_assert(offsetof(EffectsHostRecord, job24) == 24);
static_assert(offsetof(EffectsHostRecord, bandBase) == 32);
static_assert(offsetof(EffectsHostRecord, mainWindow) == 40);
static_assert(offsetof(EffectsHostRecord, job48) == 48);
static_assert(offsetof(EffectsHostRecord, firstRow) == 52);
static_assert(offsetof(EffectsHostRecord, width2) == 56);
static_assert(offsetof(EffectsHostRecord, lastRow) == 60);
static_assert(offsetof(EffectsHostRecord, zero64) == 64);
static_assert(offsetof(EffectsHostRecord, zero72) == 72);
static_assert(offsetof(EffectsHostRecord, job80) == 80);
static_assert(offsetof(EffectsHostRecord, job96) == 96);
static_assert(offsetof(EffectsHostRecord, job100) == 100);
static_assert(offsetof(EffectsHostRecord, job120) == 120);
static_assert(offsetof(EffectsHostRecord, job124) == 124);
static_assert(offsetof(EffectsHostRecord, colorObject) == 128);
static_assert(offsetof(EffectsHostRecord, zero136) == 136);
static_assert(offsetof(EffectsHostRecord, nothing144) == 144);
static_assert(offsetof(EffectsHostRecord, zero152) == 152);
static_assert(offsetof(EffectsHostRecord, zero160) == 160);
static_assert(offsetof(EffectsHostRecord, job168) == 168);
static_assert(offsetof(EffectsHostRecord, job172) == 172);
static_assert(offsetof(EffectsHostRecord, nothing176) == 176);
static_assert(offsetof(EffectsHostRecord, nothing184) == 184);
static_assert(offsetof(EffectsHostRecord, rowAccess) == 200);
static_assert(offsetof(EffectsHostRecord, rowRelease) == 208);
static_assert(offsetof(EffectsHostRecord, bandRow) == 216);
static_assert(offsetof(EffectsHostRecord, bandIdle) == 224);
static_assert(offsetof(EffectsHostRecord, pixelType) == 232);
static_assert(offsetof(EffectsHostRecord, displayRectTransform) == 240);
static_assert(offsetof(EffectsHostRecord, displayRowTransform) == 248);
static_assert(offsetof(EffectsHostRecord, panorama) == 256);
static_assert(offsetof(EffectsHostRecord, uiScaleFactor) == 264);
static_assert(offsetof(EffectsHostRecord, scaleDialog) == 272);
static_assert(offsetof(EffectsHostRecord, panoramaDerived1) == 280);
static_assert(offsetof(EffectsHostRecord, panoramaDerived2) == 288);
static_assert(offsetof(EffectsHostRecord, convertRow) == 296);
static_assert(offsetof(EffectsHostRecord, zero304) == 304);

} // namespace vdr
