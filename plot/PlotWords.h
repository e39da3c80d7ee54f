#pragma once

#include "codecs/FrameType.h"

#include <string>

// The languages the graph speaks: Japanese as the window does, English for
// images shared beyond Japanese readers.
enum class PlotLanguage { Japanese, English };

// Words around a number, which some languages put first and others last.
struct PlotPhrase {
    const char* before;
    const char* after;

    std::string With(const std::string& number) const { return before + number + after; }
};

// Words around two numbers.
struct PlotPhrase2 {
    const char* before;
    const char* between;
    const char* after;

    std::string With(const std::string& first, const std::string& second) const
    {
        return before + first + between + second + after;
    }
};

// A frame type's name: in the legend, for the frames of that type, and in
// the pointer's readout, for one frame.
struct FrameTypeWords {
    const char* legend;
    const char* one;
};

// What a stream's units are called: a video stream's frames, or the packets
// of the other streams, whose key flags and types say nothing.
struct UnitWords {
    const char* one; // before a unit's number, and the name of the axis's second row
    const char* many; // before a range of them
    PlotPhrase count; // a number of them
    const char* number; // the axis of their numbers, without a time base
    const char* plain; // the bars' legend: not key frames, or packets
    const char* empty;
    PlotPhrase peakFrom; // where the peak's window starts
    const char* none; // a stream without any
};

// A stream's kind as the stream choice and the streams view name it.
struct StreamKindWords {
    const char* video;
    const char* audio;
    const char* subtitle;
    const char* data;
};

// Every word the graph writes, in one language: the window and the command
// line's images take them from here, so the painter holds no words.
struct PlotWords {
    UnitWords frameUnits;
    UnitWords packetUnits;
    const char* keyFrame;
    FrameTypeWords iFrames, pFrames, bFrames, untypedFrames; // of a typed stream's frames
    PlotPhrase secondBars; // bars of T seconds
    PlotPhrase frameBars; // bars of N frames
    const char* gopBars;
    PlotPhrase slidingRate; // the line over a window of T seconds
    const char* average;
    const char* peak;
    const char* time;
    const char* key;
    const char* notKey;
    const char* length;
    const char* min;
    const char* max;
    const char* gop;
    const char* range; // between the ends of a run of frames or times
    PlotPhrase aside; // brackets around words set aside
    const char* noRate;
    const char* noGops; // the GOPs view of a stream whose key frames say none
    const char* noGopsFigure; // the statistics' GOP item then
    const char* cutFile; // the file ends before its tables do
    PlotPhrase2 fewerFrames; // the frames the headers promise, and those found
    const char* keyFramesUnknown; // no index tells them and the frames cannot be typed
    const char* kbps;
    const char* fps;
    // The views, as the graph window offers them.
    const char* framesView;
    const char* secondsView;
    const char* gopsView;
    const char* streamsView;
    // The streams view: each stream's part, the container's, their total.
    StreamKindWords kinds;
    const char* container;
    const char* total;
    const char* kHz;
    const char* channels; // after a number of channels
    PlotPhrase streamCount;
    const char* noStreams; // the file's streams could not be read, or lie too far apart
    // The --vbv strip under the graph, and the --compare legend.
    const char* bufferFullness;
    PlotPhrase underflows; // a number of frames that underflowed
};

const PlotWords& PlotWordsFor(PlotLanguage language);

// The words for frames of `type`.
const FrameTypeWords& TypeWords(const PlotWords& words, FrameType type);

// The words for a video stream's frames, or for the packets of another kind
// of stream.
const UnitWords& UnitsOf(const PlotWords& words, bool video);
