#pragma once

#include "codecs/AudioFrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Enough of an AC-3 syncframe for its syncinfo and the bsi up to lfeon, and
// of an E-AC-3 one for its bsi up to bsid.
constexpr size_t kAc3HeaderBytes = 7;

// The AC-3 or E-AC-3 syncframe at the start of `bytes`, told apart by bsid
// (up to 10 for AC-3, 11 to 16 for E-AC-3): AC-3's size from frmsizecod and
// fscod, 1536 samples; E-AC-3's from frmsiz, 256 samples a block. Channels
// count the full-bandwidth ones of acmod and the LFE. None where the bytes do
// not start a valid syncframe or hold fewer than kAc3HeaderBytes.
std::optional<AudioFrameHeader> ReadAc3Header(std::span<const uint8_t> bytes);
