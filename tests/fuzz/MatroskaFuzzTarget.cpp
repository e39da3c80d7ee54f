// libFuzzer entry: any bytes, read by the Matroska reader (see ReaderFuzz.h).
#include "containers/matroska/MatroskaReader.h"
#include "tests/fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzReader(ReadMatroska, data, size);
}
