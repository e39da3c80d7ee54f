// libFuzzer entry: any bytes, read by the MpegTs reader (see ReaderFuzz.h).
#include "containers/mpegts/MpegTsReader.h"
#include "tests/fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzReader(ReadMpegTs, data, size);
}
