// libFuzzer entry: any bytes, read by the MpegTs reader for every stream (see
// EveryStreamFuzz.h) and for its video (see ReaderFuzz.h).
#include "containers/mpegts/MpegTsReader.h"
#include "tests/fuzz/EveryStreamFuzz.h"
#include "tests/fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEveryStream(ReadMpegTs, data, size);
    return FuzzReader(ReadMpegTs, data, size);
}
