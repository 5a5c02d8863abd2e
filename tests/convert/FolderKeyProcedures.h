#pragma once

// The folder keys in the driver's list order, each with the procedure it runs as the fake cores note
// the call (tests/convert/FakeConvertCores.h): log in the log stage, mail in the mail stage, the rest
// in the system stage.
struct FolderKeyProcedure {
    const char* key;
    const char* procedure;
};

inline constexpr FolderKeyProcedure kFolderKeyProcedures[] = {
    {"system", "DoSystem"},
    {"draw", "DoDraw(false)"},
    {"html", "DoHtml(false)"},
    {"icon", "DoIcon"},
    {"log", "DoLog"},
    {"mail", "DoMail"},
    {"plan", "DoPlan"},
    {"output", "DoOutput"},
    {"reins", "DoReins"},
    {"agent", "DoAgent"},
    {"jpeg", "DoJpeg(false)"},
    {"temp", "DoTemp(false)"},
    {"placement", "DoPlacement"},
    {"adv", "DoAdv"},
    {"sns", "DoSns"},
    {"plugin", "DoPlugin"},
    {"db", "DoDb"},
    {"dyn", "DoDyn"},
    {"inquiry", "DoInquiry"},
    {"filemanager", "DoFileManager"},
    {"custfilemanager", "DoCustFileManager"},
    {"zipup", "DoZipup"},
};
