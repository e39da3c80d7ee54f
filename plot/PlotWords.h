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

// Every word the graph writes, in one language: the window and the command
// line's images take them from here, so the painter holds no words.
struct PlotWords {
    const char* frame; // before a frame's number, and the axis of frame numbers
    const char* frames; // before a range of frames
    PlotPhrase frameCount; // a number of frames
    const char* keyFrame;
    const char* otherFrame;
    const char* emptyFrame;
    FrameTypeWords iFrames, pFrames, bFrames, untypedFrames; // of a typed stream's frames
    PlotPhrase secondBars; // bars of T seconds
    PlotPhrase frameBars; // bars of N frames
    const char* gopBars;
    PlotPhrase slidingRate; // the line over a window of T seconds
    const char* average;
    const char* peak;
    PlotPhrase peakFrom; // where the peak's window starts
    const char* frameNumber;
    const char* time;
    const char* key;
    const char* notKey;
    const char* length;
    const char* min;
    const char* max;
    const char* gop;
    const char* range; // between the ends of a run of frames or times
    const char* noRate;
    const char* noFrames;
    const char* cutFile; // the file ends before its tables do
    PlotPhrase2 fewerFrames; // the frames the headers promise, and those found
    const char* keyFramesUnknown; // no index tells them and the frames cannot be typed
    const char* kbps;
    const char* fps;
    // The views, as the graph window offers them.
    const char* framesView;
    const char* secondsView;
    const char* gopsView;
    // The --vbv strip under the graph, and the --compare legend.
    const char* bufferFullness;
    PlotPhrase underflows; // a number of frames that underflowed
};

const PlotWords& PlotWordsFor(PlotLanguage language);

// The words for frames of `type`.
const FrameTypeWords& TypeWords(const PlotWords& words, FrameType type);
