/*
 * Switches the accident application on and off inside the graphic-file layer and answers some of
 * the layer's actions. Activation registers levels, tables, code books, actions and pieces found
 * by class name, and puts the application's entries over two of the kernel's; deactivation closes
 * what is open and puts those two back. The variant helpers decide which tables, styles and pieces
 * are registered. Linking a section to the street network runs in two halves: QxuLap takes a lock
 * and starts an operating mode, and the mode's callback reaches QxuLapFinished, which releases the
 * lock and writes the links. Both halves share FQxuFile, which OpenQxuTable keeps matched to the
 * active file.
 */
#include "accidents/app/KarbolinexGrfAppInterface.h"

#include "accidents/app/OmQxuLap.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/ObjLine.h"

#include "accidents/data/AppVariants.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolTables.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/QxuLap.h"
#include "accidents/data/RedNetDefs.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/NotBuilt.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"

#include <QAction>

// A namespace-scope const is private to its source file by default; the extern declaration in the
// header gives this one, and the piece names below, the external linkage other files link against.
const QString cAppVarDataProvider = QStringLiteral("DataProvider");

namespace karbolinex_pieces {
const QString TTWQxuLap = QStringLiteral("TTWQxuLap");
const QString TOmQxuLap = QStringLiteral("TOmQxuLap");
const QString TKarbolinexActions = QStringLiteral("TKarbolinexActions");
const QString TTbNehodaRzv = QStringLiteral("TTbNehodaRzv");
const QString TtbDataInfo = QStringLiteral("TtbDataInfo");
const QString TfrmBrGrf = QStringLiteral("TfrmBrGrf");
const QString TfrmCrossTest = QStringLiteral("TfrmCrossTest");
const QString GrfBrwClass = QStringLiteral("TGrfBrw");
const QString CrossTestDlgClass = QStringLiteral("TCrossTestDlg");
const QString TfrmExportToShpNeh = QStringLiteral("TfrmExportToShpNeh");
} // namespace karbolinex_pieces

// These hooks start empty and are filled from outside. The first two are tested before each call
// here, because calling an empty std::function throws std::bad_function_call.
TRegisterRightsCls KarbolinexActionsRegisterRightsCls;
TMaskCarry KarbolinexMaskCarry;
TSketchSignPick KarbolinexSketchSign;

// Both columns are converted with fromLatin1 at registration, so they must stay within Latin-1.
// The report name shared by all five rows has Czech letters beyond that and is therefore a
// QStringLiteral.
const TKarbolinexTemplate KarbolinexTemplates[5] = {{"stat-zakladni", "STAT_ZAKLADNI"},
                                                    {"stat-casova", "STAT_CASOVA"},
                                                    {"stat-ucstnik", "STAT_UCASTNIK"},
                                                    {"stat-situace", "STAT_SITUACE"},
                                                    {"stat-red", "STAT_RED"}};
const QString cKarbolinexTemplateName = QStringLiteral("základní sestava");

namespace {

using namespace karbolinex_pieces;

// Passed as the caller's name with each piece that activation runs.
const QString cActivate = QStringLiteral("TKarbolinexGrfAppInterface.Activate");

bool DataProviderVariant()
{
    return AppVarIs(cAppVarDataProvider, QStringLiteral("true"));
}

// Params is taken by value because a creator receives the map by non-const reference; whatever a
// creator writes into it is dropped here.
void RunPiece(const QString& ClassName, QVariantMap Params = {})
{
    RunClassCreator(ClassName, Params, cActivate);
}

// The record dialog's levels: nodes, sections, both localisation areas,
// police accidents and collision places.
bool HasMaskDlg(uint16_t Level)
{
    // A sketch level such as 20 falls to the default, so BeforeStnConnect stops before it asks the
    // dialogs' hook about the object.
    switch (Level) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

} // namespace

// The short name of a level in the active file's level table; the
// registered level's when the file has none or lacks the level.
QString KarbolinexLevelShortName(IGrfAppInterface& App, uint16_t Level)
{
    // The table's own name is used only if the layer has an active file, its definition is found
    // with the expected type and the level exists in it. If one of these fails, control drops to
    // the registered name at the end.
    const ILayerGRFPtr layer = GrfLayer();
    if (layer && layer->IsActiveFile())
        if (const auto levels = std::dynamic_pointer_cast<IObjLevels>(
                GrfAppCachedDefinition(layer->ActiveDatabaseName(), layer->ActiveTableName(),
                                       layer->ActivePassword(), TObjLevels::Kind, 0, 0));
            levels && levels->GetLevelExists(Level))
            return levels->GetLevelShortName(Level, QString(), false);
    return App.GetLevelShortName(Level);
}

TKarbolinexGrfAppInterface::TKarbolinexGrfAppInterface() = default;

TKarbolinexGrfAppInterface::~TKarbolinexGrfAppInterface() = default;

// ---------------------------------------------------------------- activation

void TKarbolinexGrfAppInterface::Activate()
{
    // The variant is asked once for the steps of this method; RegisterDatabases and
    // DoRegisterStyles ask again for themselves.
    TGrfAppInterface::Activate();
    const bool rzv = AppVariantRzv();

    // Map and each service behind it may be null, here and in the other methods. Each pointer is
    // fetched with a fallback to null and the step that needs it is skipped, while the rest of the
    // method goes on where it can.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    RegisterLevelSections({AccidentLevelSection()});
    // A remote server registers the level section a second time.
    if (rzv && asc && !AppServerInProcess())
        RegisterLevelSections({AccidentLevelSection()});

    RegisterLevels(AccidentLevels(AccidentLevelSetNow()));
    RegisterDatabases();
    SetGrfSpecifMode(gsmNumber);
    CDbFile = TDaradDbFile::ClassDbFile();
    RegisterCodeBooks(AccidentCodeBooks());
    RegisterCodeFixItems(AccidentCodeFixItems());

    RunPiece(TTWQxuLap);
    // The mode travels as a plain int because the parameters are QVariants. QxuLap later activates
    // and looks up the mode under the same omQxuLap, so the two must agree.
    RunPiece(karbolinex_pieces::TOmQxuLap, {{QStringLiteral("Mode"), int(omQxuLap)}});
    RegisterActions(AccidentDbActions());
    RunPiece(TKarbolinexActions);
    if (rzv)
        RunPiece(TTbNehodaRzv);
    if (DataProviderVariant())
        RunPiece(TtbDataInfo);

    // The kernel's browser of graphic files and its cross-test dialog are the
    // application's; the previous entries come back at deactivation.
    if (!FEntriesSet) {
        // Saved once per activation period. Without the flag, a second Activate before a
        // Deactivate would save the application's own wrapper as the kernel's entry, and
        // deactivation would put that wrapper back.
        FOldGrfBrw = FindClassCreator(GrfBrwClass);
        FOldCrossTest = FindClassCreator(CrossTestDlgClass);
        FEntriesSet = true;
    }
    // The application's own piece where it is registered when the entry is
    // run, else the kernel's: an entry that led nowhere would keep its
    // command enabled and doing nothing.
    const auto ownOrKernel = [](const QString& Own, const TClassCreator& Kernel, const QString& Caller) {
        // Captured by value, since the wrapper lives in the class registry long after Activate has
        // returned and its locals are gone.
        return [Own, Kernel, Caller](QVariantMap& Params) {
            // The choice is made at each run, so a piece registered after activation is still
            // picked up. With neither entry present the application's name is run all the same,
            // which leaves the report of a missing class to RunClassCreator.
            if (IsClassRegistered(Own) || !Kernel)
                return RunClassCreator(Own, Params, Caller);
            return Kernel(Params);
        };
    };
    // The kernel's name is taken over only if one of the two entries exists now; otherwise the
    // registry keeps what it had. The cross-test dialog below follows the same rule.
    if (IsClassRegistered(TfrmBrGrf) || FOldGrfBrw)
        RegisterClassCreator(GrfBrwClass, ownOrKernel(TfrmBrGrf, FOldGrfBrw, QStringLiteral("GrfBrwClass")));
    if (IsClassRegistered(TfrmCrossTest) || FOldCrossTest)
        RegisterClassCreator(CrossTestDlgClass,
                             ownOrKernel(TfrmCrossTest, FOldCrossTest, QStringLiteral("CrossTestDlgClass")));

    // The shapefile export of the accident data replaces the kernel's.
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapActions* actions = gui->GetActions())
            if (QAction* action = actions->Find(QStringLiteral("A_GrfExportToShp"))) {
                // The null receiver and slot drop every handler of this signal. Otherwise one
                // click would run the kernel's export as well as this one, and a repeated
                // activation would add a second copy of the handler.
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                // The action can outlive this object, so the handler holds it weakly: after the
                // object is gone the lock gives null and a click does nothing. The base class
                // supplies the weak pointer, hence the cast back, and the object must be owned by
                // a shared_ptr for it to work.
                const std::weak_ptr<TGrfAppInterface> self = weak_from_this();
                QObject::connect(action, &QAction::triggered, action, [self] {
                    if (const auto app = std::dynamic_pointer_cast<TKarbolinexGrfAppInterface>(self.lock()))
                        app->ExportToShpExecute();
                });
            }

    // Without the database tools or their template manager the reports are simply not registered;
    // activation still completes.
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    if (const ITemplateMgrPtr templates = tools ? tools->GetTemplate() : nullptr)
        for (const TKarbolinexTemplate& t : KarbolinexTemplates)
            templates->RegisterTemplate(tmFastReport, QString::fromLatin1(t.Group), cKarbolinexTemplateName,
                                        QString::fromLatin1(t.ResName), false);
}

void TKarbolinexGrfAppInterface::RegisterDatabases()
{
    // The first argument is the level that the table belongs to. Levels 1 to 4 are registered in
    // every variant, and the last two depend on it: the plain variant gets 1, 2, 3, 4, 10 and 11,
    // the zefu variant stops at 10, and the rzv variant has 11 but not 10.
    RegisterDatabase(1, cUzelSuffix, cUzelVersion, cUzelRecordSize, tUzelDef::UzelFieldDef(),
                     tUzelDef::UzelIndexDef(), tUzelDef::UzelWizardDef(), QString());
    RegisterDatabase(2, cUsekSuffix, cUsekVersion, cUsekRecordSize, tUsekDef::UsekFieldDef(),
                     tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), QString());
    RegisterDatabase(3, cUzelLokSuffix, cUzelLokVersion, cUzelLokRecordSize, tUzelLokDef::UzelFieldDef(),
                     tUzelLokDef::UzelIndexDef(), tUzelLokDef::UzelWizardDef(), QString());
    RegisterDatabase(4, cUsekLokSuffix, cUsekLokVersion, cUsekLokRecordSize, tUsekLokDef::UsekFieldDef(),
                     tUsekLokDef::UsekIndexDef(), tUsekLokDef::UsekWizardDef(), QString());
    if (!AppVariantRzv())
        RegisterDatabase(10, cNehPolSuffix, cNehodaPolVersion, cNehodaPolRecordSize, tNehodaPolDef::Fields(),
                         tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), QString());
    if (!AppVariantZefu())
        RegisterDatabase(11, cNehRzvSuffix, cNehodaRzvVersion, cNehodaRzvRecordSize, tNehodaRzvDef::Fields(),
                         tNehodaRzvDef::Indices(), tNehodaRzvDef::Wizards(), QString());
}

void TKarbolinexGrfAppInterface::AfterActivateApp()
{
    TGrfAppInterface::AfterActivateApp();
    const ILayerGRFPtr layer = GrfLayer();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !asc || !ida)
        return;
    const QString grfTable = layer->ActiveTableName();
    // With no active graphic table there is no section table name to build, so nothing is checked.
    if (grfTable.isEmpty())
        return;
    const QString usekTable = grfTable + cUsekSuffix;
    const QString database = asc->GetDbProxy(ltGrf);
    // Opened with no field definitions, only to read the version stored in the table itself. A
    // table that cannot be opened ends the method without a message.
    const IidaTablePtr usek = ida->TableOpen(ida->GetDefaultSession(), database, usekTable, QString());
    if (!usek)
        return;
    // A section table newer than the analysis definitions gets the table
    // beside it that the newer sections expect.
    if (usek->GetTableInfo().Version.ToWord() > cUsekDefVersion.ToWord()) {
        TIdaError error;
        // The neighbour has the section table's name with an underscore in front: graphic table G
        // with the section suffix S gives GS, and the table beside it is _GS. It uses the full
        // section definitions and is closed again at once, since only its presence matters here. A
        // failure is shown and activation goes on.
        const QString table = QStringLiteral("_") + usekTable;
        if (const IDbFilePtr file =
                TDaradDbFile::Open(database, grfTable, table, QString(), tUsekDef::UsekFieldDef(),
                                   tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), cUsekVersion,
                                   cUsekRecordSize, true, error))
            file->Close();
        else
            MessageOpenError(QStringLiteral("interní databázi "), database, table, error);
    }
    // Reached on both paths, whether or not the neighbouring table was needed.
    usek->Close();
}

void TKarbolinexGrfAppInterface::ManageApplicationDb(const QString& GrTableName, bool CanCreate, bool CanRestructure)
{
    // The base class deals with the levels' primary databases first; the tables below stand beside
    // them.
    TGrfAppInterface::ManageApplicationDb(GrTableName, CanCreate, CanRestructure);
    // The accident details and the links to the street network are no
    // level's primary database, yet the analyses read them from the first
    // day: a file that has its databases has these beside them.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // Without permission to create there is nothing left to do, as the rest only makes sure that
    // the tables exist.
    if (!CanCreate || !asc || !ida || GrTableName.isEmpty())
        return;
    const IidaSessionPtr session = ida->GetSession(ida->GetDefaultSession());
    const QString database = asc->GetDbProxy(ltGrf);
    TIdaError error;
    // The three detail tables belong to police accidents, which the rzv variant does not have.
    // Open gets the graphic table's name and the kind, while the message needs the full name and
    // so adds the suffix itself.
    if (!AppVariantRzv())
        for (const auto& [kind, suffix] : {std::pair{spChodci, cNehChodSuffix}, std::pair{spVozidla, cNehVozSuffix},
                                           std::pair{spNasledky, cNehNaslSuffix}}) {
            // Each table is tried on its own: a failure is reported and the loop goes on, so one
            // bad table does not keep the others from being made.
            if (const INehodaPolPtr details = TNehodaPol::Open(session, database, GrTableName, kind, true, error))
                details->Close();
            else
                MessageOpenError(QStringLiteral("interní databázi "), database, GrTableName + suffix, error);
        }
    // The link table is made in every variant, because sections can be linked to the street
    // network in all of them.
    if (const IQxuLapFilePtr links = TQxuLapFile::Open(session, database, GrTableName + cQxuSuffix, true, error))
        links->Close();
    else
        MessageOpenError(QStringLiteral("interní databázi "), database, GrTableName + cQxuSuffix, error);
}

void TKarbolinexGrfAppInterface::AfterActiveFileChange()
{
    // FQxuFile may still belong to the previous file after this call. OpenQxuTable compares the
    // names at its next use and reopens the table, so nothing has to be closed here.
    TGrfAppInterface::AfterActiveFileChange();
}

void TKarbolinexGrfAppInterface::Deactivate()
{
    // An empty event removes the application's message receiver, and the code book is taken away
    // in the next step, before this object gives up its own tables.
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        asc->SetReceiveMessage(mtApplication, TReceiveMessageEvent());
    if (const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr)
        tools->SetCodeBook(nullptr);
    FQxu.reset();
    // Closed explicitly, as dropping the pointer alone would leave the table open while someone
    // else still holds a copy of it.
    if (FQxuFile)
        FQxuFile->Close();
    FQxuFile.reset();
    // Only entries that Activate really saved are put back. Clearing the flag makes a second
    // Deactivate harmless to the registry and lets the next Activate save the kernel's entries
    // afresh.
    if (FEntriesSet) {
        RegisterClassCreator(GrfBrwClass, FOldGrfBrw);
        RegisterClassCreator(CrossTestDlgClass, FOldCrossTest);
        FOldGrfBrw = nullptr;
        FOldCrossTest = nullptr;
        FEntriesSet = false;
    }
    // The base class goes last, the reverse of Activate, where it goes first.
    TGrfAppInterface::Deactivate();
}

// ---------------------------------------------------------------- actions

void TKarbolinexGrfAppInterface::ActionExecute(TDBAction Action)
{
    // Only the two linking actions are handled here. A new action of the application needs its own
    // case, or it goes to the kernel.
    switch (Action) {
    case dbaQxuLap:
        QxuLap();
        return;
    case dbaQxuSelect:
        QxuSelect();
        return;
    default:
        TGrfAppInterface::ActionExecute(Action);
    }
}

void TKarbolinexGrfAppInterface::BeginAction(TDBAction Action)
{
    TGrfAppInterface::BeginAction(Action);
    if (Action != dbaShpExport)
        return;
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    // The node table (level 1) of the work file stays open for the whole shapefile export and is
    // reached through UzelTbl(). Outside an export, or if the table has another type, the pointer
    // is null, so users must test it.
    FUzelTbl = std::dynamic_pointer_cast<IDaradDbFile>(
        PrimaryDatabase(layer->WorkTableName(), layer->WorkPassword(), 1, false, false));
}

void TKarbolinexGrfAppInterface::EndAction(TDBAction Action)
{
    TGrfAppInterface::EndAction(Action);
    if (Action != dbaShpExport)
        return;
    // Null when BeginAction found no layer or no node table; the pair must still run through to
    // the end.
    if (FUzelTbl)
        FUzelTbl->Close();
    FUzelTbl.reset();
}

bool TKarbolinexGrfAppInterface::BeforeStnConnect(const std::shared_ptr<IGrfObject>& GrfObj, TStreetLap& Lap)
{
    // Cleared first, so that each refusal below leaves the caller an empty lap and not an old one.
    Lap = TStreetLap();
    if (!GrfObj || !HasMaskDlg(GrfObj->GetIdt().Level) || !KarbolinexMaskCarry)
        return false;
    // A separate lap keeps a half-filled answer of a failing hook away from the caller. On success
    // only the two crossings are passed on; the other fields of Lap keep their defaults.
    TStreetLap carried;
    if (!KarbolinexMaskCarry(GrfObj, carried))
        return false;
    Lap.Crossing1 = carried.Crossing1;
    Lap.Crossing2 = carried.Crossing2;
    return true;
}

void TKarbolinexGrfAppInterface::RegisterRights(const IRightsRegPtr& Rights)
{
    TGrfAppInterface::RegisterRights(Rights);
    if (!Rights)
        return;
    // The rights of the action module are registered by its own library through this hook; while
    // the library is absent the step is skipped.
    if (KarbolinexActionsRegisterRightsCls)
        KarbolinexActionsRegisterRightsCls(Rights);
    // The two lists run in parallel: the first is the key of the right, the second the captions
    // shown for it, part by part. Both need the same number of parts in the same order.
    Rights->RegisterRight({QStringLiteral("Brw"), QStringLiteral("CiselnikZnacek"), QStringLiteral("View")}, sgUsers,
                          {QStringLiteral("Seznamy"), QStringLiteral("Číselník značek"), QStringLiteral("Prohlížení")});
}

void TKarbolinexGrfAppInterface::DoRegisterStyles()
{
    // Old themes are cleared before the base class adds its own; the other way round its styles
    // would be lost.
    StyleThemesClear();
    TGrfAppInterface::DoRegisterStyles();
    const bool zefu = AppVariantZefu();
    const bool rzv = AppVariantRzv();
    const QString none;
    RegisterStyleTheme(0, QStringLiteral("Výchozí"));
    RegisterStyles(0, 1, none, none, none, 1);
    RegisterStyles(0, 2, none, none, none, 2);
    RegisterStyles(0, 3, none, none, none, 3);
    RegisterStyles(0, 4, none, none, none, 3);
    if (!zefu) {
        // A collision place has just two styles, keyed by its sketch flag: 11\0 without a sketch
        // and 11\-1 with one. These keys must match what StyleFromDb returns. The caption is the
        // level's short name, a backslash and the text.
        const QString level11 = KarbolinexLevelShortName(*this, 11);
        RegisterStyle(0, QStringLiteral("11\\0"), level11 + QStringLiteral("\\bez zákresu"), 1);
        RegisterStyle(0, QStringLiteral("11\\-1"), level11 + QStringLiteral("\\se zákresem"), 1);
    }
    if (!rzv) {
        // The zefu variant styles accidents by one field, the others by three in this order: p6 =
        // 3, p9 = 1 and p7 = 2 give the key 10\3\1\2. Changing the order of the fields would break
        // the match with StyleFromDb.
        if (zefu)
            RegisterStyles(0, 10, QStringLiteral("pZraneni"), none, none, 1);
        else
            RegisterStyles(0, 10, QStringLiteral("p6"), QStringLiteral("p9"), QStringLiteral("p7"), 1);
    }
    if (rzv) {
        // The sketch levels exist only in the rzv variant, so their styles are left out elsewhere.
        RegisterStyles(0, 20, none, none, none, 1);
        RegisterStyles(0, 23, QStringLiteral("Stopy"), none, none, 1);
        RegisterStyles(0, 26, none, none, none, 1);
    }
}

void TKarbolinexGrfAppInterface::RegisterNews(QStringList& News)
{
    TGrfAppInterface::RegisterNews(News);
    // An entry has the form date, equals sign, text. This prefix already holds the date and the
    // sign, so only a column name may be appended to it.
    const QString column = QStringLiteral("18.7.2018=Do seznamů analýzy dat přidán sloupec: ");
    if (AppVariantSlopeExport())
        News << QStringLiteral("23.10.2013=Export sítě redukované sítě s daty sklonu");
    News << QStringLiteral("18.7.2018=Upravená spojená tabulka darad");
    if (AppVariantZefu())
        News << QStringLiteral("18.7.2018=Do analýzy dat přidán seznam: \"nehody mimo sledovanou síť\"");
    News << column + QStringLiteral("\"nehody s cyklistou\"");
    News << column + QStringLiteral("\"viník je řidič nemotorového vozidla\"");
}

void TKarbolinexGrfAppInterface::ExportToShpExecute()
{
    // Without a layer or an active file the command ends silently; a refusal by AcceptAction, in
    // contrast, is explained to the user.
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->ActiveFile(true))
        return;
    QString reason;
    if (!AcceptAction(dbaShpExport, reason)) {
        // The reason goes in as an argument, not as the format itself, so a percent sign in it is
        // shown as it stands.
        MessageWarningFmt(QStringLiteral("%s"), {reason});
        return;
    }
    QVariantMap params{{QStringLiteral("Database"), layer->ActiveDatabaseName()},
                       {QStringLiteral("Table"), layer->ActiveTableName()},
                       {QStringLiteral("Password"), layer->ActivePassword()}};
    RunClassCreator(TfrmExportToShpNeh, params, QStringLiteral("TKarbolinexGrfAppInterface.ExportToShpExecute"));
}

// ---------------------------------------------------------------- not built yet
// The reduced network's searches, imports and browsers and the statistics
// come with the application's later pieces; until then they answer as the
// kernel's neutral interface does.

void TKarbolinexGrfAppInterface::ImportIntenzity()
{
    // The intensity import's wizard, registered by the import's library.
    QVariantMap params;
    // The wizard is reached only by its class name, so this code needs no link to the import's
    // library. The empty map is a named variable because the creator takes it by reference.
    RunClassCreator(QStringLiteral("TImportIntenzityDlg"), params,
                    QStringLiteral("TKarbolinexGrfAppInterface.ImportIntenzity"));
}

void TKarbolinexGrfAppInterface::ImportNehodyPol()
{
    // The police import's wizard, registered by the import's library.
    QVariantMap params;
    RunClassCreator(QStringLiteral("TImportNehodyPolDlg"), params,
                    QStringLiteral("TKarbolinexGrfAppInterface.ImportNehodyPol"));
}

void TKarbolinexGrfAppInterface::ImportNehodyRzv()
{
    // The RZV import's wizard, registered by its library; it imports into
    // the active graphic file.
    const ILayerGRFPtr layer = GrfLayer();
    // With no layer the wizard still runs and gets empty names, so it must cope with a missing
    // file itself.
    QVariantMap params{{QStringLiteral("Database"), layer ? layer->ActiveDatabaseName() : QString()},
                       {QStringLiteral("Table"), layer ? layer->ActiveTableName() : QString()}};
    RunClassCreator(QStringLiteral("TImportNehodyRZVDlg"), params,
                    QStringLiteral("TKarbolinexGrfAppInterface.ImportNehodyRzv"));
}

void TKarbolinexGrfAppInterface::BrowseQxuLap()
{
    // The link table's browser, registered by the dialogs' library.
    QVariantMap params;
    RunClassCreator(QStringLiteral("TQxuLapBrw"), params, QStringLiteral("TKarbolinexGrfAppInterface.BrowseQxuLap"));
}

namespace {

const QString cQxuLockCaption = QStringLiteral("Připojení k uliční síti");

// Null means that there is no lock manager. QxuLap then works without a lock and QxuLapFinished
// has nothing to release.
ILockMgrPtr Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

// Layer must not be null. A configuration of another type counts as not ignoring the user's own
// lock.
bool IgnoreOwnLock(const ILayerGRFPtr& Layer)
{
    const auto cfg = std::dynamic_pointer_cast<ILayerGrfCfg>(Layer->GetCfg());
    return cfg && cfg->GetIgnoreOwnLock();
}

} // namespace

// Starts the linking of the selected section and returns while the mode is still running. The lock
// taken here is held until the mode calls back, so success leaves it set on purpose.
void TKarbolinexGrfAppInterface::QxuLap()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer && layer->IsActiveFile() ? layer->ActiveFile(false) : nullptr;
    if (!file)
        return;
    const TGrfIdt idt = layer->WorkFirstIdt();
    const QString database = layer->ActiveDatabaseName();
    const QString table = layer->ActiveTableName();
    const ILockMgrPtr locks = Locks();
    // A refused lock returns directly: nothing is held yet, and a release here could touch a lock
    // that belongs to somebody else.
    if (locks && !locks->Acquire(database, table, idt, cQxuLockCaption, IgnoreOwnLock(layer)))
        return;
    // Every way that does not start the mode gives the lock back: the mode's
    // end would otherwise never release it.
    const auto unlock = [&] {
        // The lambda captures by reference, which is sound only because it is called within this
        // method and never stored.
        if (locks)
            locks->Release(database, table, idt);
    };
    // A failed read and an object that is not a line both end as null here and share the error
    // message below.
    const auto line = std::dynamic_pointer_cast<IObjLine>(file->ObjectRead(idt));
    const auto grf = std::dynamic_pointer_cast<IGrfObject>(line);
    if (!grf) {
        MessageError(QStringLiteral("Objekt ") + layer->ObjectName(table, idt) + QStringLiteral(" nejde načíst!"));
        return unlock();
    }
    if (!OpenQxuTable())
        return unlock();
    // The two stored numbers are the section's nodes and form the key of its links. QxuLapFinished
    // reads the same pair when it writes.
    const int32_t red1 = grf->GetStore1();
    const int32_t red2 = grf->GetStore2();
    // Links are looked up in both directions and turned to the section's own one. For nodes 5 and
    // 8, a link stored as 8, 5 with lap L is handed to the mode as 5, 8 with L.
    TQxuLapRecs laps = FQxuFile->LapsOf(red1, red2);
    // Links stored the other way round belong to the same section.
    for (const TQxuLapRec& reversed : FQxuFile->LapsOf(red2, red1))
        laps << TQxuLapRec{red1, red2, reversed.Lap};
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (omd)
        omd->ModeActivate(omQxuLap, dbaApp1);
    // Activation reports nothing here, so the running mode is asked for afterwards. Null means
    // that it did not start, and the lock must be given back.
    const auto mode = std::dynamic_pointer_cast<IOMQxuLap>(omd ? omd->GetRunningMode(omQxuLap) : nullptr);
    if (!mode)
        return unlock();
    mode->SetLine(line);
    const std::weak_ptr<TGrfAppInterface> self = weak_from_this();
    // The mode holds this object weakly, so a callback that comes after the object is gone does
    // nothing.
    mode->SetCallBack([self](bool Ok, const std::shared_ptr<IObjLine>& Obj, const TQxuLapRecs& Laps) {
        if (const auto app = std::dynamic_pointer_cast<TKarbolinexGrfAppInterface>(self.lock()))
            app->QxuLapFinished(Ok, Obj, Laps);
    });
    mode->SetQxuLaps(laps);
}

bool TKarbolinexGrfAppInterface::OpenQxuTable()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return false;
    const QString database = layer->ActiveDatabaseName();
    const QString table = layer->ActiveTableName() + cQxuSuffix;
    // Both names must match, since two databases can hold tables of the same name. A match costs
    // no reopening.
    if (FQxuFile && FQxuFile->GetDatabaseName() == database && FQxuFile->GetTableName() == table)
        return true;
    if (FQxuFile)
        FQxuFile->Close();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    TIdaError error;
    // After a failed open the pointer is null, so the next call tries again and does not go on
    // with the previous file's table.
    FQxuFile = ida ? TQxuLapFile::Open(ida->GetSession(ida->GetDefaultSession()), database, table, true, error)
                   : nullptr;
    if (!FQxuFile)
        MessageOpenError(QStringLiteral("soubor s definicí redukovaných úseků "), database, table, error);
    return FQxuFile != nullptr;
}

void TKarbolinexGrfAppInterface::QxuLapFinished(bool Ok, const std::shared_ptr<IObjLine>& Obj,
                                                const TQxuLapRecs& Laps)
{
    const ILayerGRFPtr layer = GrfLayer();
    const auto grf = std::dynamic_pointer_cast<IGrfObject>(Obj);
    if (!layer || !layer->IsActiveFile() || !grf)
        return;
    // Released before Ok is looked at, so a cancelled linking frees the section too. Database,
    // table and identifier must be the same three that QxuLap locked.
    if (const ILockMgrPtr locks = Locks())
        locks->Release(layer->ActiveDatabaseName(), layer->ActiveTableName(), grf->GetIdt());
    if (!Ok)
        return;
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    // Opens an archive step that the MemoryEnd below closes. No return may be added between the
    // two, or the step would stay open. Without a system administrator service the user is
    // recorded as 0.
    if (archive)
        archive->MemoryBegin(QStringLiteral("změna napojení úseku redukované sítě k uliční síti"),
                             {layer->ActiveDatabaseName()}, admin ? admin->ActiveUser() : 0, Now());
    // The table is checked again because the active file may have changed since QxuLap. If opening
    // fails, OpenQxuTable has already shown its message, so the one below covers only a failed
    // write.
    if (OpenQxuTable() && !FQxuFile->ReplaceLaps(grf->GetStore1(), grf->GetStore2(), Laps))
        MessageError(QStringLiteral("Chyba při zápisu úseků"));
    if (archive)
        archive->MemoryEnd();
}

void TKarbolinexGrfAppInterface::BrowsePopisDarad()
{
    QVariantMap params;
    RunClassCreator(QStringLiteral("TfrmBrwPopNeh"), params, QStringLiteral("TKarbolinexGrfAppInterface.BrowsePopisDarad"));
}

