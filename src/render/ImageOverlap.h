#pragma once

// Which input images overlap, and pairs of colour samples taken at the same
// panorama direction in two overlapping images for the photometric fit.
// Every mapping goes through Mappers built on the stack from the images'
// camera geometry.

#include <cstdint>
#include <functional>
#include <vector>

namespace vdr {

class InputImage;

struct OverlapSample {
    // Distance from the image centre over the half diagonal; -1 marks a
    // candidate already drawn.
    double radiusA = 0.0;
    double radiusB = 0.0;
    // Channels 0..2 in memory order (0..1), then opacity (0..1).
    float colourA[4] = {0, 0, 0, 0};
    float colourB[4] = {0, 0, 0, 0};
    // Indices into the panorama's image list, written by the caller.
    int32_t imageA = 0;
    int32_t imageB = 0;
    uint8_t floatA = 0;
    uint8_t floatB = 0;
};

// {first, second} with first < second.
struct ImagePair {
    int32_t first = 0;
    int32_t second = 0;
};

// Draws samples of the pair from the third version of each image (A's pixels,
// B sampled bilinearly where A's pixels land in B). Writes at most maxCount
// records and their number to `count`; returns the number of candidates.
// `fraction` (at most 1) is the share of candidates to keep, never fewer
// than 4; fewer than 4 candidates give none. Draws from the calling thread's
// generator (crtRand), which the caller seeds. Sets B's kernel table to
// bilinear.
int32_t collectOverlapSamples(InputImage& imageB, InputImage& imageA, OverlapSample* samples, int32_t& count,
                              int32_t maxCount, double fraction);

// One pair's part in collecting the samples of many pairs.
struct OverlapPairRequest {
    InputImage* imageB = nullptr;
    InputImage* imageA = nullptr;
    OverlapSample* samples = nullptr;
    int32_t maxCount = 0;
    // Written: the records drawn, and the candidates (the answer of
    // collectOverlapSamples).
    int32_t count = 0;
    int32_t candidates = 0;
    // Above 0: the samples come from the candidates whose 8-bit colour in A
    // differs from none of its eight neighbours' by more than this (0..1,
    // in any channel), as long as those are enough for the records the
    // pair would draw from all of its candidates; fewer keep every
    // candidate. 0 draws from every candidate.
    double flatStep = 0.0;
};

// collectOverlapSamples for every request in turn, with the same samples
// and the same draws from the calling thread's generator; the rows of a
// few pairs at a time map in one parallel loop, which keeps the workers
// busy where one pair's rows are few. progress, when set, hears the share
// of the pairs done before each group of pairs, on the calling thread.
void collectOverlapSamples(std::vector<OverlapPairRequest>& requests, double fraction,
                           const std::function<void(double)>& progress = {});

// The drawing step on a candidate list (marks drawn candidates with radiusA -1).
int32_t drawOverlapSamples(std::vector<OverlapSample>& candidates, OverlapSample* samples, int32_t& count,
                           int32_t maxCount, double fraction);

// A colour is usable when at least two of its three channels lie above
// 0.015 and at least two below 0.985.
bool overlapColourUsable(const float* colour);

// Appends {i, j} for every pair whose probe points (corners, edge midpoints
// and centre of the second version) map into each other.
void findOverlappingPairs(const std::vector<InputImage*>& images, std::vector<ImagePair>& pairs);

// On the first version of both: overlapFraction = 1 - (angle between the
// centre directions) / (the larger diagonal angle), written first; far
// apart images are rejected by that angle before any point is mapped.
// tolerance in degrees.
bool imagesOverlap(const InputImage& image, const InputImage& other, double tolerance, double& overlapFraction);
// Whether `image` overlaps any image of the list.
bool overlapsAnyImage(const InputImage& image, const std::vector<InputImage*>& images, double tolerance);

} // namespace vdr
