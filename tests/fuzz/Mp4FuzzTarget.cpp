// libFuzzer entry: any bytes, read by the Mp4 reader (see ReaderFuzz.h).
#include "containers/mp4/Mp4Reader.h"
#include "tests/fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzReader(ReadMp4, data, size);
}
