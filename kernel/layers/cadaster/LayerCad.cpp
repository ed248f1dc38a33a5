// The cadastral-area and city-district layers over their data tables: the
// lookups, the text search, the object information and the selections. A
// selection of several areas works on a selective file, a temporary table
// in memory of the data table's structure holding the chosen records while
// the browser is open; it is closed, and so discarded, on every way out.
#include "kernel/layers/cadaster/LayerCad.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/objects/ObjArea.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

#include <cmath>

using namespace cadtables;

namespace {


// What the browsers open their data tables with: checked, writable.
const TidaTableOpenOptions BrowserOptions = IdaTableChecks();
// For the selective files of both data tables, which OpenSelective creates through
// TFileClass::Open. The ward selection does not use this set; its temporary copy comes from
// TCodeFile::OpenTemp.
const TidaTableOpenOptions SelectiveOptions{ooInMemory,    ooCanCreate,      ooTemporary,  ooTestType,   ooTestVersion,
                                            ooTestApp,     ooTestRecordSize, ooTestFields, ooTestIndices};

QString grouped(double Value, int Decimals)
{
    return FloatToStrGrouped(Decimals, false, Value);
}

QString areaText(const std::shared_ptr<IGrfObject>& GrfObj)
{
    // The cast gives null for a null object as well as for one that is no area, and both end as a
    // size of 0. Halves round away from zero, so 1234.5 is shown as 1235.
    const auto area = std::dynamic_pointer_cast<IObjArea>(GrfObj);
    return grouped(area ? std::round(area->AreaSize()) : 0.0, 0) + QStringLiteral(" m2");
}

// The database of the default session, or of the named one.
IidaDatabasePtr databaseOf(const QString& Session, const QString& Database)
{
    // Each step can yield null: no map, no database manager, no session. Null is passed on without
    // a message, so the caller has to test the result and tell the user.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return nullptr;
    const IidaSessionPtr session = ida->GetSession(Session.isEmpty() ? ida->GetDefaultSession() : Session);
    return session ? session->GetDatabase(Database) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- what both share

template <class TFileClass, class TIntf>
typename TLayerAreaData<TFileClass, TIntf>::TRec TLayerAreaData<TFileClass, TIntf>::GetData(int32_t Number)
{
    // With the table missing, the record goes back as constructed; with the number unknown, the
    // table has emptied it. Callers therefore recognise "not found" by the record's Number, as
    // ExistsCadaster and ExistsDistrict do by comparing it with 0.
    TRec rec;
    if (DataThere())
        FDataFile->GetData(Number, rec);
    return rec;
}

template <class TFileClass, class TIntf>
QString TLayerAreaData<TFileClass, TIntf>::GetName(int32_t Number, const QString& Default)
{
    const TRec rec = GetData(Number);
    // Default stands in only for a missing record. A record that exists with an empty name answers
    // the empty name.
    return rec.Number > 0 ? rec.Name : Default;
}

template <class TFileClass, class TIntf>
IXmlDocumentPtr TLayerAreaData<TFileClass, TIntf>::GetList(const QString& Pattern, TMatchMode Mode)
{
    if (DataThere())
        return FDataFile->GetList(Pattern, Mode);
    // Callers get a document with the usual root either way, so they need no separate test for a
    // missing table.
    return TXmlDocument::Create(TFileClass::TableDef().ListRoot);
}

template <class TFileClass, class TIntf>
bool TLayerAreaData<TFileClass, TIntf>::SearchNumber(const QString& aName, int32_t& aNumber)
{
    // Without the table the call stops at the first operand, and aNumber keeps the caller's value.
    return DataThere() && FDataFile->SearchNumber(aName, aNumber);
}

template <class TFileClass, class TIntf>
TReadResult TLayerAreaData<TFileClass, TIntf>::FindText(const QString& Text, IMapObjects& Objects)
{
    // A missing table is not a failed read: the search answers lrOK and adds no objects.
    if (!DataThere())
        return lrOK;
    const TAreaTableDef& d = TFileClass::TableDef();
    // The columns searched are those the browser shows. FoundObjects is given the layer's level
    // and the name of the number field, because a record's number is also the number of its area's
    // object.
    return FDataFile->FindText(Text, TFileClass::Wizards(), FindTextMax(), false,
                               FoundObjects(FDataFile, Level(), Objects, TFileClass::Fields()[d.NumberField].Name));
}

template <class TFileClass, class TIntf>
QString TLayerAreaData<TFileClass, TIntf>::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    (void)TableName;
    // Names come from the data table alone, whichever table the identified element belongs to. An
    // unknown number gives an empty name.
    return GetData(aIdt.Number).Name;
}

template <class TFileClass, class TIntf>
bool TLayerAreaData<TFileClass, TIntf>::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    // Select serves as the picking step: the number goes in as the browser's starting record and
    // comes back as the chosen one.
    return BrowseArea([this](int32_t& Number) { return Select(Number); }, Level(), GrfObj);
}

template <class TFileClass, class TIntf>
typename TLayerAreaData<TFileClass, TIntf>::TFilePtr TLayerAreaData<TFileClass, TIntf>::OpenForBrowser()
{
    // Select changes the active index of this table and MultiSelect closes it, so the browsers do
    // not work on FDataFile, which the lookups use.
    return this->OpenData(AreaSession, BrowserOptions);
}

template <class TFileClass, class TIntf>
bool TLayerAreaData<TFileClass, TIntf>::Select(int32_t& Number)
{
    return TLayerComm::WithOpenSource(OpenForBrowser(), [&](const IidaDataSourcePtr& source) {
        const TAreaTableDef& d = TFileClass::TableDef();
        // The browser starts on the given record; an unknown number leaves
        // the record empty and the browser at its first one.
        TidaRecordBuffer record(source);
        // The index has to be active before the search, since the key {Number} is matched against
        // the active index.
        source->SetActiveIndex(d.NumberIndex);
        source->RecordFindF({Number}, record.Data(), false);
        // One buffer serves both ways: it holds the starting record going in and the chosen one
        // coming out. When the user cancels, Number is left as it was.
        if (!TBrowserDlg::Select(source, TFileClass::Wizards(), FText.BrowserName, QString(), FText.Caption,
                                 record.Data()))
            return false;
        Number = source->GetTrueValue(record.Data(), d.NumberField).toInt();
        return true;
    });
}

template <class TFileClass, class TIntf>
QString TLayerAreaData<TFileClass, TIntf>::SelectiveStatement(const QString& TempTable, const QString& Table,
                                                              const QString& NumberField,
                                                              const QList<uint32_t>& Numbers)
{
    // Gives the inherited statement builder a public name. The ward selection builds its copy
    // statement here too, with the code book's table instead of the data table.
    return SelectiveInsert(TempTable, Table, NumberField, Numbers);
}

template <class TFileClass, class TIntf>
typename TLayerAreaData<TFileClass, TIntf>::TFilePtr
TLayerAreaData<TFileClass, TIntf>::OpenSelective(const TFilePtr& File)
{
    const QString database = File->GetDatabaseName();
    // The temporary table goes into the data table's own database. Only the session asked for the
    // unique name differs: the default one for cadastral areas, AreaSession for districts. The
    // table itself is opened in AreaSession in both cases.
    const IidaDatabasePtr db = databaseOf(FText.SelectiveSession, database);
    const QString name = db ? db->GetUniqueTableName(FText.SelectivePrefix, QStringLiteral(">")) : QString();
    // Preset so that the message below has an error to show when Open is never reached, that is,
    // when no unique name was obtained or FailSelectiveFile is set.
    TIdaError error(idaTblInvalidName);
    TFilePtr temp;
    if (!name.isEmpty() && !FailSelectiveFile)
        temp = TFileClass::Open(AreaSession, database, name, SelectiveOptions, error);
    if (!temp) {
        // The cadastral layer has a warning text of its own. The district layer leaves it empty
        // and so reports the table error, with an empty table name if none was obtained.
        if (FText.SelectiveWarning.isEmpty())
            MessageOpenTableError(database, name, error);
        else
            MessageWarning(FText.SelectiveWarning);
    }
    return temp;
}

template <class TFileClass, class TIntf>
bool TLayerAreaData<TFileClass, TIntf>::MultiSelect(QList<uint32_t>& Numbers)
{
    const auto file = OpenForBrowser();
    if (!file)
        return false;
    // Set before the selective file is made, so the data table is closed also when that fails.
    const auto closeFile = qScopeGuard([&file] { file->Close(); });
    const auto temp = OpenSelective(file);
    if (!temp)
        return false;
    // Guards run in reverse order of declaration: the selective file closes first, then the data
    // table it was filled from. ChooseNumbers must have finished with both before this function
    // returns.
    const auto closeTemp = qScopeGuard([&temp] { temp->Close(); });
    const TAreaTableDef& d = TFileClass::TableDef();
    return this->ChooseNumbers(file, temp,
                               {Def().Layer, QStringLiteral("file"), TFileClass::Fields()[d.NumberField].Name,
                                d.NumberIndex, TFileClass::Wizards(), FText.BrowserName, FText.Caption, StatementRun},
                               Numbers);
}

// The member templates are defined in this source file, so other sources can link only against the
// instantiations made here. A further layer built on TLayerAreaData needs its own line.
template class TLayerAreaData<TCadFile, ILayerCad>;
template class TLayerAreaData<TDstFile, ILayerDst>;

// ---------------------------------------------------------------- cadastral areas

const TAdminLayerDef& TLayerCad::Definition()
{
    // Built on the first call and shared afterwards. The values are matched to the members of
    // TAdminLayerDef by position, so reordering that struct means reordering them here and in
    // TLayerDst::Definition.
    static const TAdminLayerDef d{ltCad,           CadasterPileTable, CadasterObjTable, CadasterTable,
                                  {CadasterLevel}, false,             false,            {CadasterLevel},
                                  0.6,             0,                 255,              0,
                                  false};
    return d;
}

// The empty last text makes OpenSelective ask the default session for the unique table name.
TLayerCad::TLayerCad()
    : TLayerAreaData(Definition(), TAreaLayerText{QStringLiteral("CAD"), LayerTypeCaptions[ltCad],
                                                  QStringLiteral("<Cadaster"),
                                                  QStringLiteral("Selektivní soubor katastrů nevytvořen!"), QString()})
{
}

void TLayerCad::RegisterIdentFrame()
{
    RegisterFrame<TCadIdentFrame>(ltCad);
}

int32_t TLayerCad::GetNumber(const QString& Name)
{
    TCadasterRec rec;
    // The condition is the whole conjunction, as && binds tighter than ?:. A missing table and an
    // unknown name both give 0.
    return DataThere() && FDataFile->GetData(Name, rec) ? rec.Number : 0;
}

TReadResult TLayerCad::Read(TProgressMode Mode, const QString& Caption, const QString& Filter,
                            const TRecReadProc& RecProc)
{
    if (!DataThere())
        return lrOK;
    // RecProc receives the records in forward order; with the table missing it is not called at
    // all and the result is still lrOK.
    return FDataFile->ReadRecords(Mode, Caption, Filter, true, rdForward, RecProc);
}

void TLayerCad::ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info)
{
    if (!GrfObj)
        return;
    const int32_t number = GrfObj->GetNumber();
    // Lines are appended to what Info already holds. An area without a data record still gets all
    // four lines, with nothing after the name's caption.
    Info << QStringLiteral("Název: ") + GetName(number, QString())
         << QStringLiteral("Číslo: ") + grouped(number, 3)
         << QStringLiteral("Původní číslo: ") + grouped(GetOldNumber(number), 3)
         << QStringLiteral("Výměra: ") + areaText(GrfObj);
}

// ---------------------------------------------------------------- city districts

const TAdminLayerDef& TLayerDst::Definition()
{
    static const TAdminLayerDef d{ltDst,           DistrictPileTable, DistrictObjTable, DistrictTable,
                                  {DistrictLevel}, false,             false,            {DistrictLevel},
                                  0.6,             5,                 255,              0,
                                  false};
    return d;
}

// The empty warning makes OpenSelective show the table-open error, and AreaSession is where the
// unique table name is asked for.
TLayerDst::TLayerDst()
    : TLayerAreaData(Definition(), TAreaLayerText{QStringLiteral("DST"), LayerTypeCaptions[ltDst],
                                                  QStringLiteral("<District"), QString(), AreaSession})
{
}

TLayerDst::TFilePtr TLayerDst::AttachDataFile(const QString& Database)
{
    // The district table's attach lets its exceptions through; the layer
    // goes on without the table.
    try {
        // The null returned on an exception counts as a missing table, so the lookups answer empty
        // records. Exceptions not derived from std::exception still pass through.
        return TLayerAreaData::AttachDataFile(Database);
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TDstFile.Attach: ") + ExceptionText(e));
        return nullptr;
    }
}

void TLayerDst::AttachData(const QString& Database)
{
    TLayerAreaData::AttachData(Database);
    // The ward book belongs to this class alone, so the base neither attaches nor closes it.
    // ExistsWardFile repeats this call with the same arguments; keep the two alike.
    FWardFile = TCodeFile::Attach(ftWard, Database, WardTable, false);
}

void TLayerDst::DetachData()
{
    TLayerAreaData::DetachData();
    CloseAndNil(FWardFile);
}

void TLayerDst::RegisterIdentFrame()
{
    RegisterFrame<TDstIdentFrame>(ltDst);
}

bool TLayerDst::ExistsWardFile()
{
    const QString database = Database();
    // The lambda holds the database name by reference, so it may run only while this function is
    // active.
    return TableThere(FWardFile, [&database] { return TCodeFile::Attach(ftWard, database, WardTable, false); });
}

QString TLayerDst::GetWardName(int16_t WardNumber, const QString& Default)
{
    // Default applies when the book is there but lacks the number. Without the book the answer is
    // an empty string.
    return ExistsWardFile() ? FWardFile->Name(WardCodeName, WardNumber, Default) : QString();
}

QString TLayerDst::GetDistrictWardName(int32_t Number, const QString& Default)
{
    return GetWardName(GetWard(Number), Default);
}

void TLayerDst::ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info)
{
    if (!GrfObj)
        return;
    const int32_t number = GrfObj->GetNumber();
    // Empty defaults are passed so that an unknown district or ward leaves its caption standing
    // without a value.
    Info << QStringLiteral("Název: ") + GetName(number, QString())
         << QStringLiteral("Obvod: ") + GetDistrictWardName(number, QString())
         << QStringLiteral("Poř. číslo: ") + grouped(number, 3) << QStringLiteral("Výměra: ") + areaText(GrfObj);
}

namespace {

// Names the browser, whereas WardCodeName, with the same text, selects the code within the book.
// Changing one does not call for changing the other.
const QString WardBrowserName = QStringLiteral("Ward");
const QString WardCaption = QStringLiteral("Číselník obvodů městských částí");
const QString NoWardBook = QStringLiteral("Číselník obvodů nenalezen!");

} // namespace

bool TLayerDst::SelectWard(int16_t& Ward)
{
    // Unlike the silent lookups, a selection is the user's own request, so the missing book is
    // reported.
    if (!ExistsWardFile()) {
        MessageWarning(NoWardBook);
        return false;
    }
    const IidaDataSourcePtr source = FWardFile->GetDataSource();
    if (!source)
        return false;
    // The browser starts on the ward's record; one the book lacks leaves
    // the record empty.
    TidaRecordBuffer record(source);
    TCodeFileRec rec;
    // The book is keyed by code name and number together, so the record is read first and both
    // parts of the key are taken from it. The primary index must be active before the search.
    if (FWardFile->Read(WardCodeName, Ward, rec)) {
        source->SetActiveIndex(source->GetPrimaryIndexName());
        source->RecordFindF({rec.CodeName, rec.Number}, record.Data(), false);
    }
    if (!TBrowserDlg::Select(source, WardWizards(), WardBrowserName, QString(), WardCaption, record.Data()))
        return false;
    // Reached only after a confirmed choice; on cancelling, Ward keeps its value.
    Ward = int16_t(source->GetTrueValue(record.Data(), QStringLiteral("Number")).toInt());
    return true;
}

bool TLayerDst::MultiSelectWard(QList<int16_t>& Wards)
{
    if (!ExistsWardFile()) {
        MessageWarning(NoWardBook);
        return false;
    }
    const QString database = Database();
    TIdaError error;
    // A second opening of the book, separate from FWardFile, so that closing it at the end leaves
    // the lookups' table open.
    const ICodeFilePtr book = TCodeFile::Open(ftWard, database, WardTable, false, error);
    if (!book) {
        MessageOpenTableError(database, WardTable, error);
        return false;
    }
    const auto closeBook = qScopeGuard([&book] { book->Close(); });
    // FailSelectiveFile is a static member of a class template, so this is the district layer's
    // own flag; setting the cadastral layer's has no effect here.
    const ICodeFilePtr temp =
        FailSelectiveFile ? nullptr : TCodeFile::OpenTemp(ftWard, database, WardTable, error);
    if (!temp) {
        MessageWarningFmt(QStringLiteral("Selektivní soubor obvodů nevytvořen!"), {});
        return false;
    }
    const auto closeTemp = qScopeGuard([&temp] { temp->Close(); });
    // The preselected wards are copied in before the browser opens, so that it starts with them as
    // chosen. With none given there is nothing to copy and no statement is run.
    if (!Wards.isEmpty()) {
        QList<uint32_t> numbers;
        for (int16_t w : Wards)
            numbers << uint32_t(int32_t(w));
        FillSelective(temp,
                      SelectiveStatement(temp->GetTableName(), FWardFile->GetTableName(), QStringLiteral("Number"),
                                         numbers),
                      ltDst, QStringLiteral("file"), StatementRun);
    }
    if (!TbrwMulti::MultiSelect(book->GetDataSource(), temp->GetDataSource(), WardWizards(), WardBrowserName,
                                QString(), WardCaption))
        return false;
    TCodeFileRecs recs;
    // The selective file now holds the user's choice and must be read before closeTemp closes and
    // discards it.
    temp->ReadAll(WardCodeName, recs);
    QList<int16_t> chosen;
    for (const TCodeFileRec& r : recs)
        chosen << int16_t(r.Number);
    // Replaces the caller's list as a whole, and only after confirmation. Confirming an empty
    // selection gives an empty list and true, which differs from cancelling.
    Wards = chosen;
    return true;
}

// ---------------------------------------------------------------- registration

void RegisterLayerCadClasses()
{
    // The manager receives functions that make a layer, not layers; each call creates a new one. A
    // layer type is unknown to the manager until this has run.
    RegisterLayerClass(ltCad, [] { return std::make_shared<TLayerCad>(); });
    RegisterLayerClass(ltDst, [] { return std::make_shared<TLayerDst>(); });
}
