#pragma once

// The conv.ini files that cannot serve a start, shared by the wizard's and the console's tests: each
// start must tell it, naming the file's path and how to restore it, and end there.
struct BrokenConvIni {
    const char* name;
    const char* content;  // nullptr: none
    const char* problem;  // after "設定ファイル conv.ini"; "%1" is its path
};

inline constexpr BrokenConvIni kBrokenConvInis[] = {
    {"Missing", nullptr, " が見つかりません（%1）。"},
    {"OneKeyLeftByAnEarlierClose", "[ConveterSettings]\r\nFolderHistory=/srv/old\r\n",
     "（%1）に [DatabasePasswords] セクションがないか、空です。"},
};
