#pragma once

#include <string>

// Why a video file could not be opened, whatever its container. Readers give
// the cause; each face (the window, the command line) has its own words.
enum class OpenError {
    None,
    NotFound, // no such file (or a folder on its path is missing)
    AccessDenied, // no permission to read it
    NotRegularFile, // a folder, FIFO, device or socket
    NotVideo, // not a file of a container we read
    Unsupported, // a container we recognise but do not read; OpenFailure::format names it
    NoVideoStream, // a container we read, without the video stream asked for
    Damaged, // its headers or tables cannot be read
    InUse, // another program holds it for writing
    Unreadable, // it could not be read for another reason
};

struct OpenFailure {
    OpenError error = OpenError::None;
    std::string format; // the container's name, for OpenError::Unsupported

    explicit operator bool() const { return error != OpenError::None; }
    friend bool operator==(const OpenFailure&, const OpenFailure&) = default;
};
