/*
 * Maps each IDS_ string id of Resource.h to its UTF-8 text, and returns null for any other id.
 */
#include "res/StringTable.h"

#include "res/Resource.h"

const char* LoadResString(unsigned id)
{
    switch (id) {
    case IDS_NOT_OPENED: return "動画ファイルが開かれていません。";
    case IDS_CREATE_FAILED: return "ファイルの作成に失敗しました。";
    case IDS_READ_FAILED: return "フレーム情報の取得に失敗しました。";
    case IDS_EXPORT_DONE: return "フレーム情報の出力は正常に終了しました。";
    case IDS_OPEN_FAILED: return "ファイルを開けませんでした。";
    case IDS_OPEN_NOT_FOUND: return "ファイルが見つかりません。";
    case IDS_OPEN_ACCESS_DENIED: return "ファイルを読み込む権限がありません。";
    case IDS_OPEN_NOT_REGULAR_FILE: return "通常のファイルではありません。";
    case IDS_OPEN_NOT_VIDEO:
        return "読み込める動画ファイルではありません（AVI、MP4/MOV、Matroska/WebM、FLV、MPEG-TS を読み込めます）。";
    case IDS_OPEN_DAMAGED: return "ファイルが壊れていて読み込めません。";
    case IDS_OPEN_IN_USE: return "ほかのプログラムが書き込み中です。";
    case IDS_OPEN_NO_VIDEO: return "ビデオストリームがありません。";
    case IDS_OPEN_UNREADABLE: return "ファイルを読み込めません。";
    // Ends in a colon and a space because the format's name is appended after it.
    case IDS_OPEN_UNSUPPORTED: return "対応していない動画形式です: ";
    case IDS_IMAGE_EXTENSION_UNKNOWN:
        return "この拡張子では保存できません。.png、.svg、.pdf のいずれかを付けてください。";
    // Every file Quorvel reads first, then AVI alone, as the chooser always offered.
    case IDS_FILTER_VIDEO:
        // Pairs of shown text and semicolon-separated patterns, each ended by "|", with "||"
        // closing the list; the two literals are joined into one by the compiler.
        return "動画ファイル|*.avi;*.mp4;*.m4v;*.mov;*.3gp;*.3g2;*.mkv;*.webm;*.flv;*.ts;*.m2ts;*.mts|"
               "AVI File(*.avi)|*.avi|All Files (*.*)|*.*||";
    case IDS_FILTER_REPORT: return "Tab Pause Text File(*.txt)|*.txt|All Files (*.*)|*.*||";
    // Every failed write or close is told as a full disk, whatever the system
    // said: the user's remedy is the same.
    case IDS_DISK_FULL: return "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。";
    case IDS_FILTER_IMAGE: return "PNG (*.png)|*.png|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf||";
    // %s takes the file's name; the \n splits the message over two lines.
    case IDS_SAVE_OVER_OPEN_VIDEO: return "%s は開いている動画ファイルです。\n上書きできません。";
    case IDS_TYPES_READING: return "フレーム種別を読み込み中… ";
    case IDS_TYPES_DONE: return "フレーム種別: 読み込み完了";
    case IDS_TYPES_UNKNOWN: return "フレーム種別: このコーデックでは判別できません";
    case IDS_NO_VIDEO_SHOWN: return "映像なし";
    // Ids 1 to 24 all have text; 0 or any number above 24 comes back as nullptr.
    default: return nullptr;
    }
}
