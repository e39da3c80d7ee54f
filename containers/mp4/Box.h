#pragma once

#include "base/ByteCursor.h"

#include <cstdint>
#include <optional>
#include <span>

constexpr size_t kBoxHeaderBytes = 8;
constexpr size_t kLargeBoxHeaderBytes = 16;

// A box header as written: its type, the bytes of the header itself (8, or 16
// with a 64-bit size) and the whole box's size, none for "to the end of what
// holds it" (a size field of 0).
struct BoxHeader {
    uint32_t type = 0;
    size_t headerBytes = kBoxHeaderBytes;
    std::optional<uint64_t> size;
};

// Decodes the header at the start of `bytes`. False when the bytes are too few
// or the size is smaller than the header it is written in.
[[nodiscard]] bool ParseBoxHeader(std::span<const uint8_t> bytes, BoxHeader& header);

// A box inside a buffer: its type and the bytes after its header.
struct Box {
    uint32_t type = 0;
    std::span<const uint8_t> body;
};

// Walks the boxes that follow each other in a buffer (a box's body). Each step
// moves forward by at least one header, so a walk ends. A box that runs past
// the buffer ends the walk and is not given.
class BoxList {
public:
    explicit BoxList(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    [[nodiscard]] bool Next(Box& box);

private:
    std::span<const uint8_t> m_bytes;
};

// The first box of `type` among those in `bytes`.
std::optional<Box> FindBox(std::span<const uint8_t> bytes, uint32_t type);

// Reads a full box's version and flags.
[[nodiscard]] bool ReadFullBoxHeader(ByteCursor& cursor, uint8_t& version, uint32_t& flags);
