#pragma once

#include "convert/IFileConvertCore.h"

#include "fileconv/CopyEngine.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/Database.h"
#include "platform/profile/FileEdits.h"
#include "platform/regexp/RegExp.h"
#include "services/cGroupItems.h"

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class cFileTimeStamp;
class cFileUtilities;
class cPrivateProfile;
class cProcessProgress;
class cZelkConvertCommon;

// The file conversion core: copies the old installation's data folders into the program folder and
// converts its settings files. Every file comes from the scanned-file list, never from a listing of
// the disk; the copy engine decides, copies and registers each file in the run's processed lists.
class cZelkFileConvertCore : public IFileConvertCore {
public:
    cZelkFileConvertCore();
    ~cZelkFileConvertCore() override;
    cZelkFileConvertCore(const cZelkFileConvertCore&) = delete;
    cZelkFileConvertCore& operator=(const cZelkFileConvertCore&) = delete;

    void setOldDatabase(jet::Database database) override { oldDb_ = std::move(database); }
    void setNewDatabase(jet::Database database) override { newDb_ = std::move(database); }
    void setOldMailDatabase(jet::Database database) { oldMailDb_ = std::move(database); }
    void setNewMailDatabase(jet::Database database) { newMailDb_ = std::move(database); }
    void setConvertDatabase(jet::Database database) override { convertDb_ = std::move(database); }
    void setProcessProgress(std::shared_ptr<cProcessProgress> progress) override {
        progress_ = std::move(progress);
    }
    void setOldApplicationFiles(cGroupItemsPtr files) override { oldApplicationFiles_ = std::move(files); }
    void setProcessedSourceFiles(cGroupItemsPtr files) override { processedSourceFiles_ = std::move(files); }
    void setProcessedTargetFiles(cGroupItemsPtr files) override { processedTargetFiles_ = std::move(files); }
    void setSystemName(const QString& name) override { systemName_ = name; }
    void setOldApplicationPath(const QString& path) override { oldApplicationPath_ = path; }
    void setOldInstallation(const OldInstallation& rule) override { oldInstallation_ = rule; }
    void setConvertEdition(qint32 edition) override;
    qint32 ConvertEdition() const override;
    void setForceOverride(bool force) override { forceOverride_ = force; }
    void setVersionMark(const QString& mark) override;
    void setAbort(bool abort) override { abort_ = abort; }
    bool ForceOverride() const { return forceOverride_; }
    bool Abort() const { return abort_; }
    const QString& SystemName() const { return systemName_; }

    // ---- data folders copied unchanged ----
    ProcedureResult DoAgent() override;
    ProcedureResult DoPlan() override;
    ProcedureResult DoReins() override;
    ProcedureResult DoLog() override;
    ProcedureResult DoMail() override;
    ProcedureResult DoInquiry() override;
    ProcedureResult DoFileManager() override;
    ProcedureResult DoCustFileManager() override;
    ProcedureResult DoIcon() override;
    ProcedureResult DoPlacement() override;
    ProcedureResult DoAdv() override;
    ProcedureResult DoPlugin() override;
    ProcedureResult DoZipup() override;
    // The calendar and step-mail log databases of the db folder, each copied as a file.
    ProcedureResult DoDb() override;
    // Copies what the whole pattern selects under the caption "コピー中 → " + name; an abort ends only
    // this copy, an error is raised to the caller.
    void DataBaseCopy(const QString& pattern, const QString& name);

    // ---- copy engine ----

    // The entries of every scanned file whose path the pattern matches (global, ignoring case), each
    // with the concatenated groups of its first match as Tag; nothing when none matches. A null list
    // means the scanned-file list, and the caller's variable is pointed at it.
    cSubItemsPtr GetMatchFiles(const QString& pattern, cGroupItemsPtr& list);
    // The same selection read in place: each file is its entry of the list, which the selection
    // keeps alive, and its tag's length when the tag ends the path (as the folder patterns' tags
    // do). A copy loop over most of the installation then costs two words a file, not an entry.
    struct MatchedFiles {
        struct File {
            const cSubItem* entry = nullptr;
            qint32 tag = 0;  // its length where it ends the path; else -1 - its place in tags
        };
        cGroupItemsPtr list;
        std::vector<File> files;
        QStringList tags;
        QString tagOf(const File& file, const QString& path) const;
    };
    MatchedFiles matchFiles(const QString& pattern, cGroupItemsPtr& list);
    // The copy engine's procedures: each hands on to CopyEngine.
    bool CheckCopyTarget(const QString& source, const QString& target, bool force, bool checkList);
    bool CheckConvertTarget(const QString& source, const QString& target, bool force, bool checkList);
    bool CopyFileOverwrite(const QString& source, const QString& target, bool registerPair);
    bool CopyTimeStamp(const QString& source, const QString& target);
    void RegisterProcessed(const QString& source, const QString& target, qint32 action);
    bool IsProcessed(const QString& source, bool byFolder);
    // An empty file at the path; failures are ignored.
    void CreateEmptyFile(const QString& path);

    // ---- paths into an old installation ----

    // The installation folder in the path replaced by the program folder; the path unchanged without one.
    QString TestReplacementDefaultPath(const QString& path);
    // The same when the tail's pattern follows the installation folder; its first group is kept.
    QString ReplacementDefaultPath(const QString& path, const QString& tail);
    // Gives the taken keys (mode 1: not ending in "Align"; else: ending in it) the values 1, 2, ... in
    // the order of their old values; FrozenCol and RowHeight are never taken.
    void RenumberColumnOrder(cGroupItem& group, qint16 mode);

    // "[total 個中 done 個まで処理完了] ", the head of the file loops' detail text.
    static QString ProgressCountText(qint32 total, qint32 done);

    // ---- flyer and information image numbers ----

    // The new image number of an old one, compared as whole text; anything unknown becomes "999".
    static QString ConvertImageNo(const QString& oldNumber);

    // ---- steps of the system folder built by other procedures ----

    // Converts the preset at the path, or every preset of the old installation when it is empty.
    ProcedureResult DoCsvOutput(const QString& path);
    // The old column layouts of the lists turned into grid layout files.
    ProcedureResult DoSysCol();
    // The dynamic-page server settings and the tweet templates of the system folder.
    ProcedureResult DoDyn_srv();
    ProcedureResult DoTwitter();

    // ---- output, web-page folders and flyers ----

    // Converts every flyer of the old installation first, then copies the output folder without its
    // CSV files.
    ProcedureResult DoOutput() override;
    ProcedureResult DoSns() override;
    // Copies the dyn folder and leaves the marker "dyn\orig\update" that the new installation reads.
    ProcedureResult DoDyn() override;
    // Every flyer (.adv) below the old installation converted to the same place below the program folder.
    ProcedureResult DoAdvDoc();
    // The agents' TEL and FAX tags of a copied UTF-8 file spelled Tel and Fax: mode 0 the "@" form, else
    // the "%" form. A file without any of them is not touched.
    void ReplaceAgentTelFaxTags(const QString& source, const QString& target, qint16 mode);

    // ---- image, page and template folders ----
    // The flag leaves out the drawing files, the property-image folders of html or of jpeg (their
    // other files are still copied), or the whole template folder.
    ProcedureResult DoDraw(bool exclusion) override;
    ProcedureResult DoHtml(bool exclusion) override;
    ProcedureResult DoJpeg(bool exclusion) override;
    ProcedureResult DoTemp(bool exclusion) override;
    // The property images the whole pattern selects, under "コピー中 → " + word + " (画像ファイル)";
    // a folder filter limits the search to the scanned folders it matches.
    ProcedureResult DoImages(const QString& pattern, const QString& word, const QString& folderFilter);
    // The option pages of html; the copied content.css gets the support database's style sheet.
    ProcedureResult DoHtmlOptions();
    // True when the style sheet of CSS row 1 was added at the end of the file.
    bool AppendContentCss(const QString& path);
    // Rewrites the placeholders and style-sheet names of a copied design template; when anything
    // changed, the target gets the source's last-write time back.
    void ConvertDesignTemplate(const QString& source, const QString& target);

    // ---- system settings files ----

    // The system folder's sequence: every settings conversion and pass-through copy, stopping at the
    // first step that does not answer True.
    ProcedureResult DoSystem() override;
    // One step of the sequence, named by the call it makes.
    struct SystemStep {
        QString call;
        std::function<ProcedureResult(cZelkFileConvertCore&)> run;
    };
    static const std::vector<SystemStep>& SystemSteps();
    // DoSystem over the given steps (its folder test, order, stop and count line).
    ProcedureResult RunSystemSteps(const std::vector<SystemStep>& steps);
    // Settings files copied unchanged and reported as converted.
    ProcedureResult DoSysWinPos();
    ProcedureResult DoSysGoPano(const QString& caption, const QString& fileName);
    ProcedureResult DoSysMapple(const QString& caption, const QString& fileName);
    ProcedureResult DoSysMailCfg(const QString& caption, const QString& fileName);
    ProcedureResult DoSearchFormState(const QString& caption, const QString& fileName);
    ProcedureResult DoSysCfg();
    // The list without the elements that name a column the kind's list no longer has.
    static QString RemoveSortItems(const QString& list, qint32 kind);
    ProcedureResult DoSysDat();
    // The sections DoSysDat writes, in the order it writes them; any other old section is dropped.
    static const QStringList& SysDatSections();
    ProcedureResult DoSysHp();
    ProcedureResult DoSysInf();
    ProcedureResult DoSysStep();
    ProcedureResult DoSysEnv();
    ProcedureResult DoSysMail();
    ProcedureResult DoWinDat();
    ProcedureResult DoSysExp();
    ProcedureResult DoSysTax();
    // Kind 0: the find folders, 1: fixedkey, 2: the schedul folders.
    ProcedureResult DoSearchCondition(qint32 kind);

    // ---- CSV output presets and grid column layouts ----

    // Keeps the new database's property-list query, the kind-0 field list of the new presets.
    void InitPropertySql() override;
    const QString& PropertySql() const { return propertySql_; }
    static QString BuildPropertySql();
    // The preset kind of the extension, letter case ignored: ".set" 0 to ".set4" 4; -1 for any other.
    static qint32 PresetKind(const QString& path);
    // The field lists of the five kinds, groups "0" to "4", of the old and the new database; a null
    // list is created. The old kind-0 list takes its fourteen late columns at its end.
    void LoadCsvFieldGroups(cGroupItemsPtr& oldGroups, cGroupItemsPtr& newGroups);
    // Translates the positions of a preset's Fields section from the old to the new lists and
    // renumbers the kept fields from Field1; "All" stays. Returns the number of the last field.
    qint32 ConvertCsvFields(cGroupItem& fields, qint32 oldCount, qint32 kind, cGroupItems& oldGroups,
                            cGroupItems& newGroups, bool meijin);

    // The grid file, and for B0 to B2 the user grid file, of one old layout file.
    void ConvertGridLayout(const QString& source, const QString& relativeTarget, qint32 kind, qint32 family);
    // Creates or normalises the grid file of the layout and returns its path; prefix and symbol (with
    // the "U" of a user layout) as in the old name.
    QString CreateGridFile(const QString& relativeTarget, QString& prefix, QString& symbol, qint32 kind,
                           bool user);
    // One old property-list section into "Bukken-Order" (order pass) or "Bukken-Align" of the grid file.
    void ConvertColumnSection(const QString& sourceFile, const QString& gridFile, cGroupItems& items,
                              const QString& sourceSection, const QString& targetSection, bool orderPass);
    // Mode 1 keeps the order keys, mode 0 the alignment keys under their column names; never the
    // obsolete columns, FrozenCol or RowHeight.
    void RemoveObsoleteGridColumns(cGroupItem& group, qint16 mode);
    void RenumberColumns(cGroupItem& group);
    void SetGridColumnValidity(const QString& prefix, const QString& symbol, qint16 kind, qint32 family,
                               bool user);
    // One column section of a same-named layout file.
    void ConvertColumnLayoutSection(const QString& sourceFile, const QString& targetFile, cGroupItems& items,
                                    const QString& section, qint32 kind, bool renumber);
    // Kind 2 drops the obsolete picture columns; kind 5 drops nothing.
    void RemoveObsoleteColumns(cGroupItem& group, qint32 kind);

private:
    // How a procedure's body ended: its files done, nothing to do, or stopped by the abort flag.
    enum class Exit { Finished, NothingToDo, Aborted };
    using Work = std::function<Exit()>;
    // What tells one plain folder copy from another.
    struct FolderCopy {
        const char* procedure;
        const char* folderPattern;  // none: the folder is not looked for
        const char* filePattern;
        const char* caption;
        // A folder of the program folder made even when every file is left alone.
        const char* prepare = nullptr;
        bool prepareBeforeTest = false;
        // Files never copied, tested on the target below the program folder.
        std::array<const char*, 3> exclusions = {};
        const char* exclusionLog = nullptr;
        // Tested only once the overwrite rule chose to copy, so a file left alone is still registered.
        bool excludeAfterCheck = false;
        // An excluded file is only counted: no log lines of its own before the exclusion, no detail text.
        bool quietExclusion = false;
        // Run on each file once copied, and once after the last file before the count line.
        void (cZelkFileConvertCore::*afterCopy)(const QString& source, const QString& target) = nullptr;
        void (cZelkFileConvertCore::*afterLoop)() = nullptr;
        // A failure also names the file in hand in a second warning line.
        bool logFileInHand = false;
    };
    static const FolderCopy kAgent, kPlan, kReins, kLog, kMail, kInquiry, kFileManager, kCustFileManager,
        kIcon, kPlacement, kAdv, kPlugin, kZipup;

    static QString label(const QString& procedure);
    void checkEdition() const;
    // The common shape: edition check, entry record, the body under an error trap, the error's
    // result-text entry and warning record, the secondary bar ended. An early exit (nothing to do,
    // abort) leaves the bar as it is.
    ProcedureResult runProcedure(const QString& procedure, const Work& work,
                                 const std::function<void(long errorNumber)>& afterFailure = {});
    ProcedureResult copyFolder(const FolderCopy& folder);
    // The file loop of a copy, ending with the count line.
    Exit copyFiles(const FolderCopy& folder, const cSubItems& files);
    // The files of copyFiles one by one: how many were counted, or none when the loop met the abort.
    std::optional<qint32> fileLoop(const FolderCopy& folder, const cSubItems& files);
    // What a conversion does to one pair: write the target from the source. The loop stamps it.
    using Conversion = std::function<void(const QString& source, const QString& target)>;
    // The file loop of a conversion: the skip test (with the once-per-run list when checkList), the
    // conversion, the stamp, the registration, the detail texts and the count line.
    Exit convertFiles(const QString& procedure, const cSubItems& files, bool checkList,
                      const Conversion& convert);
    bool excluded(const FolderCopy& folder, const cSubItem& entry) const;
    void prepareFolder(const FolderCopy& folder) const;
    void rewriteCopy(const FolderCopy& folder, const QString& source, const QString& target);
    QString oldFolderPattern() const;
    QString targetOf(const cSubItem& entry) const;
    using CopyPair = CopyEngine::CopyPair;
    // Notes the targets that several files of the selection name.
    void noteNamesakes(const MatchedFiles& matched);
    QString programFolderName() const;

    // ---- system settings files ----

    // runProcedure with an entry record of the procedure's own.
    ProcedureResult runProcedure(const QString& procedure, const QString& entryLabel, const Work& work,
                                 const std::function<void(long errorNumber)>& afterFailure = {});
    // A section of a settings file: carried over when it has no rule; otherwise the rule changes the
    // old values before the keys that only the new file has are merged in.
    using SectionRule = std::function<void(cGroupItem& section)>;
    struct SettingsSection {
        QString name;
        SectionRule rule = {};
        QString targetName = {};  // none: the same name
    };
    using SettingsSections = std::vector<SettingsSection>;
    // What tells one settings conversion from another.
    struct SettingsFile {
        QString procedure;
        QString caption;
        QString pattern;    // after the old installation folder
        QString seed = {};  // below the program folder: copied to every target not there yet
        // Below the program folder: the installation's own file, whose stamp tells the wizard a later
        // conversion from the first. It is converted as the others are, but stamped only once the
        // whole run has ended without an error or an interruption, so that a run cut short leaves a
        // first conversion behind.
        QString stampedAtRunEnd = {};
        bool firstOnly = false;
        QString countName = {};  // none: the procedure's name
    };
    ProcedureResult convertSettingsFiles(const SettingsFile& file, const Conversion& convert);
    void convertSections(const QString& source, const QString& target, const SettingsSections& sections);
    void rewriteSection(const QString& source, profile::FileEdits& target, cGroupItems& image,
                        const SettingsSection& section);
    QStringList sectionLines(const QString& file, const QString& section);
    // The stamp of the conversion in hand: synced after what it wrote besides the file; into the edits
    // when given, so that the file is replaced once with its stamp.
    void stampConverted(const QString& target, profile::FileEdits* edits = nullptr);
    // False when the abort flag stopped the pass.
    bool seedTargets(const cSubItems& files, const QString& seed);
    ProcedureResult passThrough(const QString& procedure, const QString& argument, const QString& caption,
                                const QString& pattern);
    Exit passThroughFiles(const QString& procedure, const cSubItems& files);
    // The rules of the settings files that need the core's state.
    void systemIdentity(cGroupItem& section) const;
    void optionLimits(cGroupItem& section);
    void uploadPaths(cGroupItem& section);
    void csvPresets(cGroupItem& section);
    bool handsOnPreset(const QString& path);

    void beginSecondary(const QString& caption);
    void updateSecondary(qint32 done, qint32 total);
    void describe(const QString& text);
    void endSecondary();

    jet::Database oldDb_;
    jet::Database newDb_;
    jet::Database oldMailDb_;
    jet::Database newMailDb_;
    jet::Database convertDb_;
    rx::RegExp regExp_;
    std::shared_ptr<cProcessProgress> progress_;
    std::shared_ptr<cPrivateProfile> profile_;
    QString systemName_;
    cGroupItemsPtr oldApplicationFiles_;
    QString oldApplicationPath_;
    mutable std::pair<QString, QStringList> oldSpellings_;  // for the old path they were found for
    OldInstallation oldInstallation_;
    cGroupItemsPtr processedSourceFiles_;
    cGroupItemsPtr processedTargetFiles_;
    std::unique_ptr<cZelkConvertCommon> common_;
    std::unique_ptr<cFileUtilities> utilities_;
    std::unique_ptr<cFileTimeStamp> timeStamp_;
    // The overwrite rule, the copies and the registration behind the copy engine's procedures.
    CopyEngine copyEngine_;
    bool forceOverride_ = false;
    bool abort_ = false;

    // ---- output, web-page folders and flyers ----
    static const FolderCopy kOutput, kSns, kDyn, kDynSrv, kTwitter;
    // The body of a folder copy: folder test, preparation, caption, selection and the file loop.
    Exit copyFolderFiles(const FolderCopy& folder);
    // The file loop of a conversion with its own skip test (true: leave the pair alone).
    using SkipTest = std::function<bool(const QString& source, const QString& target)>;
    Exit convertFiles(const QString& procedure, const cSubItems& files, const SkipTest& skip,
                      const Conversion& convert);
    // The sections of the old flyer merged into the target, image numbers renumbered, and its stamp,
    // in one replacement.
    void convertFlyer(const QString& source, const QString& target);
    void mergeFlyerSection(const QString& source, const QString& target, const QString& section,
                           const QStringList& imageKeys, bool keepImageNumbers);
    void rewriteSnsTemplate(const QString& source, const QString& target);
    void rewriteTweetSettings(const QString& source, const QString& target);
    void leaveDynMarker();
    // What follows the old installation folder when the value begins with it; null otherwise.
    QString belowOldInstallation(const QString& path) const;
    // The old installation folder as chosen, then as its real path where that is spelled otherwise
    // (chosen through a link): the old settings name it either way.
    QStringList oldFolderSpellings() const;
    bool isPathList(const QString& path) const;
    // Lists in the log and the result text every value of the settings files this run wrote that
    // still names the old installation's folder, or another old installation (the original of a copy).
    void reportOldFolderValues(const QString& procedure);
    // The old installation a settings value names: the old folder, or another old installation that
    // a path of the value lies in; empty when it names none.
    QString namedOldInstallation(const QString& value) const;
    static QString mapEachPath(const QString& list, const std::function<QString(const QString&)>& map);
    qint32 installationCandidates(const QString& path, const QString& tail);
    bool ambiguousInstallation(const QString& procedure, const QString& path, const QString& tail);
    QString fileInHand_;
    // The file a conversion loop has in hand: a failure's error entry names it.
    QString convertingFile_;
    // Where the conversion in hand began among the writes whose sync is deferred; none outside a
    // conversion loop, where a stamp syncs every write before it.
    std::optional<quint64> conversionSince_;
    // The target whose conversion writes the stamp into the file's own last replacement, so that no
    // cut leaves it converted without its stamp; the loop then finds it stamped already.
    QString stampWithin_;

    // ---- image, page and template folders ----
    // What a page loop does with one file before the overwrite rule, decided on its path below the
    // program folder.
    enum class PageRule { Copy, PassOver, Excluded, Recreated };
    struct PageCopy {
        QString procedure;
        bool checkList = true;
        std::function<PageRule(const QString& below)> rule;
        std::function<void(const QString& source, const QString& target)> afterCopy;
        // Stopwatch labels of each copied file's check and copy; none when empty.
        QString checkWatch;
        QString copyWatch;
    };
    Exit copyPages(const PageCopy& copy, const MatchedFiles& files);
    // The files of copyPages one by one: how many were counted, or none when the loop met the abort.
    std::optional<qint32> pageLoop(const PageCopy& copy, const MatchedFiles& files);
    void copyPage(const PageCopy& copy, const QString& source, const QString& target, const QString& count);
    bool folderPresent(const QString& suffix) const;
    // The path from its first backslash below the program folder; other paths unchanged.
    static QString belowProgramFolder(const QString& path);
    // A copy whose rewrite failed gets an old time, so that the next run does not take it for done.
    static void markOutdated(const QString& path);

    // ---- CSV output presets and grid column layouts ----
    // What a conversion made of one pair: the target (the loop stamps and registers it), the target
    // whose stamp waits for the end of the run (the loop registers it), files of its own (stamped and
    // registered already), or nothing (passed over; it said why itself).
    enum class Converted { Target, Unstamped, OwnFiles, PassedOver };
    // The conversion loop's variable parts; an empty one takes the plain loop's behaviour.
    struct ConversionSteps {
        std::function<QString(const cSubItem& entry)> target;
        std::function<bool(const QString& source, const QString& target)> skip;
        std::function<Converted(const QString& source, const QString& target)> convert;
    };
    Exit convertFiles(const QString& procedure, const cSubItems& files, bool checkList,
                      const ConversionSteps& steps);
    // Whether the old settings file holds text but no section; such a file is warned about by name
    // and is a shortfall of the run.
    bool lacksSettings(const QString& procedure, const QString& source) const;
    struct PresetRun;
    struct LayoutSymbol;
    bool skipPreset(const PresetRun& run, const QString& source, const QString& target);
    bool convertPreset(const PresetRun& run, const QString& source, const QString& target);
    void backUpPreset(const QString& path);
    QString presetBackup(const QString& path) const;
    // Logs the text as a warning under the procedure's label and records it as a shortfall of the run.
    void passOver(const QString& procedure, const QString& text);
    bool insideKnownFolder(const QString& path);
    bool convertsInPlace(const QString& path);
    Exit convertPresets(const QString& path);
    static const LayoutSymbol* layoutSymbolOf(const QString& source);
    QStringList gridFilesOf(const QString& relativeTarget, const LayoutSymbol& symbol) const;
    bool skipGridLayout(const QString& source, const QStringList& gridFiles);
    bool writtenInThisRun(const QString& target) const;
    void convertSameNamedLayout(const QString& source, const QString& target, const LayoutSymbol& symbol);
    void writeWhole(const QString& source, const QStringList& files, qsizetype count,
                    const std::function<void()>& work);
    // Where the last order value that could not be read as a number stood.
    struct UnreadableOrder {
        QString section;
        QString key;
        QString value;
    };
    std::optional<UnreadableOrder> unreadableOrder_;
    void removeObsolete(cGroupItem& group, qint16 mode, const QString& removalPattern);
    QString propertySql_;
    std::shared_ptr<class cGridColumnValidity> validity_;
};
