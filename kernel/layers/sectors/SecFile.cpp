/*
 * Opens, creates and describes the table of areas, and fills in the calculated area column when a
 * row is read. Attach, Open and CreateEmpty share the same fields and table kind and first check
 * that the registry offers its database manager. Fields and Wizards are built at first use and
 * then shared by all callers. StoredProcedure finds a row's object by its number in the layer and
 * lets AreaText format the size.
 */
#include "kernel/layers/sectors/SecFile.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjArea.h"

#include <cmath>

namespace {

// The common basis of all three ways to the table: its type, version, record size, fields and
// indices are tested, and restructuring is allowed. Creation is left out on purpose and added in
// CreateEmpty alone.
TidaTableOpenOptions openOptions()
{
    return {ooCanRestructure, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices};
}

// Fills in the TWizardField arguments that are the same for every column here, so the table in
// Wizards lists just those that differ.
TWizardField column(const QString& Name, TWizardDataType Type, TWizardVisible Visible, const QString& LinkIndex,
                    const QString& SearchConst, int Width, TWizardAlignment Alignment, TAgregationType Agregation,
                    int Position, bool ReadOnly, TWizardFind Find)
{
    return TWizardField::Make(Name, Type, QString(), Visible, LinkIndex, false, SearchConst, Width, Alignment,
                              Agregation, Position, ReadOnly, Find, false, QString());
}

} // namespace

// Extends a copy of the inherited fields, so the base list stays as it is for other code lists.
// The static is initialised once, at the first call.
const TidaFields& TSecFile::Fields()
{
    static const TidaFields fields = [] {
        TidaFields f = TCodeFile::Fields();
        // The code list's own columns, then the area before the selection mark.
        const int select = f.size() - 1;
        // With six inherited fields, select is 5: the area goes in at 5 and the selection mark
        // moves to 6, still last. The field is calculated, so its value comes from StoredProcedure
        // and not from the table.
        f.insert(select, TidaField::Make(QStringLiteral("Area"), QString(), idaInt32, 0, fmCalculated,
                                         QStringLiteral("Výměra [m2]")));
        return f;
    }();
    return fields;
}

const TWizardFields& TSecFile::Wizards()
{
    // The code name and caption stay hidden, the former with the constant "Sector" to search by.
    // Number and Name link to their indices, while Area, being calculated, has none and is summed.
    static const TWizardFields wizards = {
        column(QStringLiteral("CodeName"), wtUnchanged, wvNever, QString(), sectortables::CodeName, 0, waDefault,
               agList, 0, false, wfNone),
        column(QStringLiteral("CodeCaption"), wtUnchanged, wvNever, QString(), QString(), 0, waDefault, agList, 0,
               false, wfNone),
        column(QStringLiteral("Number"), wtUnchanged, wvShow, QStringLiteral("NUMBER"), QString(), 80, waRightJustify,
               agList, 0, false, wfEqualNumber),
        column(QStringLiteral("Name"), wtUnchanged, wvShow, QStringLiteral("NAME"), QString(), 150, waLeftJustify,
               agList, 0, false, wfStartText),
        column(QStringLiteral("Area"), wtUnchanged, wvShow, QString(), QString(), 80, waRightJustify, agSum, 0, false,
               wfNone),
        column(QStringLiteral("Select"), wtSelect, wvNever, QString(), QString(), 20, waDefault, agList, 1, true,
               wfNone),
    };
    return wizards;
}

ICodeFilePtr TSecFile::Attach(const QString& DatabaseName, const QString& TableName)
{
    // This test must come before Map is used, as the lines below dereference it unchecked. Asc is
    // optional: without it the owner is 0 and the application name empty.
    if (!CheckMapInterfaces(QStringLiteral("TSecFile.Attach"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IAscPtr asc = Map->GetAsc();
    return TIdaFile::Attach<TSecFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, QString(),
                                      Fields(), Indices(),
                                      TableInfo(ftSec, asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString()),
                                      openOptions());
}

namespace {

ICodeFilePtr openSec(const QString& Caller, const QString& DatabaseName, const QString& TableName,
                     TidaTableOpenOptions Options, TIdaError& Error)
{
    // The error is preset, so a failed interface check returns null with a reason already in
    // place.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(Caller, cmiIda))
        return nullptr;
    try {
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        return TIdaFile::Open<TSecFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, QString(),
                                        TSecFile::Fields(), TCodeFile::Indices(),
                                        TCodeFile::TableInfo(ftSec, 0, QString()), Options, Error);
    } catch (const std::exception& e) {
        // Exceptions stop here and become an error value, so callers have one way of failing to
        // handle: null together with Error.
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

} // namespace

ICodeFilePtr TSecFile::Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error)
{
    return openSec(QStringLiteral("TSecFile.Open"), DatabaseName, TableName, openOptions(), Error);
}

// Differs from Open in one option, which lets a missing table be created; an existing one passes
// the same tests.
ICodeFilePtr TSecFile::CreateEmpty(const QString& DatabaseName, const QString& TableName, TIdaError& Error)
{
    TidaTableOpenOptions options = openOptions();
    options.Include(ooCanCreate);
    return openSec(QStringLiteral("TSecFile.CreateEmpty"), DatabaseName, TableName, options, Error);
}

QString TSecFile::AreaText(const std::shared_ptr<IObjArea>& Area)
{
    if (!Area)
        return QString();
    // nearbyint rounds in the default mode: halves to the even neighbour.
    return FloatToStrGrouped(3, false, std::nearbyint(Area->AreaSize()));
}

// Value is written only for the area column and only when there is a text; any other field, a
// missing layer or an area without an object leaves it unchanged.
void TSecFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    if (FieldName.compare(QStringLiteral("AREA"), Qt::CaseInsensitive) != 0 || !FTable)
        return;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerSec> sec = layers ? layers->GetSec() : nullptr;
    if (!sec)
        return;
    // The number is the link between the row and its object in the map; the name plays no part.
    const int32_t number = FTable->GetTrueValue(Rec, QStringLiteral("Number")).toInt();
    const QString text = AreaText(sec->GetObject(number));
    if (!text.isEmpty())
        Value = text;
}
