/*
 * Names the box, handler, sample entry and brand types the reader compares against. Each is built
 * by FourCc so that it equals a type as ParseBoxHeader reads it.
 */
#pragma once

#include "codecs/Codec.h"

#include <cstdint>

// The box types the reader looks at, read little-endian as FourCc gives them.
namespace box {
constexpr uint32_t kFtyp = FourCc("ftyp");
constexpr uint32_t kMoov = FourCc("moov");
constexpr uint32_t kMdat = FourCc("mdat");
constexpr uint32_t kFree = FourCc("free");
constexpr uint32_t kSkip = FourCc("skip");
constexpr uint32_t kWide = FourCc("wide");
constexpr uint32_t kPnot = FourCc("pnot");
constexpr uint32_t kStyp = FourCc("styp");
constexpr uint32_t kSidx = FourCc("sidx");
constexpr uint32_t kMoof = FourCc("moof");
constexpr uint32_t kAvcC = FourCc("avcC");
constexpr uint32_t kHvcC = FourCc("hvcC");
// Read by ReadMaxBitRate inside an audio sample entry; a maximum of 0 gives no value.
constexpr uint32_t kBtrt = FourCc("btrt");
constexpr uint32_t kAv1C = FourCc("av1C");
// Found in an audio entry, either directly or inside a wave box. ReadEsds takes the codec from it,
// and for AAC the rate and channels too.
constexpr uint32_t kEsds = FourCc("esds");
constexpr uint32_t kTrak = FourCc("trak");
constexpr uint32_t kTkhd = FourCc("tkhd");
constexpr uint32_t kEdts = FourCc("edts");
constexpr uint32_t kElst = FourCc("elst");
constexpr uint32_t kMdia = FourCc("mdia");
constexpr uint32_t kMdhd = FourCc("mdhd");
constexpr uint32_t kHdlr = FourCc("hdlr");
constexpr uint32_t kMinf = FourCc("minf");
constexpr uint32_t kStbl = FourCc("stbl");
constexpr uint32_t kStsd = FourCc("stsd");
constexpr uint32_t kStts = FourCc("stts");
constexpr uint32_t kCtts = FourCc("ctts");
constexpr uint32_t kStsc = FourCc("stsc");
constexpr uint32_t kStsz = FourCc("stsz");
constexpr uint32_t kStz2 = FourCc("stz2");
// ReadChunkPackets takes chunk offsets from co64 only when stco is empty.
constexpr uint32_t kStco = FourCc("stco");
constexpr uint32_t kCo64 = FourCc("co64");
constexpr uint32_t kStss = FourCc("stss");
constexpr uint32_t kMvex = FourCc("mvex");
constexpr uint32_t kTrex = FourCc("trex");
constexpr uint32_t kTraf = FourCc("traf");
constexpr uint32_t kTfhd = FourCc("tfhd");
constexpr uint32_t kTfdt = FourCc("tfdt");
constexpr uint32_t kTrun = FourCc("trun");
constexpr uint32_t kMvhd = FourCc("mvhd");
// Looked into only one level deep: a wave inside a wave is skipped.
constexpr uint32_t kWave = FourCc("wave");
// A low byte of 1 in its first 16 bits turns the big-endian 24-bit, 32-bit and float PCM codes
// little-endian.
constexpr uint32_t kEnda = FourCc("enda");
constexpr uint32_t kDac3 = FourCc("dac3");
constexpr uint32_t kDec3 = FourCc("dec3");
constexpr uint32_t kDfLa = FourCc("dfLa");
// The same code names the ALAC sample entry. A box of this type inside that entry carries the
// config that ReadAlacBox reads.
constexpr uint32_t kAlac = FourCc("alac");
// Its width and byte order decide the codec of ipcm and fpcm entries.
constexpr uint32_t kPcmC = FourCc("pcmC");
// Handler types; 'text' is also QuickTime's text sample entry.
constexpr uint32_t kVide = FourCc("vide");
constexpr uint32_t kSoun = FourCc("soun");
constexpr uint32_t kSubt = FourCc("subt");
constexpr uint32_t kText = FourCc("text");
constexpr uint32_t kSbtl = FourCc("sbtl");
constexpr uint32_t kClcp = FourCc("clcp");
// Subtitle sample entries.
constexpr uint32_t kTx3g = FourCc("tx3g");
constexpr uint32_t kWvtt = FourCc("wvtt");
// Two trailing spaces make up the four characters.
constexpr uint32_t kQuickTimeBrand = FourCc("qt  ");
} // namespace box
