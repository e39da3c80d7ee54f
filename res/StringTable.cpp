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
    case IDS_OPEN_NOT_AVI: return "AVIファイルではありません。";
    case IDS_OPEN_DAMAGED: return "ファイルが壊れていて読み込めません。";
    case IDS_OPEN_IN_USE: return "ほかのプログラムが書き込み中です。";
    case IDS_OPEN_NO_VIDEO: return "ビデオストリームがありません。";
    case IDS_OPEN_UNREADABLE: return "ファイルを読み込めません。";
    case IDS_SAVE_OVER_OPEN_VIDEO: return "%s は開いている動画ファイルです。\n上書きできません。";
    default: return nullptr;
    }
}
