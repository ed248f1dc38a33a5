// The layer of areas of influence as the program reads it: its tables, the
// lookups by number and name, the choices of one or several areas, the
// per-area rights and the location of objects in the areas. Drawing,
// overview and identification come from the administrative layers' base.
#include "kernel/layers/sectors/LayerSec.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/sectors/SecBrw.h"
#include "kernel/objects/ObjArea.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

#include <cmath>

using namespace sectortables;

const TAdminLayerDef& TLayerSec::Definition()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for every layer object made from it.
    static const TAdminLayerDef d{ltSec, PileTable, ObjTable, DataTable, {SecLevel}, false, false,
                                  {SecLevel}, 0.6, 9, 128, 0};
    return d;
}

TLayerSec::TLayerSec() : TOneLevelLayer(Definition()) {}

void TLayerSec::AttachData(const QString& Database)
{
    FDataFile = TSecFile::Attach(Database, DataTable);
}

void TLayerSec::DetachData()
{
    CloseAndNil(FDataFile);
}

void TLayerSec::RegisterIdentFrame()
{
    const QString caller = QStringLiteral("TLayerSec.Activate");
    QVariantMap frame{{QStringLiteral("LayerType"), int(ltSec)}};
    // Both classes are reached by name only, so RegisterLayerSecClasses must have run before the
    // layer is activated.
    RunClassCreator(IdentFrameClass, frame, caller);
    QVariantMap module;
    RunClassCreator(ActionsClass, module, caller);
}

bool TLayerSec::GetExistsDataFile()
{
    const QString database = Database();
    // The other methods ask this before they touch FDataFile; a true answer is their ground for
    // using the pointer without a check of its own.
    return TableThere(FDataFile, [&database] { return TSecFile::Attach(database, DataTable); });
}

TDateTime TLayerSec::ObjFileTime()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Without a map or its Asc service the time is 0, the same as a plain "no time".
    return asc ? asc->GetTableTime(Database(), ObjTable) : 0;
}

bool TLayerSec::ExistsSector(int32_t Sector)
{
    // The order of the two tests matters: FDataFile is dereferenced only once the table is known
    // to be there.
    return GetExistsDataFile() && FDataFile->Exists(CodeName, Sector);
}

QString TLayerSec::Name(int32_t Sector, const QString& Default)
{
    // Default comes back for a missing table as well as for a number without a row, so a caller
    // cannot tell the two apart from the result.
    return ExistsSector(Sector) ? FDataFile->Name(CodeName, Sector, Default) : Default;
}

void TLayerSec::FindNames(const QString& Pattern, TMatchMode FindMode, bool WithNumbers, bool IgnoreNegativeness,
                          QStringList& Names)
{
    // Emptied before the table is looked for, so a missing table gives an empty list and not the
    // names of an earlier search.
    Names.clear();
    if (GetExistsDataFile())
        FDataFile->FindNames(CodeName, Pattern, FindMode, Names, WithNumbers, IgnoreNegativeness, FindNamesMax);
}

void TLayerSec::FindNames(const QString& Pattern, TMatchMode FindMode, bool IgnoreNegativeness, const QString& KeyName,
                          const IXmlNodePtr& Node)
{
    // A null node or a missing table leaves everything as it was; unlike the list form, nothing is
    // cleared first.
    if (Node && GetExistsDataFile())
        FDataFile->FindNames(CodeName, Pattern, FindMode, Node, KeyName, IgnoreNegativeness, FindNamesMax);
}

bool TLayerSec::HasRight(int32_t Sector)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    // The right's name is the prefix and the decimal number: area 12 asks for "Sec\12", which
    // matches the parts "Sec" and "12" given in RegisterRights. With no map, administration or
    // rights manager the answer is no.
    return rights && rights->HasRight(secrights::SectorPrefix + QString::number(Sector));
}

bool TLayerSec::HasEditRight()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    // One right covers creating, editing, renaming and deleting alike. A service that cannot be
    // reached counts as a refusal.
    return rights && rights->HasRight(secrights::Edit);
}

void TLayerSec::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    if (!Rights)
        return;
    // All rights of the areas share this caption as their group, the one for number 0 included.
    const QString group = QStringLiteral("Aktivní oblasti vlivu");
    // The blank after the caption is the stored one: user sets name it so.
    Rights->RegisterRight({QStringLiteral("Sec"), QStringLiteral("0")}, sgUsers,
                          {group, QStringLiteral("mimo oblasti ")});
    // The right for number 0 is registered by now, so it exists even when the table is missing or
    // cannot be read; only the rights of the single areas are then left out.
    TCodeFileRecs recs;
    if (!GetExistsDataFile() || !FDataFile->ReadAll(CodeName, recs))
        return;
    // The list form: a name with a backslash stays one caption.
    for (const TCodeFileRec& r : recs)
        Rights->RegisterRight({QStringLiteral("Sec"), QString::number(r.Number)}, sgUsers, {group, r.Name});
}

// Called after an area is created, renamed or deleted, because each area's right carries its
// number as key and its name as caption.
void TLayerSec::RegisterRightsAnew()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    if (const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr)
        rights->DoRegisterRights();
}

TReadResult TLayerSec::FindText(const QString& Text, IMapObjects& Objects)
{
    // A missing table counts as a search that found nothing, not as a read error.
    if (!GetExistsDataFile())
        return lrOK;
    return FDataFile->FindText(CodeName, Text, FindTextMax(), true, FoundObjects(FDataFile, SecLevel, Objects));
}

bool TLayerSec::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    // The choice of the number is handed over as a callback, so browsing from the map uses the
    // same dialog as Select.
    return BrowseArea([this](int32_t& Number) { return Select(Number); }, SecLevel, GrfObj);
}

void TLayerSec::ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info)
{
    if (!GrfObj)
        return;
    // The cast may give null for an object that is no area; the name and number are still shown
    // then, with a size of 0.
    const auto area = std::dynamic_pointer_cast<IObjArea>(GrfObj);
    Info << QStringLiteral("Název: ") + GrfObj->GetLabelText(0)
         << QStringLiteral("Číslo: ") + FloatToStrGrouped(0, false, GrfObj->GetNumber())
         << QStringLiteral("Výměra: ") + FloatToStrGrouped(0, false, area ? std::nearbyint(area->AreaSize()) : 0.0) +
                QStringLiteral(" m2");
}

QString TLayerSec::ObjectName(const QString&, const TGrfIdt& aIdt)
{
    // The table name is ignored, since the number alone finds the row. An unknown number gives a
    // null string.
    return Name(aIdt.Number, QString());
}

QString TLayerSec::DataFileInfo()
{
    return GetExistsDataFile() ? FDataFile->GetAppData(QStringLiteral("Info")) : QString();
}

bool TLayerSec::Select(int32_t& Sector)
{
    // The record carries the number both ways: the current one goes in as the starting row, the
    // chosen one comes out. Sector is written only after a confirmed choice, so a cancelled dialog
    // leaves the caller's value alone.
    TCodeFileRec rec;
    rec.CodeName = CodeName;
    rec.Number = Sector;
    if (!TSecBrw::Select(rec))
        return false;
    Sector = rec.Number;
    return true;
}

void TLayerSec::Brw()
{
    // The edit right is asked once, at opening, and passed on to the browser as a flag.
    TSecBrw::Execute(HasEditRight());
}

bool TLayerSec::MultiSelect(QList<uint32_t>& Numbers)
{
    const QString database = Database();
    TIdaError error;
    // The choice works on a handle of its own, so closing it at the end does not touch FDataFile.
    const ICodeFilePtr file = TSecFile::Open(database, DataTable, error);
    if (!file) {
        MessageOpenTableError(database, DataTable, error);
        return false;
    }
    // Set up only after the null check, so Close is never called on a null pointer, and it runs on
    // each later return.
    const auto closeFile = qScopeGuard([&file] { file->Close(); });
    const ICodeFilePtr temp = TCodeFile::OpenTemp(ftSec, database, DataTable, error);
    if (!temp) {
        MessageWarning(QStringLiteral("Selektivní soubor oblastí vlivu nevytvořen!"));
        return false;
    }
    // Guards run in reverse order: the temporary file is closed first, then the code list. Both
    // stay open until ChooseNumbers has returned.
    const auto closeTemp = qScopeGuard([&temp] { temp->Close(); });
    return ChooseNumbers(file, temp,
                         {ltSec, QStringLiteral("list"), QStringLiteral("Number"), QString(), TSecFile::Wizards(),
                          QStringLiteral("SEC"), CodeCaption, StatementRun},
                         Numbers);
}

void RegisterLayerSecClasses()
{
    RegisterLayerClass(ltSec, [] { return std::make_shared<TLayerSec>(); });
    RegisterSecGuiClasses();
}
