// The transfers of collision places between graphic files: to the file
// "Archiv" of the active database and back, to "MistaStretu" of a central
// application server, and the batch that moves everything of this
// installation's "MistaStretu" to the central one. Every command fills the
// module's file set of nine tables, moves collision places one by one with
// MoveObject and clears the set, whatever the outcome.
//
// Nothing is copied: an item leaves the source only after its copy is in the
// target, so that a refused write leaves the item where it was.
//
// Main thread only; the batch runs before any window exists, with a service
// registry of its own.
#include "accidents/app/KarbolinexActions.h"

#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/Zakres.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/server/Asc.h"

#include <QFileInfo>
#include <QList>

namespace {

// Moves collision places, each with its graphic object, database row, document links and sketch,
// between two graphic files. A command first fills the file set: LDB, LF, LFZ, LDoc and LZ belong
// to the source, LADB, LAF, LADoc and LAZ to the target. MoveObject works on this set without
// knowing which command filled it, so import and export differ in the assignment alone. The
// interactive commands let the user choose and go through MoveChosen, while the batch lists the
// whole table and calls MoveRows itself. ClearFileSet ends each command, also after an early
// return.
constexpr uint16_t cPlaceLevel = 11;
const QString cArchiv = QStringLiteral("Archiv");
const QString cMistaStretu = QStringLiteral("MistaStretu");
const QString cCentralSession = QStringLiteral("ExportVIRud");
const QString cMainSession = QStringLiteral("Main");
const QString cApplicSession = QStringLiteral("applic");
const QString cDocSuffix = QStringLiteral("_Doc");
const QString cIdNeh = QStringLiteral("IDNeh");
const QString cConnection = QStringLiteral("Connection");
const QString cSameServer = QStringLiteral("Zdrojový a centrální server jsou totožné!");
const QString cCentralCaption = QStringLiteral("Export darad na centrální server");
// Offered in the connection dialog when no server address is known.
constexpr uint16_t cDefaultPort = 8403;

ILayerGRFPtr TransferLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

IGrfAppInterfacePtr TransferApp()
{
    const ILayerGRFPtr layer = TransferLayer();
    return layer ? layer->GetApp() : nullptr;
}

// The identifier of a row in a record buffer of Table.
TGrfIdt RowIdt(IDbFile& Table, void* Rec)
{
    return Table.RowIdt(Rec);
}

// Changes the record buffer alone; the table serves to find the fields. MoveObject uses it to give
// a row its new identifier before writing, and to put the old one back.
void SetRowIdt(IDbFile& Table, void* Rec, const TGrfIdt& Idt)
{
    const IidaDataSourcePtr source = Table.GetDataSource();
    source->SetValue(Rec, QStringLiteral("Kind"), uint32_t(Idt.Kind));
    source->SetValue(Rec, QStringLiteral("Level"), uint32_t(Idt.Level));
    source->SetValue(Rec, QStringLiteral("Specif"), Idt.Specif);
    source->SetValue(Rec, QStringLiteral("Number"), Idt.Number);
}

// Lets messages be put together even when the table is missing; the name is then empty.
QString TableOf(const std::shared_ptr<IidaFile>& Table)
{
    return Table ? Table->GetTableName() : QString();
}

// The central server's tables: created when missing, checked as they are.
TidaTableOpenOptions CentralOptions()
{
    // The batch opens its source tables with these options as well, so a missing source table is
    // created empty and there is simply nothing to move.
    return TidaTableOpenOptions{ooCanCreate, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields,
                                ooTestIndices};
}

// The row table is named after the graphic table plus a suffix, and both names are passed on. On
// failure the reason is in Error; showing it is left to the caller.
IDbFilePtr OpenPlaces(const QString& Session, const QString& Database, const QString& GrfTable, TIdaError& Error)
{
    return TDaradDbFile::Open(Session, Database, GrfTable, GrfTable + cNehRzvSuffix, QString(),
                              tNehodaRzvDef::Fields(), tNehodaRzvDef::Indices(), tNehodaRzvDef::Wizards(),
                              cNehodaRzvVersion, cNehodaRzvRecordSize, CentralOptions(), Error);
}

} // namespace

// ---- one collision place --------------------------------------------------------------------

bool TKarbolinexActions::MoveObject(void* Rec)
{
    // Null for Rec is a normal input: the commands pass it when the chosen row could not be read
    // again. Document links and sketch rows are optional, so their tables are not demanded here.
    if (!Rec || !LDB || !LF || !LAF || !LADB)
        return false;
    // Kept from the start, since the buffer gets the new identifier later while the source is
    // still addressed by the old one.
    const TGrfIdt oldIdt = RowIdt(*LDB, Rec);
    const QString oldText = GrfIdtToStr(oldIdt);
    // 1. The object.
    const IGrfObjectPtr obj = LF->ObjectReadGrf(oldIdt);
    if (!obj) {
        ProgressError(oldText + QStringLiteral(" - grafický objekt nenalezen v ") + TableOf(LF));
        return false;
    }
    // 2. A free identifier in the target.
    if (LAF->ObjectExists(oldIdt)) {
        QString why;
        // Fails is asked before a step, and a yes skips the step and takes its error path, here as
        // number 0. Zero means that no number could be assigned.
        const int32_t number = Fails(msUniqueNumber) ? 0 : LAF->UniqueIdtNumber(oldIdt, why);
        if (number == 0) {
            ProgressError(why.isEmpty() ? oldText + QStringLiteral(" - nelze přidělit jedinečné číslo v ") + TableOf(LAF)
                                        : why);
            return false;
        }
        TGrfIdt idt = oldIdt;
        // The number alone changes; kind, level and Specif stay. A place numbered 15 that is
        // already taken in the target may arrive as 210, and this pair of numbers then drives the
        // row, the links and the sketch.
        idt.Number = number;
        obj->SetIdt(idt);
    }
    const TGrfIdt newIdt = obj->GetIdt();
    const QString newText = GrfIdtToStr(newIdt);
    // 3. and 4. The object moves: into the target first.
    if (Fails(msObjectInsert) || !LAF->ObjectInsert(obj, false)) {
        ProgressError(newText + QStringLiteral(" - grafický objekt nezapsán do ") + TableOf(LAF));
        return false;
    }
    // The delete uses the old identifier, because the object carries the new one by now. It comes
    // after the insert, so that a refused insert costs nothing.
    if (Fails(msObjectDelete) || !LF->ObjectDelete(oldIdt)) {
        ProgressError(oldText + QStringLiteral(" - grafický objekt nevymazán z ") + TableOf(LF));
        return false;
    }
    // 5. and 6. The row follows under the new identifier; a row the target
    // refused stays in the source.
    SetRowIdt(*LDB, Rec, newIdt);
    // Tells whether the row reached the target, which is what MoveRows counts. Later trouble with
    // links or sketch gives warnings and leaves it as it is.
    bool moved = true;
    if (Fails(msRecordWrite) || !LADB->Write(Rec)) {
        ProgressWarning(newText + QStringLiteral(" - databáze nejde zapsat do ") + TableOf(LADB));
        // The buffer belongs to the caller, so it gets back the identifier that its row still has
        // in the source. The graphic object has already moved, and links and sketch still follow
        // it.
        SetRowIdt(*LDB, Rec, oldIdt);
        moved = false;
    } else if (Fails(msRecordDelete) || !LDB->Delete(oldIdt)) {
        // The row is in the target, so the place counts as moved although the old row remains.
        ProgressWarning(oldText + QStringLiteral(" - databáze nejde smazat z ") + TableOf(LDB));
    }
    // 7. The document links, in the source's link table.
    if (LDoc && (Fails(msDocuments) || !LDoc->MoveDocLinks(oldIdt, newIdt)))
        ProgressWarning(oldText + QStringLiteral(" - chyba při přesunu dokumentů (") + LDoc->GetLastErrorStr() +
                        QStringLiteral(")"));
    // 8. The sketch: collected first, so that the read does not run over
    // rows that the moves delete.
    QList<IGrfObjectPtr> sketch;
    const QString caption = QStringLiteral("Zákres ") + LDB->GetDataSource()->GetValue(Rec, cIdNeh).toString();
    // Objects of a sketch refer to their place by its number in their Specif, so the old number
    // finds them.
    const TReadResult read = LF->ReadObjectsSpecif(pmNone, caption, oldIdt.Number, 0, QString(),
                                                   [&sketch](const IGrfObjectPtr& o) { sketch << o; });
    for (const IGrfObjectPtr& o : sketch) {
        // The objects handled so far stay moved and the rest stay in the source; the interruption
        // is passed on after the loop.
        if (ProgressInterrupted())
            break;
        const TGrfIdt sketchOld = o->GetIdt();
        // The collision place itself shares no Specif with its sketch on its
        // own level; anything of level 11 is another collision place.
        if (sketchOld.Level == cPlaceLevel)
            continue;
        TGrfIdt sketchNew = sketchOld;
        // Ties the object to the place's new number: with the place going from 15 to 210, a sketch
        // object with Specif 15 gets 210. Its own number is kept.
        sketchNew.Specif = newIdt.Number;
        o->SetIdt(sketchNew);
        const QString text = GrfIdtToStr(sketchNew);
        if (Fails(msSketchWrite) || !LAF->ObjectWrite(o, false)) {
            ProgressWarning(text + QStringLiteral(" - grafický objekt nezapsán do ") + TableOf(LAF));
            continue; // the object, and its row, stay in the source
        }
        // Deletes go through the second handle of the source file where there is one, otherwise
        // through the handle that was read.
        if (Fails(msSketchDelete) || !(LFZ ? LFZ : LF)->ObjectDelete(sketchOld))
            ProgressWarning(GrfIdtToStr(sketchOld) + QStringLiteral(" - grafický objekt nevymazán z ") +
                            TableOf(LFZ ? LFZ : LF));
        // Without sketch tables on both sides the graphic objects move alone.
        if (!LZ || !LAZ)
            continue;
        TZakresRec zr;
        // Looked up by the old identifier, under which the source keeps the row; the new one is
        // set after the read and before the write.
        if (!LZ->Read(sketchOld, zr)) {
            ProgressWarning(GrfIdtToStr(sketchOld) + QStringLiteral(" - databáze zákresu nenalezena v ") +
                            TableOf(LZ));
            continue;
        }
        zr.Idt = sketchNew;
        if (Fails(msSketchRecordWrite) || !LAZ->Write(zr)) {
            ProgressWarning(text + QStringLiteral(" - databáze zákresu nejde zapsat do ") + TableOf(LAZ));
            continue; // the row stays in the source
        }
        if (Fails(msSketchRecordDelete) || !LZ->Delete(sketchOld))
            ProgressWarning(GrfIdtToStr(sketchOld) + QStringLiteral(" - databáze zákresu nevymazána v ") +
                            TableOf(LZ));
    }
    // An aborted read is turned into an interruption of the whole run, so that MoveRows stops
    // before the next place. A read error gives a warning and the run goes on.
    if (read == lrAbort || ProgressInterrupted())
        ProgressInterrupt();
    else if (read == lrError)
        ProgressWarning(oldText + QStringLiteral(" - chyba při přesunu zákresů"));
    return moved;
}

void TKarbolinexActions::ClearFileSet()
{
    // Holds a second reference to each table, so the tables can be closed in one loop and the
    // members dropped afterwards. Empty entries are skipped, which makes a call on a partly filled
    // or already cleared set harmless.
    const std::shared_ptr<IidaFile> all[] = {LDB,
                                             LADB,
                                             LF,
                                             LFZ,
                                             LAF,
                                             std::dynamic_pointer_cast<IidaFile>(LDoc),
                                             std::dynamic_pointer_cast<IidaFile>(LADoc),
                                             LZ,
                                             LAZ};
    for (const std::shared_ptr<IidaFile>& t : all)
        if (t)
            t->Close();
    LDB.reset();
    LADB.reset();
    LF.reset();
    LFZ.reset();
    LAF.reset();
    LDoc.reset();
    LADoc.reset();
    LZ.reset();
    LAZ.reset();
}

// ---- the connection file -----------------------------------------------------------------------

bool TKarbolinexActions::ReadConnectionFile(const QString& FileName)
{
    // A missing file is no error by itself. What counts is whether an address is known afterwards,
    // be it from this file or from an earlier read.
    if (QFileInfo::exists(FileName)) {
        try {
            const auto cfg = TCfgStorage::Create();
            // A refused load is turned into the same exception that a faulty value may raise, so
            // one message covers both.
            if (!cfg->LoadFromFile(FileName))
                throw Exception(QStringLiteral("load"));
            // The present value is the default, so a key that is absent leaves its field
            // unchanged.
            FAddress = cfg->ReadString(cConnection, QStringLiteral("address"), FAddress).trimmed();
            FPort = uint16_t(cfg->ReadInteger(cConnection, QStringLiteral("port"), FPort));
            FDataPath = cfg->ReadString(cConnection, QStringLiteral("data-path"), FDataPath).trimmed();
        } catch (const Exception&) {
            MessageError(QStringLiteral("Chyba při čtení souboru ASC"));
        }
    }
    if (!FAddress.isEmpty())
        return true;
    // Nobody answers a question in the batch run.
    if (FBatch) {
        MessageError(QStringLiteral("Adresa serveru chybí v souboru %1").arg(FileName));
        return false;
    }
    // The dialog starts from the default port, whatever was read before.
    FPort = cDefaultPort;
    QString address;
    int32_t port = FPort;
    {
        TInputEditDlg dlg;
        dlg.AddString(QStringLiteral("Adresa serveru"), 200, address, 0, ipRequired);
        dlg.AddInteger(QStringLiteral("Port"), 50, port, 1024, 9999, 1, QString(), 0);
        if (!dlg.Execute(QStringLiteral("Připojení k centrálnímu VAD avozodu")))
            return false;
    }
    FAddress = address.trimmed();
    FPort = uint16_t(port);
    try {
        // A fresh storage with address and port is saved; the data path is not asked for and not
        // written.
        const auto cfg = TCfgStorage::Create();
        cfg->WriteString(cConnection, QStringLiteral("address"), FAddress);
        cfg->WriteInteger(cConnection, QStringLiteral("port"), FPort);
        if (!cfg->SaveToFile(FileName))
            throw Exception(QStringLiteral("save"));
    } catch (const Exception&) {
        MessageError(QStringLiteral("Chyba při zápisu souboru ASC"));
        return false;
    }
    // An address of spaces passes the dialog as text but is empty once trimmed, and then counts as
    // no connection.
    return !FAddress.isEmpty();
}

// ---- choosing and moving -------------------------------------------------------------------------

bool TKarbolinexActions::ChooseRecord(const IDbFilePtr& Source, void* Rec)
{
    // Shows the source in a browser for selection. The browser gets the bare pointer Rec and fills
    // the buffer with the chosen row, so the buffer must belong to Source and outlive the call.
    const IGrfAppInterfacePtr app = TransferApp();
    QVariantMap params{{QStringLiteral("Select"), true},
                       {QStringLiteral("DataSource"), QVariant::fromValue(Source->GetDataSource())},
                       {QStringLiteral("Wizards"), QVariant::fromValue(tNehodaRzvDef::Wizards())},
                       {QStringLiteral("Name"), QStringLiteral("Db_NehRzv")},
                       {QStringLiteral("Caption"), app ? app->GetLevelShortName(cPlaceLevel) : QString()},
                       {QStringLiteral("Rec"), QVariant::fromValue(Rec)}};
    return RunClassCreator(QStringLiteral("TGrfBrw"), params, QStringLiteral("TKarbolinexActions.ChooseRecord"));
}

int TKarbolinexActions::MoveRows(const QList<TGrfIdt>& Idts, const QString& Caption, const QString& Question)
{
    // Moves the listed places one at a time and returns how many rows arrived. The identifiers
    // must have been collected beforehand, and LDB must be the table they came from.
    ProgressInit(pmProgress, int(Idts.size()), Caption, Question);
    TProgressDoneGuard done;
    int moved = 0;
    for (const TGrfIdt& idt : Idts) {
        if (ProgressInterrupted())
            break;
        // A fresh buffer for each place, since MoveObject leaves the new identifier in the one it
        // was given.
        TidaRecordBuffer rec(LDB->GetDataSource());
        // A row that has gone since the listing is passed over and not counted.
        if (LDB->Read(idt, rec.Data(), true) && MoveObject(rec.Data()))
            ++moved;
        // Counts failures too, so that the progress reaches the total given at the start.
        ProgressIncrement(1);
    }
    return moved;
}

void TKarbolinexActions::MoveChosen(void* Rec, const QString& Caption)
{
    const ILayerGRFPtr layer = TransferLayer();
    const ISelectFilePtr select = layer ? layer->SelectFile() : nullptr;
    // A selection takes precedence over the chosen row: with three places selected those three
    // move, and Rec is not looked at. With none selected Rec moves alone.
    if (!select || select->Count() == 0) {
        MoveObject(Rec);
        return;
    }
    // The rows of the selection are collected first: every move deletes
    // rows of the table being read.
    QList<TGrfIdt> idts;
    LDB->ReadRecordsSel(pmNone, QString(), select, QString(), false,
                        [this, &idts](void* R) { idts << LDB->RowIdt(R); });
    MoveRows(idts, Caption, QStringLiteral("Chcete skutečně přerušit průběh?"));
    // Cleared also after an interruption, as the selected identifiers may no longer exist in the
    // source.
    select->Clear();
}

void TKarbolinexActions::ArchiveTransfer(bool ToArchive)
{
    const ILayerGRFPtr layer = TransferLayer();
    const IGrfAppInterfacePtr app = TransferApp();
    if (!layer || !app)
        return;
    const QString db = layer->ActiveDatabaseName();
    const QString table = layer->ActiveTableName();
    const QString pwd = layer->ActivePassword();
    // Clears the set on each return and on an exception. Being declared ahead of the handles and
    // row buffers below, it is destroyed after them.
    struct TClear
    {
        TKarbolinexActions* M;
        ~TClear() { M->ClearFileSet(); }
    } clear{this};
    // The source to choose from.
    const IDbFilePtr choice = ToArchive ? app->PrimaryActiveDatabase(cPlaceLevel, true, true)
                                        : app->PrimaryDatabase(cArchiv, QString(), cPlaceLevel, true, true);
    if (!choice)
        return;
    const IidaDataSourcePtr source = choice->GetDataSource();
    if (!source)
        return;
    TidaRecordBuffer rec(source);
    // The choice comes before the remaining tables are opened, so that a cancelled dialog has
    // opened little.
    if (!ChooseRecord(choice, rec.Data()))
        return;
    TIdaError error;
    // Opened apart from the table the browser worked on; one of the two becomes the source and the
    // other the target.
    const IDbFilePtr active = app->PrimaryActiveDatabase(cPlaceLevel, true, true);
    if (!active)
        return;
    const IDbFilePtr archive = app->PrimaryDatabase(cArchiv, QString(), cPlaceLevel, true, true);
    if (!archive)
        return;
    const IGrfFilePtr activeFile = layer->ActiveFile(true);
    // A second handle on the same file, used in an export to delete sketch objects.
    const IGrfFilePtr activeFile2 = layer->ActiveFile(true);
    if (!activeFile || !activeFile2)
        return;
    // Shows the error and still returns null, so that the conditions below can assign and test in
    // one step.
    auto openGrf = [&](const QString& Table) {
        IGrfFilePtr f = TGrfFile::Open(db, Table, QString(), true, error);
        if (!f)
            MessageOpenTableError(db, Table, error);
        return f;
    };
    auto openDoc = [&](const QString& Table) {
        IDocumentLinkFilePtr f = TDocumentLinkFile::Open(cApplicSession, db, Table, pwd, true, error);
        if (!f)
            MessageOpenTableError(db, Table, error);
        return f;
    };
    auto openZak = [&](const QString& Table) {
        IZakresFilePtr f;
        TZakresFile::Open(QString(), db, Table, pwd, true, true, f);
        return f;
    };
    // The roles of active file and archive swap with the direction. The chained conditions stop at
    // the first table that fails, so the rest is not tried and the clearing object closes what was
    // already set.
    if (ToArchive) {
        LDB = active;
        LF = activeFile;
        LFZ = activeFile2;
        LADB = archive;
        if (!(LAF = openGrf(cArchiv)) || !(LDoc = openDoc(table + cDocSuffix)) ||
            !(LADoc = openDoc(cArchiv + cDocSuffix)) || !(LZ = openZak(table + cZakresSuffix)) ||
            !(LAZ = openZak(cArchiv + cZakresSuffix)))
            return;
    } else {
        LDB = archive;
        if (!(LF = openGrf(cArchiv)) || !(LFZ = openGrf(cArchiv)))
            return;
        LADB = active;
        LAF = activeFile;
        if (!(LDoc = openDoc(cArchiv + cDocSuffix)) || !(LADoc = openDoc(table + cDocSuffix)) ||
            !(LZ = openZak(cArchiv + cZakresSuffix)) || !(LAZ = openZak(table + cZakresSuffix)))
            return;
    }
    // The chosen row, read again from the source of the set.
    TidaRecordBuffer chosen(LDB->GetDataSource());
    // Taken through the table that filled the buffer and then looked up in LDB, since record
    // buffers belong to their own table.
    const TGrfIdt idt = choice->RowIdt(rec.Data());
    const bool haveChosen = LDB->Read(idt, chosen.Data(), true);
    // Paired with ArchiveMemoryEnd on both ways out: after an exception it is called before the
    // exception is passed on.
    ArchiveMemoryBegin(ToArchive ? QStringLiteral("Export do archivu") : QStringLiteral("Import z archivu"), {db});
    try {
        // With null a single move does nothing, while a selection is moved all the same.
        MoveChosen(haveChosen ? chosen.Data() : nullptr,
                   ToArchive ? QStringLiteral("Export míst střetu do archivu")
                             : QStringLiteral("Import  míst střetu z archivu"));
    } catch (...) {
        ArchiveMemoryEnd();
        throw;
    }
    ArchiveMemoryEnd();
}

void TKarbolinexActions::A_ExportToArchiveExecute()
{
    ArchiveTransfer(true);
}

void TKarbolinexActions::A_ImportFromArchiveExecute()
{
    ArchiveTransfer(false);
}

// ---- the central server ----------------------------------------------------------------------------

namespace {

// A client of the central server, disconnected on every path out.
struct TCentralClient
{
    std::shared_ptr<TAsc> Asc;
    // Also covers the returns between the connection and the end of a command; a null client means
    // that no connection was made.
    ~TCentralClient()
    {
        if (Asc)
            Asc->Disconnect();
    }
};

// Connects a client of Ida to the server of the module's last connection
// file under SessionName; null after showing why it could not.
std::shared_ptr<TAsc> ConnectClient(const IidaManagerPtr& Ida, TAppPlatform Platform, const QString& SessionName,
                                    const QString& AppName, const QString& Address, uint16_t Port,
                                    const QString& DataPath)
{
    // The client is returned connected or not at all, so callers need no further state than the
    // pointer.
    auto asc = std::make_shared<TAsc>(Ida);
    // The data path matters for this one special address, compared without regard to case; for a
    // server reached by address and port it is left aside.
    if (Address.compare(cAscDllAddress, Qt::CaseInsensitive) == 0)
        asc->SetDllDataPath(DataPath);
    QString error;
    if (!asc->Connect(Platform, SessionName, QString(), Address, Port, AppName, AppName, QString(), error)) {
        // Disconnects after a failed attempt too, so that nothing half open is left under the
        // session name.
        asc->Disconnect();
        MessageError(error.isEmpty() ? QStringLiteral("Aplikační server nenalezen") : error);
        return nullptr;
    }
    return asc;
}

QString CentralFileName()
{
    // Beside the program's own connection file, with the other extension.
    const QString asc = ConnectionFileName();
    const qsizetype dot = asc.lastIndexOf(QLatin1Char('.'));
    // The dot counts only after the last slash: "dir/server.asc" gives "dir/server.cen", while
    // "dir.d/server" has its dot in the folder and gives "dir.d/server.cen". Without dot and slash
    // both positions are -1 and the extension is appended.
    return (dot > asc.lastIndexOf(QLatin1Char('/')) ? asc.left(dot) : asc) + QStringLiteral(".cen");
}

} // namespace

void TKarbolinexActions::A_ExportVIRudExecute()
{
    const ILayerGRFPtr layer = TransferLayer();
    const IGrfAppInterfacePtr app = TransferApp();
    const IAscPtr own = Map ? Map->GetAsc() : nullptr;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !app || !own || !ida)
        return;
    struct TClear
    {
        TKarbolinexActions* M;
        ~TClear() { M->ClearFileSet(); }
    } clear{this};
    const IDbFilePtr choice = app->PrimaryActiveDatabase(cPlaceLevel, true, true);
    if (!choice || !choice->GetDataSource())
        return;
    TidaRecordBuffer rec(choice->GetDataSource());
    if (!ChooseRecord(choice, rec.Data()))
        return;
    // Follows the choice, so a cancelled selection neither asks for an address nor connects.
    if (!ReadConnectionFile(CentralFileName()))
        return;
    TCentralClient central;
    central.Asc = ConnectClient(ida, apMap, cCentralSession, own->GetAppName(), FAddress, FPort, FDataPath);
    if (!central.Asc)
        return;
    // Compared by the servers' own identifiers, as one server can be reached under different
    // addresses. Source and target could otherwise be the same tables.
    if (own->ServerId() == central.Asc->ServerId()) {
        MessageError(cSameServer);
        return;
    }
    const QString db = layer->ActiveDatabaseName();
    const QString table = layer->ActiveTableName();
    const QString pwd = layer->ActivePassword();
    const QString cdb = central.Asc->GetDbProxy(ltGrf);
    // For messages alone: the session in front tells the user that the central database is meant.
    // The opens use the bare name.
    const QString cdbShown = cCentralSession + QLatin1Char('\\') + cdb;
    TIdaError error;
    LDB = app->PrimaryActiveDatabase(cPlaceLevel, true, true);
    if (!LDB)
        return;
    LF = layer->ActiveFile(true);
    LFZ = layer->ActiveFile(true);
    if (!LF || !LFZ)
        return;
    // The source tables are opened in the program's own sessions, the target ones under the
    // central session name. The session is what keeps equal table names on the two servers apart.
    if (!(LADB = OpenPlaces(cCentralSession, cdb, cMistaStretu, error))) {
        MessageOpenTableError(cdbShown, cMistaStretu + cNehRzvSuffix, error);
        return;
    }
    if (!(LAF = TGrfFile::FreeOpen(ltGrf, cCentralSession, cdb, cMistaStretu, QString(), central.Asc->GetAppOwner(),
                                   central.Asc->GetAppName(), CentralOptions(), error))) {
        MessageOpenTableError(cdbShown, cMistaStretu, error);
        return;
    }
    if (!(LDoc = TDocumentLinkFile::Open(cApplicSession, db, table + cDocSuffix, pwd, true, error))) {
        MessageOpenTableError(db, table + cDocSuffix, error);
        return;
    }
    if (!(LADoc = TDocumentLinkFile::Open(cCentralSession, cdb, cMistaStretu + cDocSuffix, QString(), true, error))) {
        MessageOpenTableError(cdbShown, cMistaStretu + cDocSuffix, error);
        return;
    }
    if (!TZakresFile::Open(QString(), db, table + cZakresSuffix, pwd, true, true, LZ) ||
        !TZakresFile::Open(cCentralSession, cdb, cMistaStretu + cZakresSuffix, QString(), true, true, LAZ))
        return;
    TidaRecordBuffer chosen(LDB->GetDataSource());
    // Read again through LDB, because MoveObject changes and writes the buffer as a row of that
    // table.
    const bool haveChosen = LDB->Read(choice->RowIdt(rec.Data()), chosen.Data(), true);
    MoveChosen(haveChosen ? chosen.Data() : nullptr, cCentralCaption);
}

// ---- the batch ------------------------------------------------------------------------------------------

bool TKarbolinexActions::ExportViRudAll(const QString& AppName)
{
    // The run's own registry and database manager; the thread's earlier
    // registry comes back at the end.
    const IMapInterfacePtr previous = Map;
    // Code that reaches services through Map sees this registry during the run, so it needs a
    // manager before it becomes current.
    auto registry = std::make_shared<TMapInterface>();
    auto ida = std::make_shared<TidaManager>();
    registry->SetIda(ida);
    Map = registry;
    bool ok = false;
    // Declared before the restoring object, which therefore runs first and empties them; their own
    // destructors then find nothing to disconnect.
    TCentralClient main, central;
    // The order of undoing matters: the tables close while their servers are still connected, then
    // the clients go, then the registry lets go of the main client, and the earlier registry
    // returns last.
    struct TRestore
    {
        TKarbolinexActions* M;
        TCentralClient& Main;
        TCentralClient& Central;
        IMapInterfacePtr Previous;
        ~TRestore()
        {
            M->ClearFileSet();
            if (Central.Asc)
                Central.Asc->Disconnect();
            Central.Asc.reset();
            if (Main.Asc)
                Main.Asc->Disconnect();
            Main.Asc.reset();
            if (Map)
                Map->SetAsc(nullptr);
            Map = Previous;
        }
    } restore{this, main, central, previous};

    if (!ReadConnectionFile(ConnectionFileName()))
        return false;
    // Saved because the field is cleared before the central file is read.
    const QString ownPath = FDataPath;
    main.Asc = ConnectClient(ida, apTool, cMainSession, AppName, FAddress, FPort, QString());
    if (!main.Asc)
        return false;
    // From here on Map->GetAsc() answers with the main server, the source of the move.
    registry->SetAsc(main.Asc);
    // Keys that the central file lacks keep the values of the program's own.
    FDataPath.clear();
    // If the file does not exist, address and port stay those of the main server and the call
    // still succeeds; the comparison of the server identifiers follows below.
    if (!ReadConnectionFile(CentralFileName()))
        return false;
    // An empty path means that the central file named none, and the program's own is used.
    if (FDataPath.isEmpty())
        FDataPath = ownPath;
    central.Asc = ConnectClient(ida, apTool, cCentralSession, AppName, FAddress, FPort, FDataPath);
    if (!central.Asc)
        return false;
    if (main.Asc->ServerId() == central.Asc->ServerId()) {
        MessageError(cSameServer);
        return false;
    }
    const QString db = main.Asc->GetDbProxy(ltGrf);
    const QString cdb = central.Asc->GetDbProxy(ltGrf);
    TIdaError error;
    // A handle of its own for the listing, closed before the first move, so that no read is under
    // way on the table while LDB deletes from it.
    IDbFilePtr iteration;
    // Sees error by reference and so shows the reason of the latest failed open. It returns false
    // so that the lines below can report and leave in one statement.
    auto fail = [&error](const QString& Session, const QString& Db, const QString& Table) {
        MessageOpenTableError(Session + QLatin1Char('\\') + Db, Table, error);
        return false;
    };
    if (!(iteration = OpenPlaces(cMainSession, db, cMistaStretu, error)) ||
        !(LDB = OpenPlaces(cMainSession, db, cMistaStretu, error)))
        return fail(cMainSession, db, cMistaStretu + cNehRzvSuffix);
    if (!(LF = TGrfFile::FreeOpen(ltGrf, cMainSession, db, cMistaStretu, QString(), main.Asc->GetAppOwner(),
                                  main.Asc->GetAppName(), CentralOptions(), error)) ||
        !(LFZ = TGrfFile::FreeOpen(ltGrf, cMainSession, db, cMistaStretu, QString(), main.Asc->GetAppOwner(),
                                   main.Asc->GetAppName(), CentralOptions(), error)))
        return fail(cMainSession, db, cMistaStretu);
    if (!(LADB = OpenPlaces(cCentralSession, cdb, cMistaStretu, error)))
        return fail(cCentralSession, cdb, cMistaStretu + cNehRzvSuffix);
    if (!(LAF = TGrfFile::FreeOpen(ltGrf, cCentralSession, cdb, cMistaStretu, QString(), central.Asc->GetAppOwner(),
                                   central.Asc->GetAppName(), CentralOptions(), error)))
        return fail(cCentralSession, cdb, cMistaStretu);
    if (!(LDoc = TDocumentLinkFile::Open(cMainSession, db, cMistaStretu + cDocSuffix, QString(), true, error)))
        return fail(cMainSession, db, cMistaStretu + cDocSuffix);
    if (!(LADoc = TDocumentLinkFile::Open(cCentralSession, cdb, cMistaStretu + cDocSuffix, QString(), true, error)))
        return fail(cCentralSession, cdb, cMistaStretu + cDocSuffix);
    // Returns without the common message, since the reason of a failed open is not put into error
    // here.
    if (!TZakresFile::Open(cMainSession, db, cMistaStretu + cZakresSuffix, QString(), true, true, LZ) ||
        !TZakresFile::Open(cCentralSession, cdb, cMistaStretu + cZakresSuffix, QString(), true, true, LAZ))
        return false;
    // The identifiers first: the moves delete the rows being read.
    QList<TGrfIdt> idts;
    const TReadResult read = iteration->ReadRecords(pmNone, QString(), QString(), false, rdForward,
                                                    [&iteration, &idts](void* R) { idts << iteration->RowIdt(R); });
    iteration->Close();
    // Places listed before a read error are still moved; the error is reported after the count.
    const int moved = MoveRows(idts, cCentralCaption, QString());
    // What the run did, for the one who reads its output.
    MessageInfo(QStringLiteral("Na centrální server %1 přesunuto míst střetů: %2 z %3.")
                    .arg(FAddress)
                    .arg(moved)
                    .arg(idts.size()));
    if (read == lrError) {
        MessageError(QStringLiteral("Chyba při exportu darad na centrální server"));
        return false;
    }
    // True means that the run reached its end. Places that were refused do not change it; they
    // show in the difference of the two counts, such as 48 of 50.
    ok = !ProgressInterrupted();
    return ok;
}

bool TKarbolinexActions::BatchExportViRud(const QString& AppName)
{
    std::unique_ptr<TKarbolinexActions> module(CreateBatch(nullptr));
    // Has to be set before the run, as it makes ReadConnectionFile fail with a message where it
    // would otherwise open a dialog.
    module->FBatch = true;
    return module->ExportViRudAll(AppName);
}
