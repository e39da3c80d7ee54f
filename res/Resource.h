#pragma once

// Identifiers of the main dialog, its controls and the string table.

constexpr int IDD_MAIN_DIALOG = 102;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDC_STATIC = -1;
constexpr int IDC_OPEN = 1000;
constexpr int IDC_WIDTH = 1001;
constexpr int IDC_HEIGHT = 1002;
constexpr int IDC_FRAME_COUNT = 1003;
constexpr int IDC_FRAME_RATE = 1004;
constexpr int IDC_SAVE_FRAME_INFO = 1006;
constexpr int IDC_EACH_FRAME = 1007;
constexpr int IDC_EVERY_N_FRAMES = 1008;
constexpr int IDC_N_FRAMES = 1009;
constexpr int IDC_SIZE_MODE = 1014;
constexpr int IDC_SIZE_UNIT = 1015;
constexpr int IDC_SHOW_GRAPH = 1016;

constexpr unsigned IDS_NOT_OPENED = 1;
constexpr unsigned IDS_CREATE_FAILED = 2;
constexpr unsigned IDS_READ_FAILED = 3;
constexpr unsigned IDS_EXPORT_DONE = 4;
// A failed open: the first line, then the reason.
constexpr unsigned IDS_OPEN_FAILED = 5;
constexpr unsigned IDS_OPEN_NOT_FOUND = 6;
constexpr unsigned IDS_OPEN_ACCESS_DENIED = 7;
constexpr unsigned IDS_OPEN_NOT_REGULAR_FILE = 8;
constexpr unsigned IDS_OPEN_NOT_VIDEO = 9;
constexpr unsigned IDS_OPEN_DAMAGED = 10;
constexpr unsigned IDS_OPEN_IN_USE = 11;
constexpr unsigned IDS_OPEN_NO_VIDEO = 12;
constexpr unsigned IDS_OPEN_UNREADABLE = 13;
constexpr unsigned IDS_OPEN_UNSUPPORTED = 19; // followed by the format's name
// The graph saved under a name whose extension names no image format.
constexpr unsigned IDS_IMAGE_EXTENSION_UNKNOWN = 14;
// The choosers' filters: "text|pattern|text|pattern||".
constexpr unsigned IDS_FILTER_VIDEO = 15;
constexpr unsigned IDS_FILTER_REPORT = 16;
constexpr unsigned IDS_FILTER_IMAGE = 17;
// A report that could not be written; %1 is the file's full path.
constexpr unsigned IDS_DISK_FULL = 18;
// A save chooser's answer that names the open video; %s is the file's name.
constexpr unsigned IDS_SAVE_OVER_OPEN_VIDEO = 20;
// The graph window's line on the frame types read in the background: how far
// (followed by the percentage), done, and a codec whose frames have no type.
constexpr unsigned IDS_TYPES_READING = 21;
constexpr unsigned IDS_TYPES_DONE = 22;
constexpr unsigned IDS_TYPES_UNKNOWN = 23;
// What the frame-count field says of a file without any video stream.
constexpr unsigned IDS_NO_VIDEO_SHOWN = 24;
