// libFuzzer entry: any bytes, read by the Mp4 reader for every stream (see
// EveryStreamFuzz.h) and for its video (see ReaderFuzz.h).
#include "containers/mp4/Mp4Reader.h"
#include "tests/fuzz/EveryStreamFuzz.h"
#include "tests/fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEveryStream(ReadMp4, data, size);
    return FuzzReader(ReadMp4, data, size);
}
