/*
 * Copies the selected kinds and levels of one graphic file into the active graphic file. Import
 * opens the files, reads palettes and link tables, adds missing levels and then lets ReadObjects
 * pass the source objects one by one to ImportObject, which restyles, recolours, numbers and
 * writes a copy. ImportDef is called back from there to bring along the definitions an object
 * refers to. The open files and tables are fields shared by these steps and are released by
 * EndRun, while the lists of definition files outlive it. FinishRun settles the writes and reports
 * the result.
 */
#include "kernel/exchange/import/ImportGrfToGrfController.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "kernel/objects/ObjectFactory.h"

#include "kernel/base/DateTime.h"
#include <QFileInfo>
#include <limits>

const QString TImportGrfToGrfController::LocalSession = QStringLiteral("local");
// When styles are applied, the table of this name is opened in the source's own database.
const QString TImportGrfToGrfController::StylesTable = QStringLiteral("Styles");
const QString TImportGrfToGrfController::ArchiveCaption = QStringLiteral("Import grafiky z interního formátu");
const QString TImportGrfToGrfController::CollisionCaption = QStringLiteral("Import grafických objektů");
const QString TImportGrfToGrfController::ProgressCaption = QStringLiteral("Importuji");
const QString TImportGrfToGrfController::MsgSourceObjectUnreadable =
    QStringLiteral("objekt zdrojového souboru je poškozen a nelze jej přečíst");

namespace {

const QString msgOpenFailed = QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                             "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
const QString msgWriteFailed = QStringLiteral("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>"
                                              "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgReadFailed = QStringLiteral("<B>Objekt se nepodařilo přečíst!</B><BR>Objekt: <I>%s</I><BR>"
                                             "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgSourceTableDamaged =
    QStringLiteral("<B>Zdrojový soubor je poškozen, import nelze provést!</B><BR>Databáze: <I>%s</I><BR>"
                   "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
const QString msgCollision = QStringLiteral("%s již v souboru %s existuje.");
const QString msgLinkTableFailed = QStringLiteral("Chyba při zápisu tabulky definičnch souborů");
const QString msgLevelFailed = QStringLiteral("Chyba při přidávání vrstvy ");

// LoadConfiguration and SaveConfiguration share these keys. Renaming one makes settings stored
// earlier fall back to their defaults.
const QString keySourceConnectionType = QStringLiteral("SourceConnectionType");
const QString keySourceFileName = QStringLiteral("SourceFileName");
const QString keySelectedKinds = QStringLiteral("SelectedKinds");
const QString keySelectedLevels = QStringLiteral("SelectedLevels");
const QString keyLevelLinks = QStringLiteral("LevelLinks");
const QString keyImportDefs = QStringLiteral("ImportDefs");
const QString keyApplyStyle = QStringLiteral("ApplyStyle");
const QString keyTheme = QStringLiteral("Theme");
const QString keyGlobalCollisionDef = QStringLiteral("GlobalCollisionDef");
const QString keyNewIdtMethod = QStringLiteral("NewIdtMethod");
const QString keyAcceptIdt = QStringLiteral("AcceptIdt");

// The application data that tell the hooks where an object came from.
const QStringList appDataNames{QStringLiteral("OldKind"),           QStringLiteral("OldLevel"),
                               QStringLiteral("OldSpecif"),         QStringLiteral("OldNumber"),
                               QStringLiteral("NewIdtMethod"),      QStringLiteral("SourceSessionName"),
                               QStringLiteral("SourceDatabaseName"), QStringLiteral("SourceTableName")};

// The source and its definition files are read, never created or restructured.
TidaTableOpenOptions sourceOptions()
{
    return IdaTableChecks();
}

TByteSet graphicKinds()
{
    // Kinds 1 to 9 are also the range that ObjectFilterOf and ReadObjects work with; a change here
    // has to be made there as well.
    TByteSet kinds;
    for (uint8_t k = 1; k <= 9; ++k)
        kinds.Include(k);
    return kinds;
}

IGrfAppInterfacePtr grfApp()
{
    const auto layer = TImportGrfToGrfController::GrfLayer();
    return layer ? layer->GetApp() : nullptr;
}


// Runs its closure on leaving the scope, also by an exception.
template <class F>
class TOnExit
{
public:
    explicit TOnExit(F Proc) : FProc(std::move(Proc)) {}
    // A destructor must not let an exception out, or the program ends, so the closure has to deal
    // with its own errors. Copying is forbidden so that it runs once.
    ~TOnExit() { FProc(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    F FProc;
};

} // namespace

TImportGrfToGrfController::TImportGrfToGrfController() : FSelectedKinds(graphicKinds()) {}

TImportGrfToGrfController::~TImportGrfToGrfController() = default;

std::shared_ptr<ILayerGRF> TImportGrfToGrfController::GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

TDroKinds TImportGrfToGrfController::DroKindsOf(const TByteSet& Kinds)
{
    TDroKinds kinds;
    // Only the values 0 to 15 are carried over: a set of 1, 9 and 20 comes out as 1 and 9.
    for (uint8_t k = 0; k < 16; ++k)
        if (Kinds.Contains(k))
            kinds.Include(k);
    return kinds;
}

TByteSet TImportGrfToGrfController::ByteSetOf(const TDroKinds& Kinds)
{
    TByteSet out;
    for (uint8_t k = 0; k < 16; ++k)
        if (Kinds.Contains(k))
            out.Include(k);
    return out;
}

TDroKinds TImportGrfToGrfController::GetSelectedKinds() const { return DroKindsOf(FSelectedKinds); }

// The whole stored set is replaced, including values above 15 that GetSelectedKinds does not show.
void TImportGrfToGrfController::SetSelectedKinds(const TDroKinds& Value) { FSelectedKinds = ByteSetOf(Value); }

std::shared_ptr<IObjLinkTable> TImportGrfToGrfController::ReadLinkTable(const IGrfFilePtr& File)
{
    // The table object is returned even when File is null or the read fails, and is then as newly
    // made. The result of the read is not passed on, so Import checks beforehand that the source's
    // table is readable.
    auto links = NewMapObject<tObjLinkTable>();
    if (File)
        File->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), links);
    return links;
}

void TImportGrfToGrfController::PutLink(IObjLinkTable& Links, const QString& Name, const TIdaFullName& Table)
{
    // A name already in the table is pointed at the new place instead of being added a second
    // time.
    if (Links.LinkExists(Name))
        Links.LinkUpdate(Name, Table);
    else
        Links.LinkAdd(Name, Table);
}

QString TImportGrfToGrfController::SourceSessionOf(TidaConnectionType Type)
{
    // Session, database and table are derived by three parallel switches. A connection type
    // handled in one has to be handled in all three, or the names will not fit together.
    switch (Type) {
    case ctTCP: {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        return ida ? ida->GetDefaultSession() : QString();
    }
    case ctLocalServer:
        return LocalSession;
    default:
        return QString();
    }
}

QString TImportGrfToGrfController::SourceDatabaseOf(TidaConnectionType Type, const QString& FileName)
{
    switch (Type) {
    case ctTCP:
        // Over TCP the file name holds a full database and table name, which is split by
        // StrToIdaFullName.
        return StrToIdaFullName(FileName).DatabaseName;
    case ctLocalServer:
        // For the local server the folder plays the part of the database: "D:/maps/town.nx3" gives
        // database "D:/maps" and, in SourceTableOf, table "town".
        return FileName.isEmpty() ? QString() : QFileInfo(FileName).path();
    default:
        return QString();
    }
}

QString TImportGrfToGrfController::SourceTableOf(TidaConnectionType Type, const QString& FileName)
{
    switch (Type) {
    case ctTCP:
        return StrToIdaFullName(FileName).TableName;
    case ctLocalServer:
        return QFileInfo(FileName).completeBaseName();
    default:
        return QString();
    }
}

QString TImportGrfToGrfController::SourceSessionName() const { return SourceSessionOf(FSourceConnectionType); }

QString TImportGrfToGrfController::SourceDatabaseName() const
{
    return SourceDatabaseOf(FSourceConnectionType, FSourceFileName);
}

QString TImportGrfToGrfController::SourceTableName() const
{
    return SourceTableOf(FSourceConnectionType, FSourceFileName);
}

IGrfFilePtr TImportGrfToGrfController::OpenSourceAsking(TLayerType LayerType, const QString& Session,
                                                        const QString& Database, const QString& Table,
                                                        QString& Password, const TidaTableOpenOptions& Options,
                                                        TIdaError& Error)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Without the Asc service the file is opened with owner 0 and an empty application name.
    const uint32_t owner = asc ? asc->GetAppOwner() : 0;
    const QString appName = asc ? asc->GetAppName() : QString();
    // The loop ends with an open file, with an error other than a wrong password, or when the user
    // cancels the question.
    for (;;) {
        IGrfFilePtr file =
            TGrfFile::FreeOpen(LayerType, Session, Database, Table, Password, owner, appName, Options, Error);
        if (file || Error.Number != idaTblInvalidPassword)
            return file;
        QString password;
        // On cancelling, Error still holds the wrong password error, so the caller has something
        // to report.
        if (!TInputEditDlg::Execute(QStringLiteral("Zadejte přístupové heslo"), QStringLiteral("Heslo"), 120,
                                    password, 0, 0, QLatin1Char('*')))
            return nullptr;
        // Password belongs to the caller. SourceFile passes FSourcePassword, so the typed password
        // is remembered and later serves for the source's definition files too.
        Password = password;
    }
}

IGrfFilePtr TImportGrfToGrfController::SourceFile(TIdaError& Error)
{
    return OpenSourceAsking(ltGrf, SourceSessionName(), SourceDatabaseName(), SourceTableName(), FSourcePassword,
                            SourceOpenOptions(), Error);
}

TidaTableOpenOptions TImportGrfToGrfController::SourceOpenOptions() const { return sourceOptions(); }

QString TImportGrfToGrfController::ObjectFilterOf(const TByteSet& Kinds, const QList<uint16_t>& Levels)
{
    // Builds the condition for the read. Kinds 1 and 3 with levels 5, 5 and 7 give
    // "(Kind<128)and(Kind in (1,3))and(Level in (5,7))"; a repeated level is listed once.
    QStringList kinds;
    for (uint8_t k = 1; k <= 9; ++k)
        if (Kinds.Contains(k))
            kinds << QString::number(k);
    QStringList levels;
    for (uint16_t l : Levels)
        if (const QString text = QString::number(l); !levels.contains(text))
            levels << text;
    return QStringLiteral("(Kind<128)and(Kind in (") + kinds.join(u',') + QStringLiteral("))and(Level in (") +
           levels.join(u',') + QStringLiteral("))");
}

QString TImportGrfToGrfController::ObjectFilter() const { return ObjectFilterOf(FSelectedKinds, FSelectedLevels); }

uint16_t TImportGrfToGrfController::DestLevelOf(uint16_t SourceLevel) const
{
    // The first matching link wins; a level without a link goes to level 0.
    for (const TGrfLevelLinkRec& link : FLevelLinks)
        if (link.SrcLevel == SourceLevel)
            return link.DestLevel;
    return 0;
}

void TImportGrfToGrfController::Import()
{
    const auto layer = GrfLayer();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const std::function<void()> endRun = BeginRun(ArchiveCaption, dbaGrfImport);
    // Runs on every way out from here on, exceptions included. Objects declared later, such as the
    // level table hold and the run, are destroyed earlier, so they finish while FDestFile is still
    // held. The files are let go before the action and the archive are closed.
    const TOnExit end([&] {
        EndRun();
        endRun();
    });

    TIdaError error;
    if (!OpenRunFiles())
        return;
    IGrfFilePtr styles;
    // Styles bring their own definitions and link table, so without the opened styles file the run
    // stops before anything is written.
    if (FApplyStyle) {
        styles = TGrfFile::FreeOpen(ltGrf, SourceSessionName(), SourceDatabaseName(), StylesTable, QString(), 0,
                                    QString(), sourceOptions(), error);
        if (!styles) {
            MessageOpenTableError(SourceDatabaseName(), StylesTable, error);
            return;
        }
    }

    // A palette or link table that the source holds but cannot give back
    // would bring every object with colours or definitions it does not
    // mean: the run is refused before anything is written.
    for (const auto& [kind, caption] : {std::pair{TObjPalette::Kind, QStringLiteral("paleta barev")},
                                        std::pair{tObjLinkTable::Kind, QStringLiteral("tabulka definičních souborů")}}) {
        const TGrfIdt idt = TGrfIdt::Make(kind, 0, 0, 0);
        QString why;
        // Existence is asked first because a source without the table is in order; only one that
        // is there and fails to read stops the run.
        if (FSourceFile->ObjectExists(idt) && !FSourceFile->ObjectRead(idt, why)) {
            FLastResult = lrError;
            const QString reason = caption + QStringLiteral(" nelze přečíst (") + why + u')';
            MessageErrorFmt(msgSourceTableDamaged, {SourceDatabaseName(), SourceTableName(), reason});
            return;
        }
    }
    FSourceObjPalette = FSourceFile->GetPalette();
    FSourceObjLinkTable = ReadLinkTable(FSourceFile);
    FDestObjLinkTable = ReadLinkTable(FDestFile);
    // The link table will be written back at the end of the run, so it is marked as belonging to
    // the graphic layer.
    FDestObjLinkTable->SetLayerType(ltGrf);
    FDestPalette = FDestFile->GetPalette();
    if (styles) {
        FStyleObjLinkTable = ReadLinkTable(styles);
        auto objStyles = NewMapObject<TObjStyles>();
        // The theme has to be set before the read, which addresses the styles by the object's own
        // identifier.
        objStyles->SetTheme(FTheme);
        styles->ObjectRead(objStyles->GetIdt(), objStyles);
        FSourceObjStyles = objStyles;
    }

    // The counter and the failures belong to one run; leftovers would distort the decision in
    // FinishRun.
    FDestCount = 0;
    FFailures.Clear();
    // The free numbering is for those who may number freely, whoever set it.
    FNewIdtMethod = PermittedNewIdtMethod(FNewIdtMethod);
    // Built after the method has been settled, so numbering does not start with one the user is
    // not permitted. The narrowed method stays in the field and would also be saved with the
    // settings.
    FNewNumbers = TNewIdtNumbers(FNewIdtMethod);
    // Its levels join the file's level table.
    const TLevelTableHold levels(FDestFile, ArchiveCaption);
    // The hold comes before ImportLevels, which reads the level table, adds to it and writes it
    // back as a whole.
    if (!levels.Held()) {
        FLastResult = lrError;
        MessageError(levels.Refusal());
        return;
    }
    // Everything the run writes into the active database lasts only when
    // the source was read to its end or the user stopped it.
    TImportRun run(FDestFile);
    ProgressInit(pmProgress, 0, ProgressCaption);
    // The result starts as an error and improves only when ReadObjects returns.
    TReadResult result = lrError;
    {
        // The inner block ends the guard before FinishRun shows its message.
        TProgressDoneGuard done;
        // Levels come first, as the objects are written onto them.
        ImportLevels();
        // User and time are taken once, so the objects of a run carry the same stamp however long
        // it takes.
        FDestUser = admin ? admin->ActiveUser() : 0;
        FDestTime = asc ? asc->ServerTime() : Now();
        result = ReadObjects();
        // ImportDef adds links while the objects are read, so the table can be written only now. A
        // run stopped by the user needs it as well, because its objects stay; after a read error
        // or a lost connection it is left out.
        if (result != lrError && !FFailures.ConnectionLost()) {
            FDestObjLinkTable->SetLayerType(ltGrf);
            if (!FDestFile->ObjectWrite(FDestObjLinkTable, false))
                MessageError(msgLinkTableFailed);
        }
    }
    FinishRun(run, result);
}

bool TImportGrfToGrfController::OpenRunFiles()
{
    TIdaError error;
    // The source comes first: its opening may ask for a password and be cancelled, and then the
    // destination is not asked for.
    FSourceFile = SourceFile(error);
    if (!FSourceFile) {
        MessageOpenTableError(SourceDatabaseName(), SourceTableName(), error);
        return false;
    }
    const auto layer = GrfLayer();
    FDestFile = layer ? layer->ActiveFile(true) : nullptr;
    return FDestFile != nullptr;
}

std::function<void()> TImportGrfToGrfController::BeginRun(const QString& Caption, TDBAction Action)
{
    const auto layer = GrfLayer();
    const IGrfAppInterfacePtr app = grfApp();
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The archive opens before the action, and the returned closure ends them in the opposite
    // order.
    if (archive)
        archive->MemoryBegin(Caption, {layer ? layer->ActiveDatabaseName() : QString()},
                             admin ? admin->ActiveUser() : 0, asc ? asc->ServerTime() : Now());
    if (app)
        app->BeginAction(Action);
    // The closure keeps the two pointers themselves, so it ends exactly the services that were
    // begun here.
    return [app, archive, Action] {
        if (app)
            app->EndAction(Action);
        if (archive)
            archive->MemoryEnd();
    };
}

void TImportGrfToGrfController::FinishRun(TImportRun& Run, TReadResult Result)
{
    // A source read whole whose every object failed did not import.
    const bool nothingWritten = FFailures.NothingWritten(Result, FDestCount);
    // The result is changed before Finish, so such a run is settled as a failed one.
    if (nothingWritten)
        Result = lrError;
    FLastResult = Result;
    // The definition lists survive the run. If their numbers stayed after the writes were undone,
    // a later run with this controller would take those definitions as present and not write them.
    if (!Run.Finish(Result)) {
        // The definitions written in this run are gone with it.
        for (TCacheGrfFileRec& rec : FDestDefFiles)
            rec.Idts.clear();
    }
    const QString count = FloatToStrGrouped(0, false, FDestCount);
    switch (Result) {
    case lrOK:
        MessageInfo(QStringLiteral("Import úspěšně dokončen.<br>Naimportováno ") + count +
                           QStringLiteral(" objektů"));
        break;
    case lrAbort:
        MessageInfo(QStringLiteral("Import přerušen uživatelem..<br>Naimportováno ") + count +
                           QStringLiteral(" objektů"));
        break;
    default:
        // The two failures are told apart: either the source was read but no object got through,
        // for which the gathered reasons are shown, or the reading itself failed.
        MessageError(nothingWritten ? FFailures.Message(FSourceFileName)
                                    : QStringLiteral("Chyba při čtení zdrojového souboru!"));
        break;
    }
}

void TImportGrfToGrfController::EndRun()
{
    // A run that an exception ended has lost its definitions as well.
    if (std::uncaught_exceptions() > 0)
        for (TCacheGrfFileRec& rec : FDestDefFiles)
            rec.Idts.clear();
    // Releases what the run held. Import calls this from a scope guard, so after an early return
    // some of the pointers may still be null.
    FSourceFile.reset();
    FDestFile.reset();
    FSourceObjLinkTable.reset();
    FSourceObjStyles.reset();
    FStyleObjLinkTable.reset();
    FDestObjLinkTable.reset();
    // An old style left here would make ImportDef look into the styles file.
    LOldStyle.clear();
}

void TImportGrfToGrfController::ImportLevels()
{
    // If the destination has no level table, the additions go into an empty one, which is then
    // written.
    auto levels = NewMapObject<TObjLevels>();
    FDestFile->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels);
    for (const TGrfLevelLinkRec& link : FLevelLinks) {
        // Only levels chosen for import are added, and a level already present keeps its own name.
        // With links 5 to 12 and 6 to 12 the first adds level 12 and the second finds it there.
        if (!FSelectedLevels.contains(link.SrcLevel) || levels->GetLevelExists(link.DestLevel))
            continue;
        if (!levels->AddLevel(link.DestLevel, link.DestName))
            ProgressWarning(msgLevelFailed + QString::number(link.DestLevel) + u' ' + link.DestName);
    }
    levels->SetLayerType(ltGrf);
    // Written once after the loop, also when no level was added.
    if (!FDestFile->ObjectWrite(levels, false))
        ProgressError(Format(msgWriteFailed, {QStringLiteral("Grafické vrstvy"), FDestFile->GetDatabaseName(),
                                              FDestFile->GetTableName()}));
}

TReadResult TImportGrfToGrfController::ReadObjects()
{
    // The read names each row it cannot load and passes over it; a row
    // passed over is a failed object of the run, so that a source whose
    // every object is damaged does not end as a success of none.
    const QString filter = ObjectFilter();
    constexpr int32_t low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    // Counts the rows the filter lets through, over kinds 1 to 9, every 16-bit level and the full
    // range of the other two numbers. The same filter serves the read below, which makes the two
    // figures comparable.
    const int rows = FSourceFile->Count(TGrfIdt::Make(1, 0, low, low), TGrfIdt::Make(9, 65535, high, high), filter);
    int loaded = 0;
    const TReadResult result = FSourceFile->ReadObjects(pmProgress, ProgressCaption, TGrfIdt(), TGrfIdt(), filter,
                                                        [this, &loaded](const IGrfObjectPtr& Obj) {
                                                            // Counted before the import, so an object that loads
                                                            // but cannot be written is not taken for an
                                                            // unreadable one too.
                                                            ++loaded;
                                                            ImportObject(Obj);
                                                        });
    // With 10 rows counted and 8 loaded, two failures are added. This holds only for a complete
    // read; after an abort the difference would include rows that were not reached.
    if (result == lrOK)
        for (int i = loaded; i < rows; ++i)
            FFailures.Add(MsgSourceObjectUnreadable);
    return result;
}

void TImportGrfToGrfController::ImportObject(const IGrfObjectPtr& Source)
{
    const TGrfIdt old = Source->GetIdt();
    // The work is done on a duplicate, so the object handed over by the read stays as it was.
    IGrfObjectPtr copy = Source->DuplicateGrf();
    if (!copy)
        return;
    if (FApplyStyle) {
        // The old style is kept in a field because ImportDef uses it to tell where the definitions
        // come from. Once its look is applied, the copy drops its styles and stands on its own.
        LOldStyle = copy->GetStyle(FTheme);
        if (FSourceObjStyles)
            FSourceObjStyles->StyleApply(LOldStyle, *copy);
        copy->StylesClear();
    } else {
        // Clears what an object handled before may have left, so definitions are looked up in the
        // source and not in the styles file.
        LOldStyle.clear();
    }
    copy->SetLayerType(ltGrf);
    // Kind is kept and the level follows the links. The number is 0, meaning not yet given; a hook
    // may set one before the check below.
    copy->SetIdt(TGrfIdt::Make(old.Kind, DestLevelOf(old.Level), 0, 0));
    copy->SetTableExtDbCount(0);
    // Colours are carried over from the palette of the source to that of the destination.
    copy->ChangePalette(FSourceObjPalette, FDestPalette);

    const IGrfAppInterfacePtr app = grfApp();
    {
        // The values stand in the same order as appDataNames and are paired by index; an addition
        // has to go into both lists at the same position.
        const QStringList values{QString::number(old.Kind),
                                 QString::number(old.Level),
                                 QString::number(old.Specif),
                                 QString::number(old.Number),
                                 QString::number(int(FNewIdtMethod)),
                                 SourceSessionName(),
                                 SourceDatabaseName(),
                                 SourceTableName()};
        for (int i = 0; i < appDataNames.size(); ++i)
            copy->SetAppData(appDataNames[i], values[i]);
        // The hooks may replace the copy; whichever it is, it leaves with
        // none of these values, also when a hook raises.
        const TOnExit clear([&copy] {
            if (copy)
                for (const QString& name : appDataNames)
                    copy->SetAppData(name, QString());
        });
        if (app) {
            QString logText;
            // The order matters: DbAdmin receives the pointer itself and may replace or empty it,
            // so it is tested before AcceptChanges uses the object. A refusal by any hook gives a
            // warning and passes over this object only.
            if (!app->AcceptObject(dbaGrfImport, *copy, logText) || !app->DbAdmin(dbaGrfImport, copy, logText) ||
                !copy || !app->AcceptChanges(dbaGrfImport, *copy, logText)) {
                ProgressWarning(logText);
                return;
            }
        }
    }
    // Stamped after the hooks, so that an object they put in place of the copy gets these values
    // too.
    copy->SetCreationTime(FDestTime);
    copy->SetUpdateTime(FDestTime);
    copy->SetCreationUser(FDestUser);
    copy->SetUpdateUser(FDestUser);

    // A number is there only if a hook has set it. It is kept when FAcceptIdt says so or when it
    // is free in the destination; otherwise a new one is drawn. With FAcceptIdt on, an object
    // already under that number may be overwritten.
    const bool keep = copy->GetNumber() != 0 && (FAcceptIdt || !FDestFile->ObjectExists(copy->GetIdt()));
    const auto renumber = [&] {
        QString logText;
        const int32_t number = FNewNumbers.Next(*FDestFile, copy->GetIdt(), logText);
        // Zero means that no number could be had. The reason is recorded as a failure and the
        // object is not written.
        if (number == 0)
            FFailures.Report(logText, logText);
        else
            copy->SetNumber(number);
        return number != 0;
    };
    if (!keep && !renumber())
        return;
    // Definitions come before the write, because ChangeDefs puts their new links and numbers into
    // the copy.
    if (FImportDefs) {
        bool abort = false;
        copy->ChangeDefs([this](uint8_t Kind, QString& DefLink, int32_t& DefNumber, void*,
                                bool& Abort) { ImportDef(Kind, DefLink, DefNumber, Abort); },
                         nullptr, abort);
        // The user chose to abort at a collision: the read is told to stop and this object is not
        // written.
        if (abort) {
            ProgressInterrupt();
            return;
        }
    }
    // An object under a new number is inserted: it never replaces another.
    bool written = keep ? FDestFile->ObjectWrite(copy, true) : FDestFile->ObjectInsert(copy, true);
    // Reached when an insert failed although the number had been counted as free. The second
    // attempt is the last, so a file that keeps refusing cannot hold the run in a loop.
    if (!written && !keep && FDestFile->ObjectExists(copy->GetIdt())) {
        // Something else wrote under the number counted on in this run.
        FNewNumbers.Forget(copy->GetIdt());
        written = renumber() && FDestFile->ObjectInsert(copy, true);
    }
    if (written) {
        ++FDestCount;
        // Only numbers drawn from FNewNumbers are reported back to it; a kept number did not come
        // from there.
        if (!keep)
            FNewNumbers.Written(copy->GetIdt());
    } else {
        FFailures.WriteFailed(*FDestFile, Format(msgWriteFailed, {GrfIdtToStr(copy->GetIdt()), FDestFile->GetDatabaseName(),
                                                                  FDestFile->GetTableName()}));
    }
}

TCacheGrfFileRec* TImportGrfToGrfController::SourceDefFile(const QString& Database, const QString& Table)
{
    // The table name alone is enough as a key, since ImportDef comes here only with the source's
    // own database.
    for (TCacheGrfFileRec& rec : FSourceDefFiles)
        if (rec.TableName == Table)
            return &rec;
    TIdaError error;
    TCacheGrfFileRec rec;
    rec.TableName = Table;
    // The password of the source is tried without asking for another one.
    rec.GrfFile = TGrfFile::FreeOpen(ltGrf, SourceSessionName(), Database, Table, FSourcePassword, 0, QString(),
                                     sourceOptions(), error);
    // A file that failed to open is remembered too, so its error is reported once and not for
    // every object that refers to it.
    FSourceDefFiles.append(rec);
    if (!rec.GrfFile)
        ProgressError(Format(msgOpenFailed, {QStringLiteral("definiční soubor"), Database, Table, IdaErrorToStr(error)}));
    // The address is good only until the list grows again.
    return &FSourceDefFiles.last();
}

TCacheGrfFileRec* TImportGrfToGrfController::DestDefFile(const QString& Database, const QString& Table,
                                                         const QString& Password)
{
    for (TCacheGrfFileRec& rec : FDestDefFiles)
        if (rec.TableName == Table)
            return &rec;
    TCacheGrfFileRec rec;
    rec.TableName = Table;
    // The preset is where the file starts; answers of the user change it for this file only.
    rec.Collision = CollisionOfPreset(FGlobalCollisionDef);
    TIdaError error;
    // The active file's own definitions are written through the file the
    // objects go to.
    if (AnsiSameText(Database, FDestFile->GetDatabaseName()) && AnsiSameText(Table, FDestFile->GetTableName()))
        rec.GrfFile = FDestFile;
    else
        rec.GrfFile = TGrfFile::Open(Database, Table, Password, true, error);
    // As with the source files, a failed opening is kept and not tried again.
    FDestDefFiles.append(rec);
    if (!rec.GrfFile)
        ProgressError(Format(msgOpenFailed, {QStringLiteral("definiční soubor"), Database, Table, IdaErrorToStr(error)}));
    return &FDestDefFiles.last();
}

void TImportGrfToGrfController::ImportDef(uint8_t Kind, QString& DefLink, int32_t& DefNumber, bool& Abort)
{
    // Number 0 means that the object refers to no definition. DefLink and DefNumber belong to the
    // copy, and what is written into DefNumber becomes its new reference.
    if (DefNumber == 0)
        return;
    const QString sourceDb = SourceDatabaseName();
    QString database;
    QString table;
    if (!DefLink.isEmpty()) {
        // A styled object got its definitions from the styles file, so their links are resolved in
        // that file's table.
        const std::shared_ptr<IObjLinkTable>& links = LOldStyle.isEmpty() ? FSourceObjLinkTable : FStyleObjLinkTable;
        const TIdaFullName link = links ? links->Link(DefLink) : TIdaFullName();
        // A link that names no database means the database of the source.
        database = link.DatabaseName.isEmpty() ? sourceDb : link.DatabaseName;
        table = link.TableName;
    } else {
        database = sourceDb;
        // Without a link the definition lies in the file itself: the source table, or the styles
        // table for a styled object.
        table = LOldStyle.isEmpty() ? SourceTableName() : StylesTable;
    }
    // Definitions from another database are not copied. The destination gets a link to the same
    // table and the number stays valid as it is.
    if (!AnsiSameText(database, sourceDb)) {
        PutLink(*FDestObjLinkTable, DefLink, TIdaFullName::Make(database, table, QString()));
        return;
    }
    TCacheGrfFileRec* source = SourceDefFile(database, table);
    if (!source->GrfFile)
        return;
    const auto layer = GrfLayer();
    const QString destDb = layer ? layer->ActiveDatabaseName() : FDestFile->GetDatabaseName();
    // Definitions without a link go into the active table, linked ones into a table of the same
    // name in the active database. One from "Symbols" beside the source thus lands in "Symbols"
    // beside the destination.
    const QString destTable = DefLink.isEmpty() ? (layer ? layer->ActiveTableName() : FDestFile->GetTableName()) : table;
    const QString destPassword = layer ? layer->ActivePassword() : QString();
    // The caches are lists that grow: find the destination before holding
    // the source's address any longer.
    const int sourceIndex = int(source - FSourceDefFiles.data());
    TCacheGrfFileRec* dest = DestDefFile(destDb, destTable, destPassword);
    // The address is taken afresh by index after the call that may have moved lists.
    source = &FSourceDefFiles[sourceIndex];
    if (!dest->GrfFile)
        return;

    // A definition in the cache was read and handled before.
    const TGrfIdt idt = TGrfIdt::Make(Kind, 0, 0, DefNumber);
    bool save = false;
    // Objects sharing a definition meet here: if the first one caused definition 3 to be stored as
    // 40, the next one is simply given 40, with no second question or write.
    if (const uint32_t cached = IdtCacheFind(dest->Idts, idt, save)) {
        DefNumber = int32_t(cached);
        return;
    }
    const IMapObjectPtr def = CreateMapObjectByKind(Kind);
    // An unreadable definition has not entered the cache, so the next object that refers to it
    // tries again.
    if (!def || !source->GrfFile->ObjectRead(idt, def)) {
        ProgressWarning(Format(msgReadFailed, {GrfIdtToStr(idt), database, table}));
        return;
    }
    // Entered before the collision is settled, since the cases below correct this entry through
    // its index.
    const int at = IdtCacheAdd(dest->Idts, idt);
    if (dest->GrfFile->ObjectExists(idt)) {
        // An answer meant for one definition is asked for again at the next collision. The answers
        // for all stay in the file's record and are used without asking.
        if (dest->Collision == csNone || dest->Collision == csOverwrite || dest->Collision == csSkip ||
            dest->Collision == csInsert)
            dest->Collision = CollisionQuestion(
                CollisionCaption, destTable, Format(msgCollision, {GrfIdtToStr(idt), destTable}),
                TCollisionSolutions{csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll},
                {}, gcsRequest);
        switch (dest->Collision) {
        case csAbort:
            // Not handled: nothing was written under it.
            dest->Idts.removeAt(at);
            Abort = true;
            return;
        case csNone:
            // The question was closed without an answer: the existing
            // definition is kept rather than overwritten unasked.
        case csSkip:
        // The entry stays in the cache under the old number, so this object and later ones refer
        // to the definition already in the destination.
        case csSkipAll:
            return;
        case csInsert:
        case csInsertAll: {
            QString logText;
            // If 3 is taken and 40 is free, the definition is written as 40 and the cache notes 40
            // for 3, which later objects pick up above.
            const int32_t number = NewIdtNumber(*dest->GrfFile, FNewIdtMethod, idt, logText);
            if (number == 0) {
                ProgressError(logText);
                return;
            }
            def->SetNumber(number);
            dest->Idts[at].NewNumber = uint32_t(number);
            break;
        }
        // Overwriting needs no preparation: the definition is written under its own number.
        default:
            break;
        }
    }
    // Link and number change only after a successful write, so the object is not pointed at a
    // definition that was not stored.
    if (WriteDef(def, *source, *dest)) {
        if (!DefLink.isEmpty())
            PutLink(*FDestObjLinkTable, DefLink,
                    TIdaFullName::Make(dest->GrfFile->GetDatabaseName(), dest->GrfFile->GetTableName(), destPassword));
        DefNumber = def->GetNumber();
    }
}

bool TImportGrfToGrfController::WriteDef(const IMapObjectPtr& Def, const TCacheGrfFileRec& Source,
                                         const TCacheGrfFileRec& Dest)
{
    const TPalette sourcePalette = Source.GrfFile->GetPalette();
    TPalette destPalette = Dest.GrfFile->GetPalette();
    // A destination without colours takes over the whole palette of the source, and the colour
    // change below then runs between equal palettes. A destination with its own palette keeps it,
    // and the definition is adapted to it.
    if (destPalette.isEmpty() && !sourcePalette.isEmpty()) {
        auto palette = NewMapObject<TObjPalette>();
        palette->SetPalette(sourcePalette);
        palette->SetLayerType(ltGrf);
        if (!Dest.GrfFile->ObjectWrite(palette, false))
            ProgressError(Format(msgWriteFailed, {QStringLiteral("Paleta barev"), Dest.GrfFile->GetDatabaseName(),
                                                  Dest.GrfFile->GetTableName()}));
        destPalette = sourcePalette;
    }
    // Only objects that are IObjDef have colours to change here; others are written as read.
    if (const auto def = std::dynamic_pointer_cast<IObjDef>(Def))
        def->ChangePalette(sourcePalette, destPalette);
    Def->SetLayerType(ltGrf);
    if (Dest.GrfFile->ObjectWrite(Def, true))
        return true;
    ProgressError(Format(msgWriteFailed,
                         {GrfIdtToStr(Def->GetIdt()), FDestFile->GetDatabaseName(), FDestFile->GetTableName()}));
    return false;
}

void TImportGrfToGrfController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    const uint8_t connection = Cfg->ReadByte(section, keySourceConnectionType, ctTCP);
    // A stored byte outside the known values falls back to TCP instead of becoming an undefined
    // enumeration value. The collision and numbering settings below are guarded in the same way.
    FSourceConnectionType = connection <= ctSharedMemory ? TidaConnectionType(connection) : ctTCP;
    FSourceFileName = Cfg->ReadString(section, keySourceFileName, QString());
    FSelectedKinds = Cfg->ReadByteSet(section, keySelectedKinds, graphicKinds());
    FSelectedLevels = Cfg->ReadWordArray(section, keySelectedLevels, {});
    FLevelLinks.clear();
    for (const QString& text : Cfg->ReadstringArray(section, keyLevelLinks, {})) {
        // The source level stands before the first equals sign and the destination level after the
        // last. "5=12" gives 5 and 12, "5=a=12" the same, and a lone "5" gives 5 for both. Text
        // that is no number counts as 0.
        const int first = text.indexOf(u'=');
        const int last = text.lastIndexOf(u'=');
        TGrfLevelLinkRec link;
        link.SrcLevel = uint16_t(StrToIntDefDec(first < 0 ? text : text.left(first), 0));
        link.DestLevel = uint16_t(StrToIntDefDec(last < 0 ? text : text.mid(last + 1), 0));
        // Only the two numbers are restored; the stored text holds no name for the destination
        // level.
        FLevelLinks.append(link);
    }
    FImportDefs = Cfg->ReadBoolean(section, keyImportDefs, true);
    FApplyStyle = Cfg->ReadBoolean(section, keyApplyStyle, true);
    FTheme = Cfg->ReadInteger(section, keyTheme, 0);
    const uint8_t collision = Cfg->ReadByte(section, keyGlobalCollisionDef, gcsRequest);
    FGlobalCollisionDef = collision <= gcsInsertAll ? TTriStateCollision(collision) : gcsRequest;
    const uint8_t method = Cfg->ReadByte(section, keyNewIdtMethod, nimUnique);
    FNewIdtMethod = method <= nimFree ? TNewIdtMethod(method) : nimUnique;
    FAcceptIdt = Cfg->ReadBoolean(section, keyAcceptIdt, false);
}

void TImportGrfToGrfController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // The section is derived as in LoadConfiguration, otherwise the settings would not be found
    // again.
    const QString section = TExportController::ControllerSection(Section);
    Cfg->WriteByte(section, keySourceConnectionType, FSourceConnectionType);
    Cfg->WriteString(section, keySourceFileName, FSourceFileName);
    Cfg->WriteByteSet(section, keySelectedKinds, FSelectedKinds);
    Cfg->WriteWordArray(section, keySelectedLevels, FSelectedLevels);
    QStringList links;
    // Written in the form LoadConfiguration takes apart: source 5 and destination 12 become
    // "5=12".
    for (const TGrfLevelLinkRec& link : FLevelLinks)
        links << QString::number(link.SrcLevel) + u'=' + QString::number(link.DestLevel);
    Cfg->WritestringArray(section, keyLevelLinks, links);
    Cfg->WriteByte(section, keyGlobalCollisionDef, FGlobalCollisionDef);
    Cfg->WriteByte(section, keyNewIdtMethod, FNewIdtMethod);
    Cfg->WriteBoolean(section, keyImportDefs, FImportDefs);
    Cfg->WriteBoolean(section, keyApplyStyle, FApplyStyle);
    Cfg->WriteInteger(section, keyTheme, FTheme);
    // The source password is not among the stored values; it has to be given again for a later
    // session.
    Cfg->WriteBoolean(section, keyAcceptIdt, FAcceptIdt);
}
