/*
 * Walks a folder of video files, reads each file's network section, direction, lane and date from
 * its name and, in import mode, writes one record per recording to the manager and one line object
 * per section to the companion "_OBJ" track file. TVidImporter::Run drives it: ForEachFile hands
 * each entry to FileStep, which filters by extension and passes files with a good name to
 * ImportFile. FLaps mirrors in memory which sections the track holds and in which directions, and
 * has to change together with the track. Failures gather in FErrors and FCodes, which BuildReport
 * and DeleteUnlinked read, so a Run must come before them. The free functions check, store and
 * load the user's choices.
 */
#include "kernel/layers/video/ImportVidCore.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/Records.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "kernel/layers/video/ImportVidLink.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// These names are shared by ReadImportVidSettings and WriteImportVidSettings, so a changed name
// loses the value users have already stored. The network index is not kept there; keyTypeNet
// serves the loading of a settings file.
const QString keyPath = QStringLiteral("Path");
const QString keyExt = QStringLiteral("Ext");
const QString keySub = QStringLiteral("Sub");
const QString keyCal = QStringLiteral("Cal");
const QString keyClear = QStringLiteral("Clear");
const QString keyBlob = QStringLiteral("Blob");
const QString keyBlobRef = QStringLiteral("BlobRef");
const QString keyRef = QStringLiteral("Ref");
const QString keyUnc = QStringLiteral("Unc");
const QString keyMap = QStringLiteral("Map");
const QString keyTypeNet = QStringLiteral("TYPENET");

// One minute as a fraction of a day.
constexpr double cMinute = 60.0 / 86400.0;

// Null without a map, without layers or without a street layer; callers test the result and then
// go on without the section's line.
std::shared_ptr<ILayerStn> streetLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetStn() : nullptr;
}

std::shared_ptr<ILayerRdn> roadLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerRdn>(layers->GetLayer(ltRdn)) : nullptr;
}

// Brings both networks' section keys to one type, so that FLaps can be searched the same way for
// roads and streets. LayerType has to be set before, as it decides which of the two keys is read.
tVidLap lapOf(const tVidFileRec& Rec)
{
    return Rec.LayerType == ltRdn ? tVidLap::Of(Rec.RoadLap) : tVidLap::Of(Rec.StreetLap);
}

// Gives 0 for a null object as well as for one that is not a line, since the cast yields null in
// both cases.
double lineLength(const IGrfObjectPtr& Obj)
{
    const auto line = std::dynamic_pointer_cast<IObjLine>(Obj);
    return line ? line->LineLength() : 0;
}

QString dateText(double Date)
{
    // A file whose name failed before its date was read can reach the report with a zero date,
    // which must not be decoded as a real day.
    if (Date == 0)
        return QStringLiteral("??");
    int y = 0, m = 0, d = 0;
    DecodeDate(Date, y, m, d);
    return QStringLiteral("%1.%2.%3").arg(d, 2, 10, QLatin1Char('0')).arg(m).arg(y);
}

// Whether the record's video and the file named FileName are two
// recordings: their names' first two characters differ.
bool otherRecording(const tVidFileRec& Rec, const QString& FileName)
{
    // ReferVideo may be a bare file name or a full path with either kind of slash. Backslashes are
    // turned first because QFileInfo splits on them only on Windows.
    const QString stored = QFileInfo(QString(Rec.ReferVideo).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // Names of two characters or fewer, and an empty reference, count as the same recording, so
    // the new file then replaces the record. "A1x.mpg" against "a1y.mpg" is the same recording
    // too, as case is ignored; "A1x.mpg" against "B1x.mpg" is another.
    return stored.size() > 2 && FileName.size() > 2 && stored.left(2).compare(FileName.left(2), Qt::CaseInsensitive) != 0;
}

// File paths can hold characters such as "&", which would break the table unless escaped.
QString cell(const QString& Text)
{
    return QStringLiteral("<td>") + Text.toHtmlEscaped() + QStringLiteral("</td>");
}

} // namespace

// Takes the codes kept in FCodes, which come both from ImportFile and from the reading of the
// file's name, so the two sets of codes have to share their numbering. An unlisted code gives an
// empty text.
QString ImportVidErrorText(int Code)
{
    switch (Code) {
    case ieWrongLength:
        return QStringLiteral("nesprávná délka názvu");
    case ieWrongNumbers:
        return QStringLiteral("chybné číslo úseku");
    case ieNoSection:
        return QStringLiteral("neexistující úsek");
    case ieWrongDate:
        return QStringLiteral("nekorektní datum");
    case ieRecordWrite:
        return QStringLiteral("chyba zápisu záznamu");
    case ieNoSectionObject:
        return QStringLiteral("objekt uličního úseku nenalezen");
    case ieObjectWrite:
        return QStringLiteral("chyba zápisu objektu úseku");
    case ieVideoStore:
        return QStringLiteral("chyba uložení video souboru");
    case ieCalibration:
        return QStringLiteral("chyba zpracování kalibračního spouboru");
    default:
        return QString();
    }
}

// Splits the list at semicolons into upper-case extensions, dropping blanks and tabs wherever they
// stand: "mpg; avi" gives MPG and AVI. One trailing semicolon is accepted, because nothing is left
// to read after it, while ";MPG" and "MPG;;AVI" are refused for their empty item. Exts is filled
// even when the result is false.
bool ParseVideoExtensions(const QString& Text, QStringList& Exts)
{
    Exts.clear();
    QString rest = Text;
    rest.remove(QLatin1Char(' '));
    rest.remove(QLatin1Char('\t'));
    rest = rest.toUpper();
    while (!rest.isEmpty()) {
        const qsizetype at = rest.indexOf(QLatin1Char(';'));
        if (at < 0) {
            Exts << rest;
            break;
        }
        Exts << rest.left(at);
        rest = rest.mid(at + 1);
    }
    if (Exts.isEmpty())
        return false;
    for (const QString& e : Exts)
        if (e.isEmpty())
            return false;
    return true;
}

// An empty result means valid input; otherwise it is the message for the user. The folder is
// tested first, so Exts stays as it was when the path is refused.
QString CheckImportVidInput(const TImportVidSettings& Settings, QStringList& Exts)
{
    if (Settings.Path.trimmed().isEmpty() || !QFileInfo(Settings.Path).isDir())
        return QStringLiteral("Neplatná cesta k video souborům.");
    if (!ParseVideoExtensions(Settings.Ext, Exts))
        return QStringLiteral("Neplatná přípona video souborů.");
    return QString();
}

TImportVidSettings ReadImportVidSettings(const ICfgStorage& Cfg, const QString& Section)
{
    TImportVidSettings s;
    s.Path = Cfg.ReadString(Section, keyPath, QString());
    s.Ext = Cfg.ReadString(Section, keyExt, QStringLiteral("MPG"));
    s.Sub = Cfg.ReadBoolean(Section, keySub, true);
    s.Cal = Cfg.ReadBoolean(Section, keyCal, true);
    s.Clear = Cfg.ReadBoolean(Section, keyClear, true);
    const bool blob = Cfg.ReadBoolean(Section, keyBlob, false);
    const bool blobRef = Cfg.ReadBoolean(Section, keyBlobRef, false);
    // Blob wins over BlobRef, and reference storage is what remains when neither is set, which is
    // why the Ref key need not be read.
    s.Storage = blob ? svBlob : blobRef ? svFileBlob : svRefer;
    // Mapped paths are taken only when Unc is stored as false and Map as true; every other
    // combination, both false included, gives UNC.
    s.Unc = Cfg.ReadBoolean(Section, keyUnc, true) || !Cfg.ReadBoolean(Section, keyMap, false);
    return s;
}

void WriteImportVidSettings(ICfgStorage& Cfg, const QString& Section, const TImportVidSettings& Settings)
{
    Cfg.WriteString(Section, keyPath, Settings.Path);
    Cfg.WriteString(Section, keyExt, Settings.Ext);
    Cfg.WriteBoolean(Section, keySub, Settings.Sub);
    Cfg.WriteBoolean(Section, keyCal, Settings.Cal);
    Cfg.WriteBoolean(Section, keyClear, Settings.Clear);
    // The three storage flags come from one value, so at most one of them is true; in the same way
    // Unc and Map are always opposites. The reader's order of precedence matters only for stores
    // filled in some other way.
    Cfg.WriteBoolean(Section, keyBlob, Settings.Storage == svBlob);
    Cfg.WriteBoolean(Section, keyBlobRef, Settings.Storage == svFileBlob);
    Cfg.WriteBoolean(Section, keyRef, Settings.Storage == svRefer);
    Cfg.WriteBoolean(Section, keyUnc, Settings.Unc);
    Cfg.WriteBoolean(Section, keyMap, !Settings.Unc);
}

namespace {

// The file's lines without the section Section (its header and keys up to
// the next section header).
QStringList linesWithoutSection(const QStringList& Lines, const QString& Section)
{
    // Every header line decides anew whether the lines after it are dropped, so a section that
    // occurs twice goes both times. Lines before the first header are kept.
    QStringList out;
    bool inside = false;
    for (const QString& line : Lines) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            inside = t.mid(1, t.size() - 2).trimmed().compare(Section, Qt::CaseInsensitive) == 0;
        if (!inside)
            out << line;
    }
    // Without this, each save would leave one more blank line before the rewritten section, since
    // the caller adds a separator of its own.
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

bool SaveImportVidIni(const QString& FileName, const TImportVidSettings& Settings)
{
    // The configuration store's initialisation-file view keeps its keys
    // sorted and cannot erase a section, so the section is written here in
    // its own order; the rest of the file stays as it was.
    try {
        QStringList lines;
        if (QFileInfo::exists(FileName)) {
            QFile in(FileName);
            // An existing file that cannot be read ends the save here; going on would replace it
            // with this section alone and lose its other sections.
            if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
                return false;
            lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        }
        lines = linesWithoutSection(lines, ImportVidIniSection);
        if (!lines.isEmpty())
            lines << QString();
        const auto yes = [](bool Value) { return Value ? QStringLiteral("1") : QStringLiteral("0"); };
        lines << QLatin1Char('[') + ImportVidIniSection + QLatin1Char(']')
              << QStringLiteral("PATH=") + Settings.Path << QStringLiteral("SUB=") + yes(Settings.Sub)
              << QStringLiteral("CAL=") + yes(Settings.Cal) << QStringLiteral("CLEAR=") + yes(Settings.Clear)
              << QStringLiteral("EXT=") + Settings.Ext << QStringLiteral("BLOB=") + yes(Settings.Storage == svBlob)
              << QStringLiteral("BLOBREF=") + yes(Settings.Storage == svFileBlob)
              << QStringLiteral("REF=") + yes(Settings.Storage == svRefer) << QStringLiteral("UNC=") + yes(Settings.Unc)
              << QStringLiteral("MAP=") + yes(!Settings.Unc)
              << QStringLiteral("TYPENET=") + QString::number(Settings.NetworkIndex) << QString();
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves the earlier settings file as it was.
        QSaveFile out(FileName);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        const QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
        return out.write(bytes) == bytes.size() && CommitWritten(out);
    } catch (const std::exception&) {
        return false;
    }
}

// Settings is assigned only after every key has been read, so on false the caller's values are
// unchanged. A missing file, a failed load and an exception all end that way.
bool LoadImportVidIni(const QString& FileName, TImportVidSettings& Settings)
{
    try {
        TCfgStorage cfg;
        if (!QFileInfo(FileName).isFile() || !cfg.LoadFromFile(FileName))
            return false;
        TCustomIniFile& ini = *cfg.IniFileObject();
        const QString& s = ImportVidIniSection;
        // Settings files keep yes and no as numbers; the words are read too.
        const auto yes = [&](const char* Key, bool Default) {
            const QString v = ini.ReadString(s, QString::fromLatin1(Key), QString()).trimmed();
            if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
            // Any number but 0 means yes, so "2" is true; a missing key or an unknown word such as
            // "on" falls back to the key's default.
            bool ok = false;
            const int n = v.toInt(&ok);
            return ok ? n != 0 : Default;
        };
        TImportVidSettings r;
        r.Path = ini.ReadString(s, QStringLiteral("PATH"), QString());
        r.Sub = yes("SUB", true);
        r.Ext = ini.ReadString(s, QStringLiteral("EXT"), QStringLiteral("MPG"));
        r.Cal = yes("CAL", true);
        r.Clear = yes("CLEAR", true);
        const bool blob = yes("BLOB", false);
        const bool blobRef = yes("BLOBREF", true);
        const bool ref = yes("REF", false);
        // REF is asked before BLOBREF because BLOBREF defaults to true: a file holding only REF=1
        // would otherwise load as svFileBlob. With none of the three keys present the result is
        // svFileBlob, and with all three at 0 it is svRefer.
        r.Storage = blob ? svBlob : ref ? svRefer : blobRef ? svFileBlob : svRefer;
        const bool unc = yes("UNC", true);
        const bool map = yes("MAP", false);
        r.Unc = unc || !map;
        r.NetworkIndex = ini.ReadInteger(s, keyTypeNet, 0);
        Settings = r;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------- the run

TVidImporter::TVidImporter(const QString& Database, const QString& Table, const TImportVidSettings& Settings,
                           TLayerType Network)
    : FDatabase(Database), FTable(Table), FSettings(Settings), FNetwork(Network)
{
    // The result is not looked at here; CheckImportVidInput is what tells the user about a bad
    // list. With an empty list FileStep passes over every file.
    ParseVideoExtensions(Settings.Ext, FExts);
}

// Opens the manager's records and then its track objects, showing a message for whichever step
// fails. With Clear set the records are emptied here, while the objects are left to EmptyFiles,
// which needs FTrack open.
bool TVidImporter::OpenFiles()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    TIdaError error;
    if (ida)
        FVid = TVidFile::Open(ida->GetSession(ida->GetDefaultSession()), FDatabase, FTable, QString(), error, false);
    else
        error = TIdaError(idaSessNotFound);
    if (!FVid) {
        MessageError(IdaErrorToStr(error));
        return false;
    }
    if (FSettings.Clear && !FVid->Clear()) {
        MessageError(QStringLiteral("Chyba vyprázdnění souboru správce !"));
        return false;
    }
    FTrack = TVidObjFile::Open(FDatabase, FTable + QStringLiteral("_OBJ"), false, error);
    if (!FTrack) {
        MessageError(IdaErrorToStr(error));
        return false;
    }
    return true;
}

bool TVidImporter::EmptyFiles()
{
    // The identifiers are collected first and the objects deleted afterwards, so that the file
    // does not change while it is being read.
    QList<TGrfIdt> idts;
    FTrack->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& Obj) { idts << Obj->GetIdt(); });
    for (const TGrfIdt& idt : idts)
        if (!FTrack->ObjectDelete(idt))
            return false;
    // The used-identifier record goes too, so that numbering starts again.
    const TGrfIdt used = TGrfIdt::Make(129, 0, 0, 0);
    return !FTrack->ObjectExists(used) || FTrack->ObjectDelete(used);
}

// Lists what the track already holds, so that an import without clearing extends the existing
// section objects instead of adding second ones. Run skips it after EmptyFiles, when FLaps rightly
// starts empty.
void TVidImporter::FillLapDirs()
{
    FTrack->ReadObjects(pmProgress, QStringLiteral("Čtení identifikátorů objektů"), [&](const IGrfObjectPtr& Obj) {
        const TTrackSection section = TrackSection(*Obj);
        TImportVidLap lap;
        lap.Idt = Obj->GetIdt();
        lap.Layer = section.Layer;
        lap.Lap = section.Layer == ltRdn ? tVidLap::Of(section.RoadLap) : tVidLap::Of(section.StreetLap);
        lap.Dirs = TrackVideoDirects(*Obj);
        FLaps << lap;
    });
}

// Returns the index in FLaps or -1. The layer is compared as well, because a road and a street
// section may have equal keys. An index is good only until an entry is removed.
int TVidImporter::FindLap(TLayerType Layer, const tVidLap& Lap) const
{
    for (int i = 0; i < FLaps.size(); ++i)
        if (FLaps[i].Layer == Layer && FLaps[i].Lap == Lap)
            return i;
    return -1;
}

// Only imImport opens and changes the manager; the other modes just check names and collect
// errors, leaving FVid and FTrack alone. False means that the import could not begin. A run that
// the user broke off, or one with failed files, still returns true.
bool TVidImporter::Run(TImportVidMode Mode)
{
    // An importer can be run again, so the results of the last run are dropped first; old entries
    // in FErrors would otherwise be reported, and deleted by DeleteUnlinked, a second time.
    FMode = Mode;
    FProcessed = 0;
    FCalibrated = 0;
    FErrors.clear();
    FCodes.clear();
    FLaps.clear();
    FStop = false;
    std::unique_ptr<TWriteTransaction> transaction;
    if (Mode == imImport) {
        if (!OpenFiles())
            return false;
        if (FSettings.Clear) {
            if (!EmptyFiles()) {
                MessageError(QStringLiteral("Chyba vyprázdnění grafického souboru !"));
                return false;
            }
        } else {
            FillLapDirs();
        }
        // Stored videos may be large: each goes in its own write, the
        // others share one transaction for speed.
        if (FSettings.Storage != svBlob) {
            const std::shared_ptr<IidaManager> ida = Map->GetIda();
            const IidaSessionPtr session = ida->GetSession(FVid->GetSessionName());
            transaction = std::make_unique<TWriteTransaction>(session ? session->DatabaseOpen(FDatabase) : nullptr);
        }
    }
    const QString mask = QDir(FSettings.Path).filePath(QStringLiteral("*.*"));
    try {
        ForEachFile(mask, FSettings.Sub,
                    [this](const QString& Folder, const QFileInfo& Entry, bool& Stop) { FileStep(Folder, Entry, Stop); },
                    false);
    } catch (...) {
        // Committed on an exception too, so that the files finished before it keep their records
        // and objects; the exception then goes on to the caller.
        if (transaction)
            transaction->Commit();
        throw;
    }
    // The shared transaction must end before the records are counted and the files closed.
    if (transaction)
        transaction->Commit();
    if (Mode == imImport) {
        FRecordCount = FVid->RecordCount();
        FTrack->Close();
        FVid->Close();
    }
    return true;
}

// Adds to FErrors and FCodes together, as entry i of one belongs to entry i of the other.
// ReferVideo is replaced by the file's full path, which the report prints and DeleteUnlinked
// deletes by.
void TVidImporter::AddError(const QString& Path, int Code, const tVidFileRec& Rec)
{
    tVidFileRec e = Rec;
    e.ReferVideo = Path;
    // Drops the streams, as a long error list would otherwise keep the contents of whole videos in
    // memory.
    e.VideoFile.reset();
    e.Calibration.reset();
    FErrors << e;
    FCodes << Code;
}

// Handles one entry of the walk. The break question comes before anything is done with the entry,
// so a stop never leaves a file half imported.
void TVidImporter::FileStep(const QString& Folder, const QFileInfo& Entry, bool& Stop)
{
    if (BreakRequested && BreakRequested() && MessageQuestion(QStringLiteral("Přerušit zpracování video souborů ?"))) {
        Stop = true;
        FStop = true;
        return;
    }
    const QString suffix = Entry.suffix().toUpper();
    // A name without a dot has no extension and is passed over; such files and those with other
    // extensions are not counted as processed.
    if (Entry.fileName() == Entry.completeBaseName() || !FExts.contains(suffix))
        return;
    ++FProcessed;
    const QString path = Entry.absoluteFilePath();
    if (OnStatus)
        OnStatus(QStringLiteral("  ") + ShortenFileName(QDir::toNativeSeparators(path), 60));
    tVidFileRec rec;
    // The name is checked in every mode, and a file that fails here never reaches ImportFile. This
    // is all that a test run does with a file.
    const int code = VidFileRecFromFileName(Entry.fileName(), FNetwork, rec);
    if (code != vnOk)
        AddError(path, code, rec);
    else if (FMode == imImport)
        ImportFile(Folder, Entry, rec);
    if (OnCounters)
        OnCounters();
    ProcessMessagesPeriodically(100);
}

// A record's key is section, direction, lane and date; the layer only chooses which of the two
// section keys is used. VidRecordWriteByKey must build its key the same way, or ImportFile would
// look under one key and write under another.
bool VidRecordFindByKey(IVidFile& File, const tVidFileRec& Rec, tVidFileRec& Found)
{
    return Rec.LayerType == ltRdn
               ? File.RecordFind(Rec.RoadLap, Rec.VideoDirect, Rec.LaneNumber, Rec.ProvideDate, Found, false)
               : File.RecordFind(Rec.StreetLap, Rec.VideoDirect, Rec.LaneNumber, Rec.ProvideDate, Found, false);
}

bool VidRecordWriteByKey(IVidFile& File, const tVidFileRec& Rec)
{
    return Rec.LayerType == ltRdn
               ? File.RecordWrite(Rec.RoadLap, Rec.VideoDirect, Rec.LaneNumber, Rec.ProvideDate, Rec, true)
               : File.RecordWrite(Rec.StreetLap, Rec.VideoDirect, Rec.LaneNumber, Rec.ProvideDate, Rec, true);
}

bool TVidImporter::Find(const tVidFileRec& Rec, tVidFileRec& Found)
{
    return VidRecordFindByKey(*FVid, Rec, Found);
}

// Works in a fixed order: the section's track object, the video, the calibration, the record. The
// object comes first because the record carries its identifier, and so a later failure has to take
// the track change back. Rec is passed by value, since it is filled in and its date may move.
void TVidImporter::ImportFile(const QString& Folder, const QFileInfo& Entry, tVidFileRec Rec)
{
    const QString path = Entry.absoluteFilePath();
    tVidFileRec found;
    // Looked up before Rec changes, since the answer decides both the reuse of the record's
    // identifier and the shift of the date below.
    const bool exists = Find(Rec, found);

    // The section's line in its network.
    IGrfObjectPtr sectionObj;
    if (Rec.LayerType == ltRdn) {
        if (const auto rdn = roadLayer())
            sectionObj = rdn->RoadlapObj(Rec.RoadLap);
    } else if (const auto stn = streetLayer()) {
        stn->StreetLapObj(Rec.StreetLap, sectionObj);
    }
    const tVidLap lap = lapOf(Rec);
    const int listed = FindLap(Rec.LayerType, lap);
    // What the run changed of the track, to be undone when the file fails.
    bool created = false;
    bool rewritten = false;
    TImportVidLap before;
    IGrfObjectPtr written;
    if (listed >= 0 && FLaps[listed].Dirs.Contains(Rec.VideoDirect)) {
        // The track already shows this direction, so no object is written and undoTrack has
        // nothing to do. The length is 0 if the section's line was not found.
        Rec.Idt = FLaps[listed].Idt;
        Rec.LapLength = lineLength(sectionObj);
    } else {
        if (!sectionObj) {
            AddError(path, ieNoSectionObject, Rec);
            return;
        }
        tVideoDirects dirs = listed >= 0 ? FLaps[listed].Dirs : tVideoDirects();
        // Directions are added to those already listed: a section that has only forward video gets
        // both when a backward file arrives, and keeps its object and identifier.
        dirs.Include(Rec.VideoDirect);
        // The identifier is taken from the listed object, else from the record with the same key,
        // else a new one is made. Reuse keeps earlier records of the section pointing at the same
        // object.
        TGrfIdt idt = listed >= 0 ? FLaps[listed].Idt : exists ? found.Idt : TGrfIdt();
        if (idt.IsNull()) {
            idt = TGrfIdt::Make(sectionObj->GetIdt().Kind, 1, 0, 0);
            idt.Number = FTrack->FreeIdtNumber(idt);
            created = true;
        }
        const IMapObjectPtr copy = CreateMapObjectByKind(sectionObj->GetIdt().Kind);
        const auto track = std::dynamic_pointer_cast<IGrfObject>(copy);
        if (!track || idt.Number == 0) {
            AddError(path, ieObjectWrite, Rec);
            return;
        }
        // The copy takes the section's geometry and everything else, its identifier included, so
        // identifier, section and directions must be set after Assign, not before.
        track->Assign(*sectionObj);
        track->SetIdt(idt);
        if (Rec.LayerType == ltRdn)
            SetTrackSection(*track, Rec.RoadLap);
        else
            SetTrackSection(*track, Rec.StreetLap);
        SetTrackVideoDirects(*track, dirs);
        // A record may name an object that the track no longer holds. Writing it then creates it,
        // and undoing must delete it rather than leave it behind.
        if (!created && listed < 0)
            created = !FTrack->ObjectExists(idt);
        if (!FTrack->ObjectWrite(track, true)) {
            AddError(path, ieObjectWrite, Rec);
            return;
        }
        written = track;
        Rec.Idt = idt;
        Rec.LapLength = lineLength(track);
        // FLaps is brought up to date only after the object has been written, so a failed write
        // leaves list and track in agreement. The earlier entry is kept for undoTrack.
        if (listed >= 0) {
            before = FLaps[listed];
            rewritten = true;
            FLaps[listed].Idt = idt;
            FLaps[listed].Dirs = dirs;
        } else {
            FLaps << TImportVidLap{idt, Rec.LayerType, lap, dirs};
        }
    }
    // Undoes this file's change of the track: a new object goes, a listed
    // one gets its earlier directions back.
    const auto undoTrack = [&] {
        if (!written)
            return;
        if (created) {
            FTrack->ObjectDelete(written->GetIdt());
            const int at = FindLap(Rec.LayerType, lap);
            if (at >= 0 && !rewritten)
                FLaps.removeAt(at);
        } else if (rewritten) {
            SetTrackVideoDirects(*written, before.Dirs);
            FTrack->ObjectWrite(written, true);
            const int at = FindLap(Rec.LayerType, lap);
            if (at >= 0)
                FLaps[at] = before;
        }
    };

    Rec.SavedVideo = FSettings.Storage;
    if (!StoreVideo(Folder, Entry, Rec)) {
        undoTrack();
        AddError(path, ieVideoStore, Rec);
        return;
    }
    // Calibration that cannot be read does not stop the import: the file is listed as an error,
    // yet its record is still written, without calibration.
    if (FSettings.Cal && !ReadCalibration(Folder, Entry, Rec))
        AddError(path, ieCalibration, Rec);

    if (exists && otherRecording(found, Entry.fileName())) {
        // Another recording of the same key comes a minute later. Where a
        // later minute already holds this recording (an import repeated),
        // that record is replaced rather than the file added once more.
        for (;;) {
            // With "A1" stored at 10:00, a "B1" file moves to 10:01. If "C1" holds that minute it
            // goes on to 10:02; if "B1" holds it, the loop ends and that record is overwritten.
            Rec.ProvideDate += cMinute;
            Rec.History.CreationTime = Rec.ProvideDate;
            tVidFileRec later;
            if (!Find(Rec, later) || !otherRecording(later, Entry.fileName()))
                break;
        }
    }
    FillNames(Rec);
    Rec.LayerType = FNetwork;
    if (!VidRecordWriteByKey(*FVid, Rec)) {
        // The record is the last step, so its failure must also take back the track change;
        // otherwise the track would show a direction without any video.
        undoTrack();
        AddError(path, ieRecordWrite, Rec);
    }
}

// Sets ReferVideo, and VideoFile where the storage needs one. With svRefer the whole path is kept
// and no stream; the other two keep only the file name, as the stream leads to the video or holds
// it. False leaves the file to be reported and its track change undone.
bool TVidImporter::StoreVideo(const QString& Folder, const QFileInfo& Entry, tVidFileRec& Rec)
{
    switch (FSettings.Storage) {
    case svRefer: {
        // canonicalFilePath resolves symbolic links and is empty for a folder that does not exist,
        // hence the test below. cleanPath only tidies the text, so a mapped path stays as the user
        // chose it.
        const QString folder = FSettings.Unc ? QFileInfo(Folder).canonicalFilePath() : QDir::cleanPath(Folder);
        if (folder.isEmpty())
            return false;
        Rec.ReferVideo = folder + QDir::separator() + Entry.fileName();
        Rec.VideoFile.reset();
        return true;
    }
    case svFileBlob: {
        const QString canonical = Entry.canonicalFilePath();
        if (canonical.isEmpty())
            return false;
        Rec.VideoFile = VideoFileLinkStream(canonical);
        Rec.ReferVideo = Entry.fileName();
        return true;
    }
    case svBlob: {
        // Refused before reading: the store would not take it whole.
        if (Entry.size() > VideoBlobMaxSize)
            return false;
        QFile file(Entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray data = file.readAll();
        // readAll reports a read error only by returning fewer bytes, so the length is compared to
        // keep a truncated video out of the store.
        if (data.size() != Entry.size())
            return false;
        Rec.VideoFile = std::make_shared<TMemoryIStream>(data);
        Rec.ReferVideo = Entry.fileName();
        return true;
    }
    }
    return false;
}

// Looks in the video's folder for a table named like the video without its last extension:
// "a.b.mpg" looks for "a.b". A missing or empty table is a normal case and returns true; false is
// kept for a table that exists but cannot be opened, read or converted.
bool TVidImporter::ReadCalibration(const QString& Folder, const QFileInfo& Entry, tVidFileRec& Rec)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString folder = QDir::cleanPath(Folder);
    const QString name = Entry.completeBaseName();
    if (!ida || !CalibrationStoreMayHold(folder) || !ida->TableExists(CalibrationLocalSession, folder, name))
        return true;
    TIdaError error;
    const ICalibrationFilePtr file = TCalibrationFile::Open(CalibrationLocalSession, folder, name, true, error);
    if (!file)
        return false;
    TCalibrationRecs recs;
    if (!file->RecordsRead(recs))
        return false;
    file->Close();
    if (recs.isEmpty())
        return true;
    IStreamPtr stream;
    if (!CalibrationRecsToBlob(recs, stream))
        return false;
    Rec.Calibration = stream;
    // Counts only videos that really got calibration data, not those that merely had none to read.
    ++FCalibrated;
    return true;
}

void TVidImporter::FillNames(tVidFileRec& Rec) const
{
    if (Rec.LayerType == ltRdn) {
        if (const auto rdn = roadLayer()) {
            Rec.RoadLapName = rdn->RoadlapName(Rec.RoadLap, false);
            TRoadLapRec r;
            if (rdn->RoadlapRec(Rec.RoadLap, r))
                Rec.RoadNumber = r.RoadNumber;
        }
        return;
    }
    // A street section's number and names came with the reading of the
    // file's name, from the one look-up of its record.
}

// Builds one row for each collected error; in imDelete only files of vanished sections are listed,
// the same choice that DeleteUnlinked makes for its files. A section and network that could not be
// told from the name show as "--".
void TVidImporter::BuildReport(THtmlReport& Report, TImportVidMode Mode) const
{
    (void)Mode;
    Report.Add(QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"));
    Report.Add(QStringLiteral("<tr><th>Soubor</th><th>Popis chyby</th><th>Úsek</th><th>Síť</th><th>Směr</th>"
                              "<th>Datum</th></tr>"));
    for (int i = 0; i < FErrors.size(); ++i) {
        if (Mode == imDelete && FCodes[i] != ieNoSection)
            continue;
        const tVidFileRec& r = FErrors[i];
        QString section = QStringLiteral("--"), net = QStringLiteral("--");
        if (r.LayerType == ltStn) {
            section = QStringLiteral("%1 - %2").arg(r.StreetLap.Crossing1).arg(r.StreetLap.Crossing2);
            net = QStringLiteral("uliční");
        } else if (r.LayerType == ltRdn) {
            section = QStringLiteral("%1 - %2").arg(r.RoadLap.Junction1).arg(r.RoadLap.Junction2);
            net = QStringLiteral("silniční");
        }
        QString direction = QStringLiteral("--");
        if (FCodes[i] == ieWrongDate)
            direction = r.VideoDirect == vdForward ? QStringLiteral("ve směru úseku") : QStringLiteral("proti směru úseku");
        Report.Add(QStringLiteral("<tr>") + cell(QDir::toNativeSeparators(r.ReferVideo)) +
                   cell(ImportVidErrorText(FCodes[i])) + cell(section) + cell(net) + cell(direction) +
                   cell(dateText(r.ProvideDate)) + QStringLiteral("</tr>"));
    }
    Report.Add(QStringLiteral("</table>"));
}

// Works on the errors left by the last Run, so that has to come first. The user sees the list of
// files before being asked, and nothing is deleted without a yes.
void TVidImporter::DeleteUnlinked()
{
    QStringList files;
    for (int i = 0; i < FErrors.size(); ++i)
        if (FCodes[i] == ieNoSection)
            files << FErrors[i].ReferVideo;
    if (files.isEmpty()) {
        MessageInfo(QStringLiteral("Video soubory bez vazby na úseky nebyly nalezeny."));
        return;
    }
    THtmlReport report(QStringLiteral("Video soubory bez vazby na úsek"));
    BuildReport(report, imDelete);
    report.Show();
    if (!MessageQuestion(QStringLiteral("Smazat video soubory bez vazby na úsek ?")))
        return;
    ProgressInit(pmProgress, int(files.size()), QStringLiteral("Průběh mazání nenalezených úseků"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    for (const QString& file : files) {
        if (ProgressInterrupted())
            break;
        // isFile follows symbolic links, so links are ruled out separately. A file that has gone
        // or cannot be removed is reported, and the loop goes on with the next one.
        const QFileInfo info(file);
        // Only regular files that the walk itself found.
        if (!info.isFile() || info.isSymLink() || !QFile::remove(file))
            ProgressError(QStringLiteral("Chyba mazání videosouboru: ") + QDir::toNativeSeparators(file));
        ProgressIncrement(1);
    }
}
