#include "kernel/layers/dsps/ImportDspsController.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/dgn/DgnTextElements.h"
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/import/DgnPreread.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QDate>
#include <QDir>
#include <cmath>
#include <optional>

using namespace dspstables;

const TMapRectF TImportDSPSController::ExtremeRect{TMapCoordF(140000, 900000), TMapCoordF(940000, 1400000), 0};

namespace {

const QString PileSession = QStringLiteral("applic");
const QString keyShiftLev = QStringLiteral("ShiftLev");

std::shared_ptr<ILayerDsps> dspLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetDsp() : nullptr;
}

bool autoEc()
{
    const std::shared_ptr<ILayerDsps> layer = dspLayer();
    const std::shared_ptr<ILayerDspCfg> cfg = layer ? layer->GetCfg() : nullptr;
    return cfg && cfg->GetAutoEC();
}

// Thousandths of a metre, rounded; the pile's coordinates are never negative.
uint32_t milli(double Metres)
{
    const double v = std::round(Metres * 1000.0);
    return v <= 0 ? 0u : v >= 4294967295.0 ? 4294967295u : uint32_t(v);
}

// The claims of this program that a failed run could not remove (a full
// disk, the server away), by database: no other program uses them, and the
// next run of this one removes them.
struct TLeftClaim
{
    QString Database;
    int32_t Id = 0;
};

QList<TLeftClaim>& leftClaims()
{
    static QList<TLeftClaim> claims;
    return claims;
}

} // namespace

TImportDSPSController::TImportDSPSController() : TImportDGNController(ltDsp) {}

int32_t TImportDSPSController::SymbolNumber(int32_t Action, const QString& File, int32_t OldNumber)
{
    const QString text = QString::number(Action) + u'\\' + File + u'\\' + QString::number(OldNumber);
    return int32_t(ElfHash(StrToAnsiBytes(text)));
}

// ---- configuration ----

bool TImportDSPSController::ReadLevels()
{
    if (FImportFiles.isEmpty())
        return false;
    // The DGN controller reads the drawing its source names; here the source
    // is the folder, so it is named the first chosen file for this one read.
    const QString folder = FSourceFileName;
    FSourceFileName = QDir(folder).filePath(FImportFiles.first());
    bool read = false;
    try {
        read = TImportDGNController::ReadLevels();
    } catch (...) {
        FSourceFileName = folder;
        throw;
    }
    FSourceFileName = folder;
    return read;
}

void TImportDSPSController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FRec = TDspsDatRec();
    TImportDGNController::LoadConfiguration(Cfg, Section);
    if (Cfg)
        FShiftLev = Cfg->ReadWord(TExportController::ControllerSection(Section), keyShiftLev, FShiftLev);
    FRec.Rok = uint16_t(QDate::currentDate().year());
    SetExternalDefFile(false);
    SetStandardPalette(true);
}

void TImportDSPSController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TImportDGNController::SaveConfiguration(Cfg, Section);
    if (Cfg)
        Cfg->WriteWord(TExportController::ControllerSection(Section), keyShiftLev, FShiftLev);
}

// ---- the number ----

TDspsDatRec TImportDSPSController::ClaimRecord(const TDspsDatRec& Rec, int32_t Id)
{
    // Without the registry number, which a run that never ended must not
    // keep from the same import run again.
    TDspsDatRec claim = Rec;
    claim.Id = Id;
    claim.Ec.clear();
    claim.Count = 0;
    claim.Rect = TMapRectI();
    claim.Nazev = QString(UnfinishedPrefix + Rec.Nazev).left(NazevLength);
    return claim;
}

bool TImportDSPSController::claimNumber()
{
    TIdaError error;
    const IDspsDatFilePtr dat = TDspsDatFile::Open(DspsDatabase(), DatTable, error, true);
    const auto table = dat ? std::dynamic_pointer_cast<IidaTable>(dat->GetDataSource()) : nullptr;
    if (!dat || !table) {
        ProgressError(Format(MsgClaimFailed, {IdaErrorToStr(error)}));
        return false;
    }
    if (!table->TableLockAcquire()) {
        ProgressError(Format(MsgClaimFailed, {dat->GetLastErrorStr()}));
        return false;
    }
    removeLeftClaims(*dat);
    // Under the lock no other workstation adds a record; a number already
    // taken (by a record this table saw after the layer asked) is skipped.
    const std::shared_ptr<ILayerDsps> layer = dspLayer();
    int32_t id = layer ? layer->LastActionNumber() : 0;
    if (id <= 0)
        id = dat->LastFreeNumber();
    bool claimed = false;
    for (int attempt = 0; id > 0 && attempt < 1000 && !claimed; ++attempt, ++id) {
        if (dat->RecordExists(id))
            continue;
        claimed = dat->RecordWrite(ClaimRecord(FRec, id));
        if (claimed)
            FRec.Id = id;
    }
    const QString why = dat->GetLastErrorStr();
    table->TableLockRelease();
    dat->Close();
    if (!claimed)
        ProgressError(Format(MsgClaimFailed, {why}));
    return claimed;
}

bool TImportDSPSController::IsClaim(const TDspsDatRec& Rec)
{
    return Rec.Count == 0 && Rec.Ec.isEmpty() && Rec.Nazev.startsWith(UnfinishedPrefix);
}

void TImportDSPSController::removeLeftClaims(IDspsDatFile& Dat)
{
    const QString database = DspsDatabase();
    QList<TLeftClaim>& left = leftClaims();
    for (qsizetype i = left.size() - 1; i >= 0; --i) {
        if (!SameText(left[i].Database, database))
            continue;
        TDspsDatRec rec;
        // A claim that someone has since made an action of stays.
        if (!Dat.RecordRead(left[i].Id, rec) || !IsClaim(rec) || Dat.RecordDelete(left[i].Id))
            left.removeAt(i);
    }
}

bool TImportDSPSController::releaseClaim()
{
    if (!FClaimed)
        return true;
    FClaimed = false;
    TIdaError error;
    const IDspsDatFilePtr dat = TDspsDatFile::Open(DspsDatabase(), DatTable, error, false);
    const bool released = dat && (dat->RecordDelete(FRec.Id) || !dat->RecordExists(FRec.Id));
    if (dat)
        dat->Close();
    if (!released)
        leftClaims().append({DspsDatabase(), FRec.Id});
    return released;
}

// ---- the run ----

void TImportDSPSController::PerformProcessing_Internal()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString database = DspsDatabase();
    TIdaError error;
    FFile = ida ? TPileFile::Open(ida->GetSession(PileSession), database, PileTable, QString(), true, error) : nullptr;
    if (!FFile) {
        MessageOpenError(MsgPileCaption, database, PileTable, error);
        return;
    }
    FPilePointDefs = FFile->GetPointDefs();
    FRec.Id = 0;
    FRec.Count = 0;
    FRec.Rect = TMapRectI();
    FRectSet = false;
    FRec.Historie = THistoryRec();
    FRec.Historie.CreationTime = Now();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    FRec.Historie.CreationUser = admin ? admin->ActiveUser() : 0;
    FOutOfWorkCount = 0;
    FOutOfExtremeCount = 0;
    FFailures.Clear();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    FHaveWorkingRect = bool(asc);
    if (asc)
        FWorkingRect = asc->GetWorkingRect();

    FClaimed = claimNumber();
    FActionId = FRec.Id;
    if (!FClaimed) {
        CloseAndNil(FFile);
        return;
    }
    // Everything the action writes after its claim, the pile's tiles, its
    // index and symbols and the record that replaces the claim, lasts
    // together or not at all: the pile and the action table share the
    // store's connection, and so its transaction.
    const auto table = std::dynamic_pointer_cast<IidaTable>(FFile->GetDataSource());
    const IidaDatabasePtr db = table ? table->GetDatabase() : nullptr;
    std::optional<TWriteTransaction> run(std::in_place, db);
    if (!run->Started()) {
        failRun(run, Format(MsgNotImported, {db ? db->GetLastErrorText() : QString()}));
        return;
    }
    QString refused;
    bool stopped = false;
    {
        ProgressInit(FProgressType, int(FImportFiles.size()), ImportCaption, TerminateQuestion);
        TProgressDoneGuard done;
        for (const QString& file : FImportFiles) {
            stopped = !importFileAlone(file, db, refused);
            if (stopped)
                break;
            ProgressIncrement();
            if (ProgressInterrupted())
                break;
        }
        if (FOutOfExtremeCount > 0)
            ProgressWarning(FloatToStrGrouped(3, false, FOutOfExtremeCount) + MsgOutOfExtreme);
        if (FOutOfWorkCount > 0)
            ProgressWarning(FloatToStrGrouped(3, false, FOutOfWorkCount) + MsgOutOfWork);
    }
    // Without its server the run stopped at its first failed write, as an
    // interrupt stops it; nothing more is tried.
    if (FFailures.ConnectionLost()) {
        failRun(run, Format(MsgNotImported, {db->GetLastErrorText()}));
        return;
    }
    if (stopped) {
        failRun(run, Format(MsgNotImported, {refused}));
        return;
    }
    // Counted are the written elements only, rotated ones included: their
    // record is what lets them be found and deleted again.
    if (FRec.Count == 0) {
        // Elements given that all failed are an error, not an empty drawing.
        const bool failed = FFailures.NothingWritten(lrOK, FRec.Count);
        failRun(run, failed ? FFailures.Message(FImportFiles.join(QStringLiteral(", "))) : QString());
        if (!failed)
            MessageWarning(MsgNothingImported);
        return;
    }
    FFile->SetPointDefs(FPilePointDefs);
    if (!FFile->Flush()) {
        const QString why = FFile->GetLastErrorStr();
        failRun(run, Format(MsgNotImported, {why.isEmpty() ? db->GetLastErrorText() : why}));
        return;
    }
    if (autoEc()) {
        const std::shared_ptr<ILayerDsps> layer = dspLayer();
        FRec.Ec = QString::number(FRec.Id);
        if (layer && layer->EcExists(FRec.Ec))
            FRec.Ec = QStringLiteral("~~") + QString::number(FRec.Id);
    }
    if (!WriteRecord(FRec)) {
        // The elements would carry a number that no record knows.
        failRun(run, MsgRecordWriteFailed);
        return;
    }
    QString why;
    if (!run->Commit(&why)) {
        failRun(run, Format(MsgNotImported, {why}));
        return;
    }
    FClaimed = false;
    CloseAndNil(FFile);
}

void TImportDSPSController::failRun(std::optional<TWriteTransaction>& Run, const QString& Why)
{
    // Rolled back before the pile forgets, so that what it reads again is
    // the stored state.
    Run.reset();
    if (FFile)
        FFile->Discard();
    CloseAndNil(FFile);
    QString why = Why;
    if (!releaseClaim() && !why.isEmpty())
        why += MsgClaimKept;
    if (!why.isEmpty())
        MessageError(why);
}

bool TImportDSPSController::WriteElement(const IPileElementPtr& Element)
{
    return FFile && FFile->Write(Element);
}

bool TImportDSPSController::WriteRecord(const TDspsDatRec& Rec)
{
    const std::shared_ptr<ILayerDsps> layer = dspLayer();
    return layer && layer->ActionDatWrite(Rec);
}

bool TImportDSPSController::importFileAlone(const QString& FileName, const IidaDatabasePtr& Db, QString& Why)
{
    // What the pile holds of the drawings before is stored first, so that
    // the save point covers this drawing's writes alone and the pile's
    // forgetting them forgets no other.
    if (!FFile->Flush()) {
        Why = FFile->GetLastErrorStr();
        if (Why.isEmpty())
            Why = Db->GetLastErrorText();
        return false;
    }
    const TDspsDatRec rec = FRec;
    const bool rectSet = FRectSet;
    const TPilePointDefs defs = FPilePointDefs;
    const int32_t outOfWork = FOutOfWorkCount;
    const int32_t outOfExtreme = FOutOfExtremeCount;
    std::optional<TWriteTransaction> alone(std::in_place, Db);
    if (!alone->Started()) {
        Why = Db->GetLastErrorText();
        return false;
    }
    if (importFile(FileName) != lrError)
        return alone->Commit(&Why);
    // A part of a drawing is no part of the action: its elements, tiles,
    // index entries and symbols go back, the reader's message stays listed.
    alone.reset();
    FFile->Discard();
    FRec = rec;
    FRectSet = rectSet;
    FPilePointDefs = defs;
    FOutOfWorkCount = outOfWork;
    FOutOfExtremeCount = outOfExtreme;
    return true;
}

TReadResult TImportDSPSController::importFile(const QString& FileName)
{
    LImportFileName = FileName;
    FLastPercent = -1;
    ProgressInit(FProgressType, 100, ReadCaption + FileName, TerminateQuestion);
    TProgressDoneGuard done;
    return DgnImportPass(
        QDir(FSourceFileName).filePath(FileName), ElementClasses,
        [this](tDgnElement* E, float Progress, bool& Abort, tDgnSettings& S) { importElement(E, Progress, Abort, S); },
        MsgFileNotImported);
}

void TImportDSPSController::importElement(tDgnElement* Element, float Progress, bool& Abort, tDgnSettings& Settings)
{
    auto* display = dynamic_cast<tDgnDisplayElement*>(Element);
    if (!display)
        return;
    Settings.CoordKind = CoordKind();
    const uint8_t kind = Element->GetElementType();
    const tSetOfDgnKind kinds = GetElementKinds();
    if (kind == 34 ? !kinds.Contains(35) : !kinds.Contains(kind))
        return;
    if (ProgressInterrupted()) {
        Abort = true;
        return;
    }
    const int percent = int(std::lround(Progress));
    if (percent != FLastPercent) {
        FLastPercent = percent;
        ProgressIncrement();
    }
    if (kind == 34) {
        const std::shared_ptr<IObjPointDef> def = DgnCellDefinition(*display, Settings);
        const IPilePointDefPtr pile = def ? def->AsPile() : nullptr;
        if (!pile)
            return;
        pile->SetDefNumber(SymbolNumber(FRec.Id, LImportFileName, def->GetNumber()));
        addDefinition(pile);
        return;
    }
    for (const IPileElementPtr& e : display->ConvertPile())
        if (e)
            importPileElement(e);
}

void TImportDSPSController::addDefinition(const IPilePointDefPtr& Def)
{
    for (qsizetype i = FPilePointDefs.size() - 1; i >= 0; --i)
        if (FPilePointDefs[i] && FPilePointDefs[i]->GetDefNumber() == Def->GetDefNumber()) {
            FPilePointDefs[i] = Def;
            return;
        }
    FPilePointDefs << Def;
}

void TImportDSPSController::importPileElement(const IPileElementPtr& Element)
{
    const uint16_t dgnLevel = Element->GetLevel();
    if (dgnLevel > 255 || !GetSelectedLevels().Contains(uint8_t(dgnLevel)))
        return;
    const TLevelLinks links = GetLevelLinks();
    const int link = IndexOfDgnLevelLink(links, dgnLevel);
    if (link < 0)
        return;
    const uint8_t kind = Element->GetKind();
    if (kind == pkPoint)
        if (auto* point = dynamic_cast<IPilePoint*>(Element.get()))
            point->SetDefNumber(SymbolNumber(FRec.Id, LImportFileName, point->GetDefNumber()));
    if (kind == pkText && GetTextEncoding() == 4)
        if (auto* text = dynamic_cast<IPileText*>(Element.get()))
            text->SetText(DgnTextFromCodeTable4(text->GetText()));
    const TMapRectF r = Element->Rect();
    if (!RectInRect(r, ExtremeRect)) {
        ++FOutOfExtremeCount;
        return;
    }
    if (GetMimoUzemi() && FHaveWorkingRect && !RectInRect(r, FWorkingRect)) {
        ++FOutOfWorkCount;
        return;
    }
    Element->SetLevel(uint16_t(links[link].GrfLevel.Number + FShiftLev));
    if (kind >= 1 && kind <= 4)
        Element->ClearDisplay();
    Element->SetNumber(FRec.Id);
    const bool written = WriteElement(Element);
    if (!written) {
        const QString what = QString::number(kind) + u'/' + QString::number(Element->GetLevel());
        const QString why = FFile ? FFile->GetLastErrorStr() : QString();
        FFailures.Report(Format(MsgElementNotWritten, {what, LImportFileName, why}), why);
    }
    // The file keeps in its cache what it cannot store yet and tries again
    // with a later write; without its server the run stops at the first
    // that fails, and the file's flush at the end tells.
    FFailures.StopWithoutServer(FFile.get());
    if (!written)
        return;
    ++FRec.Count;
    if (!AngleIsNull(r.Angle))
        return;
    const TMapRectI ri{TMapCoordI(milli(r.P1.Y), milli(r.P1.X)), TMapCoordI(milli(r.P2.Y), milli(r.P2.X))};
    FRec.Rect = FRectSet ? UnionRectI(FRec.Rect, ri) : ri;
    FRectSet = true;
}
