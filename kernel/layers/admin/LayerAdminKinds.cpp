// The three administrative layers over their registers: the regions over the
// code list "Region", the districts and municipalities over their tables,
// whose selective lists are filled in one statement and browsed in the
// multi-selection browser.
#include "kernel/layers/admin/LayerAdmin.h"

#include "kernel/base/DynArrays.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/browsers/gui/BrwCodeFile.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/objects/ObjArea.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

using namespace admintables;

// ---------------------------------------------------------------- regions

const TAdminLayerDef& TLayerReg::Definition()
{
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the constructor can hand this reference to the base class, which may go on using it.
    static const TAdminLayerDef d{ltReg, RegionPileTable, RegionObjTable, RegionTable, {RegionLevel}, false, true,
                                  {RegionLevel}, 0.9, 4, 255, 0x00FFFFFFu};
    return d;
}

TLayerReg::TLayerReg() : TOneLevelLayer(Definition()) {}

void TLayerReg::AttachData(const QString& Database)
{
    FDataFile = TCodeFile::Attach(ftRegion, Database, RegionTable, false);
}

void TLayerReg::RegisterIdentFrame()
{
    RegisterFrame<TRegIdentFrame>(ltReg);
}

void TLayerReg::DetachData()
{
    CloseAndNil(FDataFile);
}

bool TLayerReg::DataFileExists()
{
    const QString database = Database();
    // The lambda borrows the local database name by reference, so it may run only while this call
    // lasts. It attaches with the same arguments as AttachData(), which keeps a table attached
    // late the same as one attached up front.
    return TableThere(FDataFile, [&database] { return TCodeFile::Attach(ftRegion, database, RegionTable, false); });
}

bool TLayerReg::ExistsRegion(int32_t Number)
{
    // The order matters: FDataFile is dereferenced only after DataFileExists() has said that the
    // table is there. A missing table therefore reads as an unknown region.
    return DataFileExists() && FDataFile->Exists(RegionCodeName, Number);
}

int32_t TLayerReg::GetNumber(const QString& Name)
{
    // Both a missing table and an unknown name give -1. The name is tested first, so Number() is
    // asked only for a name that the code list holds.
    if (!DataFileExists() || !FDataFile->Exists(RegionCodeName, Name))
        return -1;
    return FDataFile->Number(RegionCodeName, Name);
}

QString TLayerReg::GetName(int32_t Number, const QString& Default)
{
    // Default is used twice: directly when the region does not exist, and as the fallback of the
    // lookup itself.
    return ExistsRegion(Number) ? FDataFile->Name(RegionCodeName, Number, Default) : Default;
}

void TLayerReg::GetNames(QStringList& Names, bool WithGrfNumbers)
{
    // Cleared before the table is tested, so that without a table the caller gets an empty list
    // and not its own old entries.
    Names.clear();
    if (DataFileExists())
        FDataFile->List(RegionCodeName, Names, WithGrfNumbers);
}

std::shared_ptr<IObjArea> TLayerReg::GetObject(int32_t aNumber)
{
    return AreaObject(aNumber, RegionLevel);
}

TReadResult TLayerReg::FindText(const QString& Text, IMapObjects& Objects)
{
    // A missing table is not an error for a search: it ends with lrOK and leaves Objects as they
    // were, so a search over several layers can go on.
    if (!DataFileExists())
        return lrOK;
    return FDataFile->FindText(RegionCodeName, Text, FindTextMax(), true, FoundObjects(FDataFile, RegionLevel, Objects));
}

bool TLayerReg::Select(int32_t& Number)
{
    // This tests the pointer alone and does not go through DataFileExists(), so a table that is
    // not attached yet gives false at once. Number is then left as the caller passed it.
    return FDataFile && TBrwCodeFile::Select(ftRegion, FDataFile->GetDatabaseName(), FDataFile->GetTableName(),
                                             RegionCodeName, Number);
}

bool TLayerReg::MultiSelect(QList<uint32_t>& Numbers)
{
    if (!FDataFile)
        return false;
    // The browser works with code-file records, so the numbers are wrapped on the way in and
    // unwrapped on the way out. Numbers {3, 7} become two records of RegionCodeName with Number 3
    // and 7, which the browser receives as its starting choice.
    TCodeFileRecs recs;
    for (uint32_t n : Numbers) {
        TCodeFileRec r;
        r.CodeName = RegionCodeName;
        r.Number = int32_t(n);
        recs.push_back(r);
    }
    if (!TBrwCodeFile::MultiSelect(ftRegion, FDataFile->GetDatabaseName(), FDataFile->GetTableName(),
                                   RegionCodeName, recs))
        return false;
    // The caller's list is emptied only after the browser has confirmed. The early return above
    // leaves the earlier choice intact when the dialog is cancelled.
    Numbers.clear();
    for (const TCodeFileRec& r : recs)
        Numbers << uint32_t(r.Number);
    return true;
}

bool TLayerReg::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    // BrowseArea() gets the choice of a number as a callback, so the steps from number to area
    // object are shared with the districts and only Select() differs.
    return BrowseArea([this](int32_t& Number) { return Select(Number); }, RegionLevel, GrfObj);
}

QString TLayerReg::ObjectName(const QString&, const TGrfIdt& aIdt)
{
    return GetName(aIdt.Number, QString());
}

QString TLayerReg::DataFileInfo()
{
    return DataFileExists() ? FDataFile->GetAppData(QStringLiteral("Info")) : QString();
}

// ---------------------------------------------------------------- the register-based layers

template <class TFileClass, class TIntf>
typename TLayerAdminTable<TFileClass, TIntf>::TRec TLayerAdminTable<TFileClass, TIntf>::GetData(int32_t Number)
{
    TRec rec;
    // The result of the read is not passed on. Without a table the caller gets a default record,
    // and ExistsTownship() and ExistsVillage() take its Number 0 to mean that nothing was found.
    if (DataThere())
        FDataFile->RecordRead(Number, rec);
    return rec;
}

template <class TFileClass, class TIntf>
int32_t TLayerAdminTable<TFileClass, TIntf>::GetNumber(const QString& Name)
{
    TRec rec;
    // The && binds tighter than the ?:, so -1 covers both a missing table and a name without a
    // record. rec is read only after a successful RecordRead().
    return DataThere() && FDataFile->RecordRead(Name, rec) ? rec.Number : -1;
}

template <class TFileClass, class TIntf>
QString TLayerAdminTable<TFileClass, TIntf>::GetName(int32_t Number, const QString& Default)
{
    TRec rec;
    return DataThere() && FDataFile->RecordRead(Number, rec) ? rec.Name : Default;
}

template <class TFileClass, class TIntf>
TReadResult TLayerAdminTable<TFileClass, TIntf>::FindText(const QString& Text, IMapObjects& Objects)
{
    if (!DataThere())
        return lrOK;
    // Hits become objects of the first level in the definition, so a layer with two levels reports
    // them on that one alone.
    return FDataFile->FindText(Text, TFileClass::Wizards(), FindTextMax(), false,
                               FoundObjects(FDataFile, Def().Levels.first(), Objects));
}

template <class TFileClass, class TIntf>
bool TLayerAdminTable<TFileClass, TIntf>::RunSelect(const IidaDataSourcePtr& Source, void* Rec)
{
    // This is the step of Select() that shows the dialog. TLayerVlg has its own version, which
    // runs TbrwMulti instead. Rec is both the start position and the place where the chosen record
    // is left.
    return TBrowserDlg::Select(Source, TFileClass::Wizards(), FBrowserName, QString(), FCaption, Rec);
}

template <class TFileClass, class TIntf>
bool TLayerAdminTable<TFileClass, TIntf>::Select(int32_t& Number)
{
    // Set before anything can fail, so a cancelled dialog or a source that does not open leaves 0,
    // not the caller's old number. The region layer differs here: its Select() keeps the old value
    // when it has no table.
    Number = 0;
    return TLayerComm::WithOpenSource(OpenForBrowser(), [&](const IidaDataSourcePtr& source) {
        // The browser starts at the record of number 0: none.
        TidaRecordBuffer record(source);
        if (!RunSelect(source, record.Data()))
            return false;
        // The dialog has left the chosen record in the buffer. The number is taken from its stored
        // column now, because the buffer ends with this lambda.
        Number = source->GetTrueValue(record.Data(), QStringLiteral("Number")).toInt();
        return true;
    });
}

template <class TFileClass, class TIntf>
bool TLayerAdminTable<TFileClass, TIntf>::MultiSelect(QList<uint32_t>& Numbers)
{
    const auto file = OpenForBrowser();
    if (!file)
        return false;
    // The guards close on each way out, exceptions included. They run in reverse order, so the
    // temporary table is closed before the register. Each guard is set only after its pointer has
    // been tested, since it dereferences it.
    const auto closeFile = qScopeGuard([&file] { file->Close(); });
    TIdaError error;
    // The temporary table is opened in the database of the register just opened, so one statement
    // can fill it from the register.
    const auto temp = TFileClass::OpenTemp(file->GetDatabaseName(), Def().DataTable, error);
    if (!temp) {
        MessageWarning(FTempFailure);
        return false;
    }
    const auto closeTemp = qScopeGuard([&temp] { temp->Close(); });
    // ChooseNumbers() does the filling, the browsing and the reading back. Both tables must stay
    // open until it returns, which the two guards ensure.
    return this->ChooseNumbers(file, temp,
                               {Def().Layer, QStringLiteral("list"), QStringLiteral("Number"), QString(),
                                TFileClass::Wizards(), FBrowserName, FCaption, StatementRun},
                               Numbers);
}

// The member templates are defined in this source file, so other sources can link only against the
// instantiations listed here. A further register-based layer needs its own line.
template class TLayerAdminTable<TTwsFile, ILayerTws>;
template class TLayerAdminTable<TVlgFile, ILayerVlg>;

// ---------------------------------------------------------------- districts

const TAdminLayerDef& TLayerTws::Definition()
{
    static const TAdminLayerDef d{ltTws, TownshipPileTable, TownshipObjTable, TownshipTable, {TownshipLevel}, false,
                                  false, {TownshipLevel}, 0.6, 3, 128, 0};
    return d;
}

// The three texts are the name under which the browser runs, its caption and the warning shown
// when the temporary table cannot be opened.
TLayerTws::TLayerTws()
    : TLayerAdminTable(Definition(), QStringLiteral("TWS"), QStringLiteral("Okresy"),
                       QStringLiteral("Selektivní číselník okresů nevytvořen!"))
{
}

void TLayerTws::RegisterIdentFrame()
{
    RegisterFrame<TTwsIdentFrame>(ltTws);
}

bool TLayerTws::ExistsTownship(int32_t Number)
{
    // GetData() gives a record with Number 0 when nothing is found, so 0 cannot serve as the
    // number of a real district.
    return GetData(Number).Number != 0;
}

std::shared_ptr<IObjArea> TLayerTws::GetObject(int32_t aNumber)
{
    return AreaObject(aNumber, TownshipLevel);
}

bool TLayerTws::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    return BrowseArea([this](int32_t& Number) { return Select(Number); }, TownshipLevel, GrfObj);
}

QString TLayerTws::ObjectName(const IMapObject& MapObject)
{
    // A map object at hand supplies its own label text. The overload below has just an identifier
    // and must read the register instead.
    return LabelText(MapObject);
}

QString TLayerTws::ObjectName(const QString&, const TGrfIdt& aIdt)
{
    return GetData(aIdt.Number).Name;
}

int32_t TLayerTws::Locate(const std::shared_ptr<IGrfObject>& Obj, double Share)
{
    return LocateAt(TownshipLevel, Obj, Share);
}

int32_t TLayerTws::Locate(const TMapCoordF& Coord)
{
    return LocateAt(TownshipLevel, Coord);
}

TIntersections TLayerTws::LineIntersection(const TLines& Lines)
{
    return IntersectAt(TownshipLevel, Lines);
}

// ---------------------------------------------------------------- municipalities

const TAdminLayerDef& TLayerVlg::Definition()
{
    // Municipalities are the one layer here with two levels, VillageLevel and VillageEcLevel.
    // Methods that take aEC choose between them, while the other two layers pass a fixed level.
    static const TAdminLayerDef d{ltVlg, VillagePileTable, VillageObjTable, VillageTable,
                                  {VillageLevel, VillageEcLevel}, true, false, {VillageEcLevel}, 0.3, 6, 128, 0};
    return d;
}

TLayerVlg::TLayerVlg()
    : TLayerAdminTable(Definition(), QStringLiteral("VLG"), QStringLiteral("Obce"),
                       QStringLiteral("Selektivní číselník obcí nevytvořen!"))
{
}

QList<TLayerAdmin::TLevelStyle> TLayerVlg::DrawLevels(TWinID WinID)
{
    const auto cfg = GetCfg();
    if (!cfg)
        return {};
    QList<TLevelStyle> levels;
    const bool border = cfg->GetVillageBorderDraw(WinID);
    const bool label = cfg->GetVillageLabelDraw(WinID);
    // A level is listed only if it is switched on and has something to draw. With drawing on, the
    // border off and the label on, it is added with border false and label true; with both off it
    // is left out. VillageLevel is added before VillageEcLevel.
    if (cfg->GetVillageDraw(WinID) && (border || label))
        levels << TLevelStyle{VillageLevel, cfg->GetDisplayVillage(), cfg->GetVillageLabel(), border, label};
    const bool ecBorder = cfg->GetVillageEcBorderDraw(WinID);
    const bool ecLabel = cfg->GetVillageEcLabelDraw(WinID);
    if (cfg->GetVillageEcDraw(WinID) && (ecBorder || ecLabel))
        levels << TLevelStyle{VillageEcLevel, cfg->GetDisplayVillageEC(), cfg->GetVillageEcLabel(), ecBorder,
                              ecLabel};
    return levels;
}

QList<uint16_t> TLayerVlg::IdentLevels(TWinID WinID)
{
    const auto cfg = GetCfg();
    QList<uint16_t> levels;
    if (cfg && cfg->GetVillageIdent(WinID))
        levels << VillageLevel;
    if (cfg && cfg->GetVillageEcIdent(WinID))
        levels << VillageEcLevel;
    return levels;
}

void TLayerVlg::RegisterIdentFrame()
{
    RegisterFrame<TVlgIdentFrame>(ltVlg);
}

bool TLayerVlg::ExistsVillage(int32_t Number)
{
    return GetData(Number).Number != 0;
}

IXmlDocumentPtr TLayerVlg::GetList(const QString& Filter)
{
    if (DataThere())
        return FDataFile->GetList(Filter);
    // A missing table still gives a document, one with the bare root element, so the caller can
    // handle it like a list without entries.
    return TXmlDocument::Create(QStringLiteral("village-list"));
}

std::shared_ptr<IObjArea> TLayerVlg::GetObject(int32_t aNumber, bool aEC)
{
    return AreaObject(aNumber, aEC ? VillageEcLevel : VillageLevel);
}

bool TLayerVlg::RunSelect(const IidaDataSourcePtr& Source, void* Rec)
{
    // An exception from the dialog is shown to the user and then counts as a cancelled choice:
    // Select() returns false and its number stays 0.
    try {
        TbrwMulti dialog;
        return dialog.InternalSelect(Source, TVlgFile::Wizards(), FBrowserName, QString(), FCaption, Rec);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TbrwMulti"));
        return false;
    }
}

bool TLayerVlg::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    GrfObj.reset();
    int32_t number = 0;
    if (!Select(number))
        return false;
    const TVillageRec rec = GetData(number);
    const auto cfg = GetCfg();
    // The EC area is taken only if the record carries the EC mark and the localization mode is
    // lmAuto. In any other mode, or without settings, the same number leads to the VillageLevel
    // area.
    const bool ec = rec.EC && cfg && cfg->GetLocalizationMode() == lmAuto;
    // The cast passes a null object through, so a municipality that is in the register but has no
    // area makes Browser() return false.
    GrfObj = std::dynamic_pointer_cast<IGrfObject>(GetObject(number, ec));
    return GrfObj != nullptr;
}

QString TLayerVlg::ObjectName(const IMapObject& MapObject)
{
    // One municipality can have an area on both levels under the same name. The suffix tells the
    // two apart.
    return LabelText(MapObject) + (MapObject.GetLevel() == VillageEcLevel ? EcSuffix : QString());
}

QString TLayerVlg::ObjectName(const QString&, const TGrfIdt& aIdt)
{
    return GetData(aIdt.Number).Name + (aIdt.Level == VillageEcLevel ? EcSuffix : QString());
}

int32_t TLayerVlg::Locate(const std::shared_ptr<IGrfObject>& Obj, bool aEC, double Sum)
{
    return LocateAt(aEC ? VillageEcLevel : VillageLevel, Obj, Sum);
}

int32_t TLayerVlg::Locate(const TMapCoordF& Coord, bool aEC)
{
    return LocateAt(aEC ? VillageEcLevel : VillageLevel, Coord);
}

TIntersections TLayerVlg::LineIntersection(const TLines& Lines, bool aEC)
{
    return IntersectAt(aEC ? VillageEcLevel : VillageLevel, Lines);
}

// ---------------------------------------------------------------- registration

void RegisterLayerAdminClasses()
{
    // Factories are registered, not layers: an object comes into being when its factory is called,
    // and each call makes a new one.
    RegisterLayerClass(ltReg, [] { return std::make_shared<TLayerReg>(); });
    RegisterLayerClass(ltTws, [] { return std::make_shared<TLayerTws>(); });
    RegisterLayerClass(ltVlg, [] { return std::make_shared<TLayerVlg>(); });
}
