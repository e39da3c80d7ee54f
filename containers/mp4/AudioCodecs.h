#pragma once

#include "codecs/Codec.h"

#include <cstdint>

// The audio codecs MP4 and QuickTime sample entries and esds object types
// name, and how an entry's fields and boxes refine them.

// What a sample entry's type names before its fields refine it; Unknown where
// it names no audio codec we know.
CodecId AudioCodecOfEntry(uint32_t type);

// What an esds's objectTypeIndication names; Unknown where it names none.
// MPEG-1 and MPEG-2 audio come out as MP3: only their frames tell the layer.
CodecId AudioCodecOfObjectType(uint8_t objectType);
bool IsMpegAudioObjectType(uint8_t objectType);

// QuickTime's 16-bit and 8-bit PCM codes carry samples of the width the entry
// states: twos and sowt 8, 24 or 32 bits, raw 16.
CodecId PcmOfWidth(CodecId codec, uint32_t bits);
// in24, in32, fl32 and fl64 are big-endian unless an enda box says otherwise.
CodecId LittleEndianPcm(CodecId codec);
// lpcm, from the width and flags of QuickTime's version 2 sound description.
CodecId LinearPcm(uint32_t bits, uint32_t flags);
// ISO's ipcm (integer) and fpcm (float), from their pcmC box.
CodecId IsoPcm(uint32_t entryType, uint32_t bits, bool littleEndian);

// The bits of one sample of one channel of raw PCM; 0 for other codecs.
uint32_t PcmSampleBits(CodecId codec);
