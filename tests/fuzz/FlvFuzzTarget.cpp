// libFuzzer entry: any bytes, read by the Flv reader for every stream (see
// EveryStreamFuzz.h) and for its video (see ReaderFuzz.h).
#include "containers/flv/FlvReader.h"
#include "tests/fuzz/EveryStreamFuzz.h"
#include "tests/fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEveryStream(ReadFlv, data, size);
    return FuzzReader(ReadFlv, data, size);
}
