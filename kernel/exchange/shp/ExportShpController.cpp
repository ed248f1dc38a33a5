/*
 * Exports graphic objects into shapefiles, each with a dBase table of attributes beside it.
 * SaveObjectCallBack turns an object into a shape element, and ExportObject fetches the two
 * destination files, checks the object and writes geometry and record. Destination files are
 * opened at the first object that needs them and cached by file type and level until CloseFiles,
 * which PerformProcessing runs on its way out. Shape and record belong together by position alone,
 * which dictates the order of steps in ExportObject. A failure either costs one object, asks the
 * user whether to stop, or ends the run.
 */
#include "kernel/exchange/shp/ExportShpController.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/SweepLine.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

const QString TExportShpController::DefaultBDESessionName = QStringLiteral("BDESession");

namespace {

const QString keyExportByLevels = QStringLiteral("ExportByLevels");
const QString keyCoordType = QStringLiteral("CoordType");
const QString keyIgnoreCrossingArea = QStringLiteral("IgnoreCrossingArea");
const QString keyCodePage = QStringLiteral("CodePage");

// Graphic object kinds that the export tells apart.
enum : uint8_t {
    okPoint = 1,
    okLine = 2,
    okArea = 3,
    okGroup = 8,
};

// The coordinate systems the export writes, in the ESRI form that GIS
// programs read from a ".prj": S-JTSK as east-north (both coordinates
// negative, EPSG:5514) and WGS 84 (EPSG:4326).
const char* const PrjJtsk =
    "PROJCS[\"S-JTSK_Krovak_East_North\",GEOGCS[\"GCS_S_JTSK\",DATUM[\"D_S_JTSK\",SPHEROID[\"Bessel_1841\","
    "6377397.155,299.1528128]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],"
    "PROJECTION[\"Krovak\"],PARAMETER[\"False_Easting\",0.0],PARAMETER[\"False_Northing\",0.0],"
    "PARAMETER[\"Pseudo_Standard_Parallel_1\",78.5],PARAMETER[\"Scale_Factor\",0.9999],"
    "PARAMETER[\"Azimuth\",30.28813975277778],PARAMETER[\"Longitude_Of_Center\",24.83333333333333],"
    "PARAMETER[\"Latitude_Of_Center\",49.5],PARAMETER[\"X_Scale\",-1.0],PARAMETER[\"Y_Scale\",1.0],"
    "PARAMETER[\"XY_Plane_Rotation\",90.0],UNIT[\"Meter\",1.0]]";
const char* const PrjWgs =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
    "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

// A file beside a shapefile or its table: the same name with the extension
// Ext (".shx", ".prj", which places the file where it belongs without the
// reader being told, ".cpg").
QString SidePathOf(const QString& FileName, const QString& Ext)
{
    // Just the last extension is replaced: "roads.v2.shp" gives "roads.v2.shx".
    const QFileInfo info(FileName);
    return info.dir().filePath(info.completeBaseName() + Ext);
}

const QString MsgNotExportable = QStringLiteral("<B>Zvolený druh objektu nelze exportovat!</B><BR>Idt: %s");
const QString MsgOpenFailed = QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                             "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
const QString MsgWrongShpType = QStringLiteral("Soubor neobsahuje elementy zvoleného typu (%s <> %s).");
const QString MsgNotWritten = QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>"
                                             "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString MsgNotCleared =
    QStringLiteral("<B>Záznamy se nepodařilo odstranit!</B><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString MsgSourceDbOpen = QStringLiteral("<B>Nepodařilo se otevřít soubor</B><BR>Databáze: <I>%s</I><BR>"
                                               "Tabulka: <I>%s</I><BR>Popis chyby: <I>%s</I>");

// The shape types that may hold an object of the kind; empty for a kind
// that is not exported.
QList<TShpKind> AllowedShpKinds(uint8_t Kind)
{
    // A group is exported as a point, so it shares the point shapes. The empty list for other
    // kinds is what CheckObject reports as a kind that is not supported.
    switch (Kind) {
    case okPoint:
    case okGroup: return {skPoint, skMultiPoint, skMultiPointM};
    case okLine: return {skPolyLine, skPolyLineM};
    case okArea: return {skPolygon, skPolygonM};
    default: return {};
    }
}

QString FolderOf(const QString& FileName) { return QFileInfo(FileName).path(); }
QString NameOf(const QString& FileName) { return QFileInfo(FileName).fileName(); }

// The errno of the first write of the table that did not reach its file.
int TableWriteErrno(const IShpDbFilePtr& File) { return File ? DbfWriteErrno(File->GetDataSource()) : 0; }

// Raised for a destination that cannot be emptied: ends the object through
// the question whether to go on.
[[noreturn]] void RaiseNotCleared(const QString& Folder, const QString& Name)
{
    throw EMsg(MsgNotCleared, {Folder, Name});
}

} // namespace

TExportShpController::TExportShpController(const QString& aDatabaseName, const QString& aTableName,
                                           const QString& aPassword)
    : TExportController(aDatabaseName, aTableName, aPassword)
{
    FAction = dbaShpExport;
    // Throws EMsg when no session can be had, so a constructed controller holds the name of a
    // session that was opened. ShpDbFileFor opens its tables under this name.
    FBDESessionName = OpenBDESession();
}

QString TExportShpController::OpenBDESession()
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        throw EMsg(QStringLiteral("BDE session create error!<BR>Message: %s"), {QString()});
    // A session of the type that is already registered is taken whatever its name; one named
    // DefaultBDESessionName is added when none is found. Callers must therefore use the returned
    // name and not the default.
    const QString existing = ida->SessionFindByType(stBDE);
    if (!existing.isEmpty()) {
        if (!ida->SessionOpen(existing))
            throw EMsg(QStringLiteral("BDE session open error!<BR>Message: %s"), {ida->GetLastErrorText()});
        return existing;
    }
    TidaSessionConfig cfg;
    cfg.Name = DefaultBDESessionName;
    cfg.DBType = stBDE;
    cfg.ConnType = ctLocalServer;
    cfg.AutoStart = true;
    if (!ida->SessionAdd(cfg) || !ida->SessionOpen(cfg.Name))
        throw EMsg(QStringLiteral("BDE session create error!<BR>Message: %s"), {ida->GetLastErrorText()});
    return cfg.Name;
}

TExportShpController::~TExportShpController()
{
    // An exception that left the destructor would terminate the program, so whatever closing
    // throws ends here.
    try {
        CloseFiles();
    } catch (...) {
    }
}

void TExportShpController::CloseFiles()
{
    // What the files hold at their close (a shapefile's header and index,
    // a table's last records and header) is written here: a write that
    // fails ends the run as one during it does.
    for (auto& list : FDestFiles) {
        for (TCacheShpFileRec& r : list)
            if (r.File) {
                r.File->Close();
                if (!r.File->GetWriteError().isEmpty())
                    WriteFailed(r.File->GetWriteErrorFile(), r.File->GetWriteError());
            }
        list.clear();
    }
    for (auto& list : FDestdBFiles) {
        for (TCacheShpDbFileRec& r : list)
            if (r.File) {
                // The table goes from its file at the close, and with it
                // what it knows of its writes.
                const IidaDataSourcePtr table = r.File->GetDataSource();
                // Folder and table name are joined before the close, together with the data
                // source, because the failure message needs them afterwards.
                const QString path = QDir(r.File->GetDatabaseName()).filePath(r.File->GetTableName());
                r.File->Close();
                if (const int e = DbfWriteErrno(table))
                    WriteFailed(path, WriteFailureText(e));
            }
        list.clear();
    }
    FSourceDbFiles.clear();
    FSourceDbFile.reset();
    // Makes the next run look up the source table at its first object instead of relying on the
    // level remembered from this run.
    FSourceLevelKnown = false;
}

bool TExportShpController::PerformProcessing()
{
    // The text belongs to one run; ExportObject sets it when a missing record forces the run to
    // break off.
    FProcessingError.clear();
    // The guard's destructor runs whether the base processing returns or throws, so headers,
    // indexes and last records get written on both ways out.
    struct TClose
    {
        TExportShpController& C;
        ~TClose() { C.CloseFiles(); }
    } close{*this};
    return TExportController::PerformProcessing();
}

void TExportShpController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TExportController::LoadConfiguration(Cfg, Section);
    // Without a storage the settings keep the values they had.
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    FExportByLevels = Cfg->ReadBoolean(section, keyExportByLevels, false);
    const uint8_t coord = Cfg->ReadByte(section, keyCoordType, uint8_t(ctJTSK));
    // Any byte other than that of ctWGS is read as ctJTSK, so a damaged or unknown setting still
    // gives a valid coordinate system. The code page below is treated alike, with cpLatin2 as the
    // fallback.
    FCoordType = coord == uint8_t(ctWGS) ? ctWGS : ctJTSK;
    FIgnoreCrossingArea = Cfg->ReadBoolean(section, keyIgnoreCrossingArea, false);
    const uint8_t codePage = Cfg->ReadByte(section, keyCodePage, uint8_t(tCodePageShp::cpLatin2));
    FCodePage = codePage == uint8_t(tCodePageShp::cpAscii) ? tCodePageShp::cpAscii : tCodePageShp::cpLatin2;
}

void TExportShpController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TExportController::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    Cfg->WriteBoolean(section, keyExportByLevels, FExportByLevels);
    Cfg->WriteByte(section, keyCoordType, uint8_t(FCoordType));
    Cfg->WriteBoolean(section, keyIgnoreCrossingArea, FIgnoreCrossingArea);
    Cfg->WriteByte(section, keyCodePage, uint8_t(FCodePage));
}

void TExportShpController::DestFileNameFor(TShpFileType FileType, uint16_t Level, QString& FileName,
                                           bool Dbf) const
{
    // The suffix and its dot are cut off before the new parts are added. For "out/map.shp" that is
    // 11 - 3 - 1 = 7 characters, "out/map"; then come the suffix of the file type, "_12" for level
    // 12 when exporting by levels, and the extension.
    const QString suffix = QFileInfo(FDestFileName).suffix();
    QString base = suffix.isEmpty() ? FDestFileName : FDestFileName.left(FDestFileName.size() - suffix.size() - 1);
    base += ShpFileTypeSuffix(FileType);
    // Level 0 adds no number, so its file is named as in an export that is not split by levels.
    if (FExportByLevels && Level != 0)
        base += QLatin1Char('_') + QString::number(Level);
    FileName = base + (Dbf ? QStringLiteral(".dbf") : QStringLiteral(".shp"));
}

// Tests run from cheap to costly: the kind, the element's shape, the shape type of the file, then
// the geometry. The first one that fails fills Msg and answers false; on true Msg is empty. Points
// and groups have no geometry test, lines need two vertices in every part, and areas need three
// distinct ones in every ring.
bool TExportShpController::CheckObject(const IGrfObjectPtr& GrfObj, const IShpElementPtr& Element, QString& Msg,
                                       const IShpFilePtr& ShpFile)
{
    Msg.clear();
    const QString idt = GrfIdtToStr(GrfObj->GetIdt());
    const uint8_t kind = GrfObj->GetKind();
    const QList<TShpKind> allowed = AllowedShpKinds(kind);
    if (allowed.isEmpty()) {
        Msg = Format(QStringLiteral("Druh objektu (%s) není podporován pro export"), {idt});
        return false;
    }
    if (!Element || !allowed.contains(Element->GetShpKind())) {
        Msg = Format(QStringLiteral("Nekoresponduje druh objektu GRF a SHP (%s)"), {idt});
        return false;
    }
    // skNullShape covers both a missing file and one whose header has no shape type yet; either
    // accepts the object.
    const TShpKind fileKind = ShpFile ? ShpFile->GetFileHdr().ShpKind : skNullShape;
    if (fileKind != skNullShape && !allowed.contains(fileKind)) {
        Msg = Format(QStringLiteral("Grafický soubor SHP (%d) a druh objektu GRF nekoresponduje (%s)"),
                     {int(fileKind), idt});
        return false;
    }
    if (kind == okLine) {
        // An object that does not implement IObjLine yields no parts and is refused like one with
        // empty geometry. Areas below follow the same pattern.
        const auto line = std::dynamic_pointer_cast<IObjLine>(GrfObj);
        const TLines parts = line ? line->GetElements() : TLines();
        if (parts.isEmpty()) {
            Msg = Format(QStringLiteral("Liniový objekt (%s) má nulovou geometrii"), {idt});
            return false;
        }
        for (const TDynCoordFArray& part : parts)
            if (part.size() < 2) {
                Msg = Format(QStringLiteral("Liniový objekt (%s) má nekorektní počet vrcholů"), {idt});
                return false;
            }
    } else if (kind == okArea) {
        const auto area = std::dynamic_pointer_cast<IObjArea>(GrfObj);
        TLines rings = area ? area->GetElements() : TLines();
        if (rings.isEmpty()) {
            Msg = Format(QStringLiteral("Plošný objekt (%s) má nulovou geometrii"), {idt});
            return false;
        }
        // Counted as the file will hold them: repeated points and the
        // closing point do not count.
        for (TDynCoordFArray& ring : rings) {
            // The ring A, B, B, C, A is left with 3 points and passes; A, B, A is left with 2 and
            // is refused. The cleaned ring replaces the original in the local list, so the sweep
            // below works on it as well.
            ring = RemoveDuplicateCoordsRing(ring);
            if (ring.size() < 3) {
                Msg = Format(QStringLiteral("Plošný objekt (%s) má nekorektní počet vrcholů"), {idt});
                return false;
            }
        }
        TSweepLine sweep;
        sweep.AddContour(rings, true);
        sweep.MakeSweep();
        const TCrosses crosses = sweep.Crossing();
        // Other entries the sweep may list do not count against the object; just those of type
        // ctCross do.
        const bool crossing =
            std::any_of(crosses.begin(), crosses.end(), [](const TCross& c) { return c.CrossType == ctCross; });
        if (crossing && !FIgnoreCrossingArea) {
            Msg = Format(QStringLiteral("Plošný objekt (%s) obsahuje křížení"), {idt});
            return false;
        }
    }
    return true;
}

// Answers the shapefile for a file type and level, opening and preparing it at the first request.
// Null with a text in Msg means the caller should warn and skip the object. Null with an empty Msg
// means there is nothing more to tell: the failure was reported at an earlier object, or
// WriteFailed has just dealt with it. A destination that cannot be emptied throws EMsg instead.
IShpFilePtr TExportShpController::ShpFileFor(TShpFileType FileType, uint16_t ObjectLevel, QString& Msg)
{
    const uint16_t level = FileLevel(ObjectLevel);
    QList<TCacheShpFileRec>& cache = FDestFiles[size_t(FileType)];
    if (const TCacheShpFileRec* r = Cached(cache, level))
        return r->File;
    QString name;
    DestFileNameFor(FileType, level, name, false);
    // The entry comes first: a file that fails is reported once.
    cache.append({level, nullptr});
    // Has to be asked before the open, which may create the file. Afterwards a file that was there
    // could not be told from a new one, and the two fail differently below.
    const bool existed = QFileInfo::exists(name);
    const QString prj = SidePathOf(name, QStringLiteral(".prj"));
    const QStringList paths{name, SidePathOf(name, QStringLiteral(".shx")), prj};
    for (const QString& p : paths)
        FOutputFiles.Claim(p);
    // A file of somebody else's that is not opened is none of the run's.
    const auto leave = [&] {
        for (const QString& p : paths)
            FOutputFiles.Forget(p);
    };
    TIdaError error;
    IShpFilePtr file = TShpFile::Open(name, {ooCanCreate}, FCoordType, uomtMetre, error);
    if (!file) {
        if (!existed) {
            // No export without its file: the run ends here.
            WriteFailed(name, IdaErrorToStr(error));
            return nullptr;
        }
        leave();
        Msg = Format(MsgOpenFailed, {QStringLiteral("soubor formátu shapefile"), FolderOf(name), NameOf(name),
                                     IdaErrorToStr(error)});
        return nullptr;
    }
    const TShpKind wanted = FileType == sftPolyline ? skPolyLine : FileType == sftPolygon ? skPolygon : skPoint;
    const TShpKind held = file->GetFileHdr().ShpKind;
    // An untyped file fits any wanted type. Otherwise the match is exact: an existing skPolygonM
    // file is refused where skPolygon is wanted.
    if (held != skNullShape && held != wanted) {
        file->Close();
        leave();
        Msg = Format(MsgOpenFailed, {QStringLiteral("soubor formátu shapefile"), FolderOf(name), NameOf(name),
                                     Format(MsgWrongShpType, {ShpTypeName(wanted), ShpTypeName(held)})});
        return nullptr;
    }
    // Nothing since the append has added to this list, so last() is still the entry made above.
    // From here on the cache holds the file and CloseFiles closes it; the refusal above had to
    // close it itself.
    cache.last().File = file;
    if (FClearDestFile) {
        // Two outcomes are told apart. With a write error the run ends through WriteFailed;
        // without one the exception reaches SaveObjectCallBack, which warns and asks the user
        // whether to stop.
        if (!file->Clear()) {
            if (!file->GetWriteError().isEmpty()) {
                WriteFailed(file->GetWriteErrorFile(), file->GetWriteError());
                return nullptr;
            }
            leave();
            RaiseNotCleared(FolderOf(name), NameOf(name));
        }
        for (const QString& p : paths)
            FOutputFiles.Emptied(p);
    }
    QString why;
    // Written once per shapefile in a run, because later objects of the same type and level return
    // at the cache. Its text follows FCoordType, the same setting the shapefile is opened with.
    if (!WriteWholeFile(prj, QByteArray(FCoordType == ctWGS ? PrjWgs : PrjJtsk), &why)) {
        WriteFailed(prj, why);
        return nullptr;
    }
    return file;
}

// Null and Msg mean the same as in ShpFileFor. The emptying differs: the old table is deleted
// before the open, so the open that follows makes a new one from the fields of this run.
IShpDbFilePtr TExportShpController::ShpDbFileFor(TShpFileType FileType, TShpKind ShpKind, uint16_t ObjectLevel,
                                                  QString& Msg)
{
    const uint16_t level = FileLevel(ObjectLevel);
    QList<TCacheShpDbFileRec>& cache = FDestdBFiles[size_t(FileType)];
    if (const TCacheShpDbFileRec* r = Cached(cache, level))
        return r->File;
    QString path;
    DestFileNameFor(FileType, level, path, true);
    // The folder is the dBase database, the file in it the table.
    const QString database = FolderOf(path);
    const QString table = NameOf(path);
    // The empty entry also outlives RaiseNotCleared: after a delete that failed, later objects of
    // this type and level are skipped without a further message.
    cache.append({level, nullptr});
    const bool existed = QFileInfo::exists(path);
    const QStringList paths{path, SidePathOf(path, QStringLiteral(".cpg"))};
    for (const QString& p : paths)
        FOutputFiles.Claim(p);
    if (FClearDestFile) {
        const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
        const IidaSessionPtr session = ida ? ida->SessionOpen(FBDESessionName) : nullptr;
        const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
        // The driver takes the table's side files (".cpg") with it.
        if (db && db->TableExists(table) && !db->TableDelete(table)) {
            for (const QString& p : paths)
                FOutputFiles.Forget(p);
            RaiseNotCleared(database, table);
        }
        // Deleted and made anew: its old contents are gone.
        for (const QString& p : paths)
            FOutputFiles.Emptied(p);
    }
    TidaFields fields;
    // The application decides on the attribute columns; without a layer or an application
    // interface the list handed to the open stays empty.
    if (const std::shared_ptr<ILayerGRF> grf = GrfLayer())
        if (const IGrfAppInterfacePtr app = grf->GetApp())
            fields = app->ExportShpDbDefFields(ShpKind, level, FExportByLevels);
    TIdaError error;
    IShpDbFilePtr file = TShpDbFile::Open(FBDESessionName, database, table, fields, true, false, error, FCodePage);
    if (!file) {
        // With FClearDestFile the old table has been deleted by now, so failing to open counts as
        // failing to create, and the run ends. A table that was to be extended is left alone and
        // its claim withdrawn.
        if (!existed || FClearDestFile) {
            WriteFailed(path, IdaErrorToStr(error));
            return nullptr;
        }
        for (const QString& p : paths)
            FOutputFiles.Forget(p);
        Msg = Format(MsgOpenFailed, {QStringLiteral("databázový soubor"), database, table, IdaErrorToStr(error)});
        return nullptr;
    }
    cache.last().File = file;
    if (FClearDestFile && !file->Clear())
        RaiseNotCleared(database, table);
    // Nobody reads the table while the run writes it: its header is
    // written once, when the table closes.
    if (auto* dbf = dynamic_cast<IidaDBFTable*>(file->GetDataSource().get()))
        dbf->SetHeaderHeld(true);
    return file;
}

// Opens the source table of a level on first use and caches the outcome, null included, so a table
// that fails to open gives one warning per run. A level without a primary database answers null
// with no warning and no cache entry.
std::shared_ptr<IDbFile> TExportShpController::SourceDbFileFor(uint16_t Level)
{
    if (const TCacheDbFileRec* r = Cached(FSourceDbFiles, Level))
        return r->File;
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    const int index = app ? app->GetPrimaryDatabaseIndex(Level) : -1;
    if (index < 0)
        return nullptr;
    const TGrfAppDatabaseRec rec = app->GetDatabaseRec(index);
    const QString table = FSourceTableName + rec.SuffixName;
    TIdaError error;
    IDbFilePtr file = TDbFile::Open(FSourceDatabaseName, FSourceTableName, table, FSourcePassword, rec.FieldDef,
                                    rec.IndexDef, rec.WizardDef, rec.Version, rec.RecordSize, false, error);
    FSourceDbFiles.append({Level, file});
    if (!file)
        ProgressWarning(Format(MsgSourceDbOpen, {FSourceDatabaseName, table, IdaErrorToStr(error)}));
    return file;
}

void TExportShpController::SaveObjectCallBack(const IGrfObjectPtr& GrfObj)
{
    if (!GrfObj)
        return;
    try {
        // The element is first chosen by the object alone, null meaning that its kind has no
        // shape; its content is loaded in a second step.
        const IShpElementPtr element = ShpElementByObject(*GrfObj, FCoordType, uomtMetre);
        if (!element) {
            ProgressWarning(Format(MsgNotExportable, {GrfIdtToStr(GrfObj->GetIdt())}));
            return;
        }
        element->LoadFromGrf(*GrfObj);
        ExportObject(GrfObj, element);
    } catch (const EAbort&) {
        // An abort has to pass through, or the handler below could take it for a failed object and
        // ask the user about it.
        throw;
    } catch (const std::exception& e) {
        // Why it failed stays in the run's list; the user decides whether
        // the other objects go on.
        ProgressWarning(ExceptionText(e));
        // Yes stops the run. On No the callback returns normally and the export can go on with the
        // next object.
        if (MessageQuestion(QStringLiteral("Chyba při zpracování objektu: ") + GrfIdtToStr(GrfObj->GetIdt()) +
                            QStringLiteral("\nPřerušit operaci ?")))
            ProgressInterrupt();
    }
}

// Whatever can refuse an object (opening the files, the check, the application's data) comes
// before ElementAdd, so a refused object leaves neither shape nor record. Once the shape is in, a
// failure can no longer be passed over as a mere warning.
void TExportShpController::ExportObject(const IGrfObjectPtr& GrfObj, const IShpElementPtr& Element)
{
    const TGrfIdt idt = GrfObj->GetIdt();
    const QString idtText = GrfIdtToStr(idt);
    const TShpKind shpKind = Element->GetShpKind();
    const auto fileType = TShpFileType(ShpTypeToFileType(shpKind));
    QString msg;
    const IShpFilePtr shp = ShpFileFor(fileType, idt.Level, msg);
    if (!shp) {
        if (!msg.isEmpty())
            ProgressWarning(msg);
        return;
    }
    // The table is had with its shapefile, so that both are emptied at the
    // same object, and no geometry is written without its record.
    const IShpDbFilePtr dbf = ShpDbFileFor(fileType, shpKind, idt.Level, msg);
    if (!dbf) {
        if (!msg.isEmpty())
            ProgressWarning(msg);
        return;
    }
    // The check needs the opened shapefile, because the shape type in its header is one of the
    // things compared.
    if (!CheckObject(GrfObj, Element, msg, shp)) {
        ProgressWarning(msg);
        return;
    }

    const IidaDataSourcePtr ds = dbf->GetDataSource();
    TidaRecordBuffer rec(ds);
    // Columns that nobody fills afterwards are written as null instead of holding whatever the
    // buffer contained.
    ds->RecordNull(rec.Data());
    // A table of another program keeps its own columns: only those it has
    // are filled.
    auto set = [&](const QString& Field, const QVariant& Value) {
        if (ds->FieldIndex(Field) >= 0)
            rec.Set(Field, Value);
    };
    set(QStringLiteral("Kind"), int(idt.Kind));
    set(QStringLiteral("Level"), int(idt.Level));
    set(QStringLiteral("Specif"), idt.Specif);
    set(QStringLiteral("Number"), idt.Number);
    set(QStringLiteral("Gid"), double(GrfObj->GetGid()));

    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    // The table is kept while consecutive objects share a level: for levels 5, 5, 7 with tables
    // that open, it is looked up at the first and third object. A null table is asked for again
    // each time, but after a failed open SourceDbFileFor answers from its cache.
    if (!FSourceLevelKnown || FSourceLevel != idt.Level || !FSourceDbFile) {
        FSourceLevel = idt.Level;
        FSourceLevelKnown = true;
        FSourceDbFile = app && app->GetLevelExists(idt.Level) && app->GetPrimaryDatabaseExists(idt.Level)
                            ? SourceDbFileFor(idt.Level)
                            : nullptr;
    }
    const QString dbfFolder = dbf->GetDatabaseName();
    const QString dbfName = dbf->GetTableName();
    // The application adds its attributes to the same buffer, after the identity columns.
    // FSourceDbFile may be null here, when the level has no source table or it did not open.
    // Without an application interface the record goes out with the identity columns alone.
    if (app && !app->ExportShpDbAddData(shpKind, GrfObj, FExportByLevels, ds, FSourceDbFile, rec.Data())) {
        ProgressWarning(Format(MsgNotWritten, {QStringLiteral("Idt"), idtText, dbfFolder, dbfName}));
        return;
    }
    // Returning here, before RecordWrite, keeps the table from getting a record that has no shape.
    // A write error ends the run, any other refusal costs this object.
    if (!shp->ElementAdd(Element)) {
        const QString name = shp->GetFileName();
        if (!shp->GetWriteError().isEmpty()) {
            WriteFailed(shp->GetWriteErrorFile(), shp->GetWriteError());
            return;
        }
        ProgressWarning(Format(MsgNotWritten, {QStringLiteral("Idt"), idtText, FolderOf(name), NameOf(name)}));
        return;
    }
    // This object's record has not been written yet, so an error number found here stems from an
    // earlier write to the table. Going on would add to a table that has already lost data.
    if (const int e = TableWriteErrno(dbf)) {
        WriteFailed(QDir(dbfFolder).filePath(dbfName), WriteFailureText(e));
        return;
    }
    // With 41 shapes in the file and the 41st record refused, the next object's shape 42 would be
    // paired with record 41. So both branches end the run; the one without an error number does it
    // through FProcessingError and ProgressBreak.
    if (!dbf->RecordWrite(rec.Data())) {
        if (const int e = TableWriteErrno(dbf)) {
            WriteFailed(QDir(dbfFolder).filePath(dbfName), WriteFailureText(e));
            return;
        }
        // The geometry is in: going on would leave every later record of
        // the file one place off.
        FProcessingError = Format(MsgNotWritten, {QStringLiteral("Idt"), idtText, dbfFolder, dbfName});
        ProgressWarning(FProcessingError);
        ProgressBreak();
    }
}
