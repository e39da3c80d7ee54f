// libFuzzer entry: any bytes, read by the Matroska reader for every stream (see
// EveryStreamFuzz.h) and for its video (see ReaderFuzz.h).
#include "containers/matroska/MatroskaReader.h"
#include "tests/fuzz/EveryStreamFuzz.h"
#include "tests/fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEveryStream(ReadMatroska, data, size);
    return FuzzReader(ReadMatroska, data, size);
}
