// Environment, mail, window, export and tax settings of the system folder.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/Conversion.h"
#include "services/cFileUtilities.h"

namespace {

// The map products the new version still offers; any other choice is cleared.
const QStringList kMapProducts = {"PROATLASW3", "PROATLASW2", "PROATLASSV", "MAPPLE"};

// The entry itself stays in the section and only its value is emptied. The comparison is exact and
// case-sensitive, so MAPPLE is kept while mapple is cleared. A section without an エリア entry is
// left as it is.
void keepKnownMap(cGroupItem& section) {
    const cSubItemPtr entry = section.cSubItems().FindItem(0, QStringLiteral("エリア"), 1);
    if (entry && !kMapProducts.contains(vb::Text(entry->Value()))) entry->setValue(QString());
}

// A file name, optionally with a prefix and below subfolders, of the system folder.
QString systemFilePattern(const QString& name) {
    return QStringLiteral(R"(\\(?:b_|t_)?(system\\)(.*?)") + name + QStringLiteral(R"(\.ini)$)");
}

}  // namespace

ProcedureResult cZelkFileConvertCore::DoSysEnv() {
    const SettingsFile file{.procedure = QStringLiteral("DoSysEnv"),
                            .caption = QStringLiteral("コンバート中 → SysEnv.ini"),
                            .pattern = systemFilePattern(QStringLiteral("sysenv"))};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        // MAP is the one section here with an edit function; those added below carry a name alone.
        SettingsSections sections = {{QStringLiteral("Mailer")}, {QStringLiteral("MAP"), keepKnownMap}};
        for (const char* name : {"MAP_2K", "MAP_W2", "MAP_SV", "FAX", "INFORMATION", "Option", "AutoComplete",
                                 "ImageFolder", "Stepmail_Scheduler", "TouImageFolder", "Edition"})
            sections.push_back({QString::fromUtf8(name)});
        convertSections(source, target, sections);
    });
}

ProcedureResult cZelkFileConvertCore::DoSysMail() {
    const SettingsFile file{.procedure = QStringLiteral("DoSysMail"),
                            .caption = QStringLiteral("コンバート中 → SysMail.ini"),
                            .pattern = systemFilePattern(QStringLiteral("sysmail"))};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        // The list is built anew for each source and target pair, so nothing carries over from one
        // file to the next.
        SettingsSections sections;
        for (const char* name : {"MailSend", "MailMast", "Property", "Parameter", "Edition"})
            sections.push_back({QString::fromUtf8(name)});
        convertSections(source, target, sections);
    });
}

// Because the shared pattern allows text before the name, old_windat.ini matches as well as
// windat.ini.
ProcedureResult cZelkFileConvertCore::DoWinDat() {
    const SettingsFile file{.procedure = QStringLiteral("DoWinDat"),
                            .caption = QStringLiteral("コンバート中 → WinDat.ini"),
                            .pattern = systemFilePattern(QStringLiteral("windat"))};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        convertSections(source, target, {{QStringLiteral("WINDOW")}, {QStringLiteral("Edition")}});
    });
}

ProcedureResult cZelkFileConvertCore::DoSysTax() {
    const SettingsFile file{.procedure = QStringLiteral("DoSysTax"),
                            .caption = QStringLiteral("コンバート中 → SysTax.ini"),
                            .pattern = systemFilePattern(QStringLiteral("systax"))};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        convertSections(source, target, {{QStringLiteral("PakingTax")}, {QStringLiteral("Edition")}});
    });
}

// The export settings replace the new file whole. The bytes are copied as they are: decoding and
// encoding again could change a character that the code page spells in two ways.
ProcedureResult cZelkFileConvertCore::DoSysExp() {
    const SettingsFile file{
        .procedure = QStringLiteral("DoSysExp"),
        .caption = QStringLiteral("コンバート中 → SysExp.ini"),
        .pattern = QStringLiteral(R"(\\(?:b_|t_)?(system\\)(?:b_|t_)?(sysexp\d{1,}\.ini)$)")};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        // The whole-file write has to come before the section pass. In the other order it would
        // overwrite whatever that pass had put into the target's Edition section.
        fs::writeFile(target, fs::readFile(source));
        convertSections(source, target, {{QStringLiteral("Edition")}});
    });
}
