// libFuzzer entry: any bytes, read by the Flv reader (see ReaderFuzz.h).
#include "containers/flv/FlvReader.h"
#include "tests/fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzReader(ReadFlv, data, size);
}
