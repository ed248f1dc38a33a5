#pragma once
// The batch filling of a video manager from a folder of video files, kept
// apart from its dialog so that the walk, the file step, the report and the
// settings can run (and be tested) without one: the files' names give the
// section, date and lane; each placed file becomes a video record of the
// manager and its section's track object gains the file's direction. Files
// that cannot be placed are collected with a code for the report; the
// delete mode removes the files of sections that no longer exist.
//
// Main thread only: it reads the thread's service registry.
#include "kernel/base/IniFile.h"
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VidObjFile.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class ICfgStorage;
class THtmlReport;

// What a run does: write the manager, only read the names, or find the
// files of vanished sections to delete them.
enum TImportVidMode : uint8_t { imImport, imTest, imDelete };

// Why a file was not placed; 1 to 4 are the name reader's codes.
enum TImportVidError : int {
    ieWrongLength = 1,
    ieWrongNumbers = 2,
    ieNoSection = 3,
    ieWrongDate = 4,
    ieRecordWrite = 5,
    ieNoSectionObject = 6,
    ieObjectWrite = 7,
    ieVideoStore = 8,
    ieCalibration = 9
};
QString ImportVidErrorText(int Code);


// The dialog's choices. Unc: a referred video keeps the folder's resolved
// absolute path (links followed), else the folder as typed. Network: ltStn
// or ltRdn; NetworkIndex is the network item's position in the dialog.
struct TImportVidSettings
{
    QString Path;
    QString Ext = QStringLiteral("MPG");
    bool Sub = true;
    bool Cal = true;
    bool Clear = true;
    tSavedVideo Storage = svRefer;
    bool Unc = true;
    int NetworkIndex = 0;
    bool operator==(const TImportVidSettings&) const = default;
};

// A video looked up and written by its network's key (section, direction,
// lane, date), with its data.
bool VidRecordFindByKey(IVidFile& File, const tVidFileRec& Rec, tVidFileRec& Found);
bool VidRecordWriteByKey(IVidFile& File, const tVidFileRec& Rec);

// The extensions of the text, blanks removed and upper-cased, cut at each
// ";": false for none or for an empty entry (a final ";" adds none).
bool ParseVideoExtensions(const QString& Text, QStringList& Exts);
// The information that refuses a run ("Neplatná cesta k video souborům.",
// "Neplatná přípona video souborů."), empty when it may start.
QString CheckImportVidInput(const TImportVidSettings& Settings, QStringList& Exts);

// The user's settings under Section ("...\ImportVid").
TImportVidSettings ReadImportVidSettings(const ICfgStorage& Cfg, const QString& Section);
void WriteImportVidSettings(ICfgStorage& Cfg, const QString& Section, const TImportVidSettings& Settings);
// The settings file of "Uložit" and "Nahrát" (section "IMPORTVIDEO"); false
// when it cannot be written or read.
bool SaveImportVidIni(const QString& FileName, const TImportVidSettings& Settings);
bool LoadImportVidIni(const QString& FileName, TImportVidSettings& Settings);
inline const QString ImportVidIniSection = QStringLiteral("IMPORTVIDEO");

// One section with a track object in the manager during a run.
struct TImportVidLap
{
    TGrfIdt Idt;
    TLayerType Layer = ltStn;
    tVidLap Lap;
    tVideoDirects Dirs;
};

class TVidImporter
{
public:
    // The manager Table of the video database Database.
    TVidImporter(const QString& Database, const QString& Table, const TImportVidSettings& Settings,
                 TLayerType Network);

    // The walk in Mode. False when the manager's files did not open or did
    // not empty (the message was shown); a break-off is no failure.
    bool Run(TImportVidMode Mode);
    // The report of the run's error records; not shown.
    void BuildReport(THtmlReport& Report, TImportVidMode Mode) const;
    // Delete mode: lists, asks and deletes the files of vanished sections.
    void DeleteUnlinked();

    // Asked at every file: true asks the break-off question.
    std::function<bool()> BreakRequested;
    // The status text of the file being read.
    std::function<void(const QString& Text)> OnStatus;
    // After each counted file.
    std::function<void()> OnCounters;

    int Processed() const { return FProcessed; }
    int Unplaced() const { return int(FErrors.size()); }
    int Calibrated() const { return FCalibrated; }
    int RecordCount() const { return FRecordCount; }
    bool Stopped() const { return FStop; }
    const tVidFileRecs& Errors() const { return FErrors; }
    QList<int> ErrorCodes() const { return FCodes; }

private:
    void FileStep(const QString& Folder, const QFileInfo& Entry, bool& Stop);
    void ImportFile(const QString& Folder, const QFileInfo& Entry, tVidFileRec Rec);
    bool OpenFiles();
    bool EmptyFiles();
    void FillLapDirs();
    int FindLap(TLayerType Layer, const tVidLap& Lap) const;
    void AddError(const QString& Path, int Code, const tVidFileRec& Rec);
    bool StoreVideo(const QString& Folder, const QFileInfo& Entry, tVidFileRec& Rec);
    bool ReadCalibration(const QString& Folder, const QFileInfo& Entry, tVidFileRec& Rec);
    void FillNames(tVidFileRec& Rec) const;
    bool Find(const tVidFileRec& Rec, tVidFileRec& Found);

    QString FDatabase;
    QString FTable;
    TImportVidSettings FSettings;
    TLayerType FNetwork;
    QStringList FExts;
    TImportVidMode FMode = imImport;
    IVidFilePtr FVid;
    IVidObjFilePtr FTrack;
    QList<TImportVidLap> FLaps;
    tVidFileRecs FErrors;
    QList<int> FCodes;
    int FProcessed = 0;
    int FCalibrated = 0;
    int FRecordCount = 0;
    bool FStop = false;
};
