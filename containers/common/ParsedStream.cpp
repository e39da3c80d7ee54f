/*
 * Copies the stream's identity and format fields into a fresh ParsedStream; frames, codec config,
 * offsets and every other field keep their defaults.
 */
#include "containers/common/ParsedStream.h"

ParsedStream DeclarationOf(const ParsedStream& stream)
{
    ParsedStream declaration;
    declaration.container = stream.container;
    declaration.kind = stream.kind;
    declaration.codec = stream.codec;
    declaration.language = stream.language;
    declaration.width = stream.width;
    declaration.height = stream.height;
    declaration.sampleRate = stream.sampleRate;
    declaration.channels = stream.channels;
    declaration.timeBase = stream.timeBase;
    return declaration;
}
