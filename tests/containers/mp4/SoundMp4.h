#pragma once

#include "tests/support/Mp4Builder.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// MP4 and QuickTime files of one track, as the audio rules need them: the
// sample entry as the test writes it, and chunks laid one after another in
// the mdat.
struct SoundRecipe {
    std::string majorBrand = "isom"; // "qt  " for QuickTime
    std::string handler = "soun";
    uint8_t stsdVersion = 0;
    std::vector<uint8_t> entry; // the whole sample entry box
    uint16_t language = 0x55C4; // packed "und"
    uint32_t timescale = 48000;
    std::vector<std::pair<uint32_t, uint32_t>> stts; // runs of (samples, delta); none: one per sample of 1
    uint32_t constantSize = 2; // stsz's one size for all; 0: `sizes`
    std::vector<uint32_t> sizes; // each sample's, where constantSize is 0
    std::vector<uint32_t> chunkSamples = {1}; // the samples of each chunk
    std::vector<uint8_t> data; // the mdat's first bytes; the rest are zeros
    uint64_t mdatShortBy = 0; // bytes the file ends before the chunks do
};

std::vector<uint8_t> BuildSoundMp4(const SoundRecipe& recipe);

// A sound sample entry: its reserved fields, `version`, channels, sample
// size and rate (16.16 fixed point), then `tail`: QuickTime's version 1 or
// 2 fields, and boxes.
std::vector<uint8_t> SoundEntry(std::string_view type, uint16_t version, uint16_t channels, uint16_t bits,
                                uint32_t rate, std::span<const uint8_t> tail = {});
// An esds of `objectType` with `specific` as its decoder specific information.
std::vector<uint8_t> Esds(uint8_t objectType, std::span<const uint8_t> specific = {});
// Three lower-case letters packed as mdhd holds them.
uint16_t PackedLanguage(std::string_view letters);
