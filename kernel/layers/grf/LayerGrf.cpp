/*
 * Brings the graphic-file layer up and down and answers which attached file is active. Activation
 * registers the tools and modes by class name; ActivateApp then offers a default file if none is
 * attached and refreshes what depends on it. The active file is worked out afresh from the
 * configuration's file list on each request, and the active names, the selection set and the open
 * calls all build on IsActiveFile. Opening goes through OpenFile, which shows messages only on
 * request, except while a storing file is set for the work table. Deactivation ends pending work
 * before it drops the selections, the held files and the configuration's files.
 */
#include "kernel/layers/grf/LayerGrf.h"

#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/Clipboard.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/LayerMgr.h"

// A const at namespace scope is normally private to its source file; the extern declarations in
// the header, seen first, are what let other sources link to these three.
const QString ActiveFileSubject = QStringLiteral("aktivní aplikační soubor");
const QString AppFileSubject = QStringLiteral("aplikační soubor");
const QString WorkFileSubject = QStringLiteral("pracovní aplikační soubor");

namespace {

// The private clipboard format, made once per process.
QString GrfClipboardFormat;

// Holds the replacement maker of configurations. A static inside the function is built on first
// use, so a call made during the start-up of another source file still finds it constructed.
std::function<ILayerConfigPtr()>& ConfigCreator()
{
    static std::function<ILayerConfigPtr()> creator;
    return creator;
}

const QString NoActiveFileMsg = QStringLiteral("Není připojen žádný aplikační soubor!");

// Which commands of the layer the main menu shows depends on the active
// file: the menu running at the time of a change recomputes what it shows.
void UpdateMainMenuVisibility()
{
    if (IMapMainMenu* menu = MapMainMenu())
        menu->UpdateVisibility();
}

} // namespace

// The compiler does not check these names against the classes: a renamed class must be renamed
// here too.
const QStringList TLayerGRF::ActionModuleClasses = {QStringLiteral("TLayerGrfActions"),
                                                    QStringLiteral("TGrfSelectActions"),
                                                    QStringLiteral("TImportFromDgnActions")};

const QStringList TLayerGRF::ToolBarClasses = {
    QStringLiteral("TTbObjectTool"),       QStringLiteral("TTBGrfTran"),          QStringLiteral("TTBGrfAlign"),
    QStringLiteral("TtbGrfEdit"),          QStringLiteral("TTbGrfAttributes"),    QStringLiteral("TTbPresetCreate"),
    QStringLiteral("TTbCreateByStn"),      QStringLiteral("TTbEquidistantLine"),  QStringLiteral("TTBGrfLabel"),
    QStringLiteral("TTbActiveKind"),       QStringLiteral("TTbActiveLevel"),      QStringLiteral("TTbActiveStyleTheme"),
    QStringLiteral("TTbActiveLabelTheme"), QStringLiteral("TTbActiveDrawMask")};

const QList<TLayerGRF::TModeClass> TLayerGRF::ModeClasses = {
    {omDropper, "TOmDropper"},         {omGrfSelect, "TOMGrfSelect"},       {omGrfTran, "TOmGrfTran"},
    {omGrfAlign, "TOmGrfAlign"},       {omGrfLabel, "TOMGrfLabel"},         {omEditPoint, "TOMEditPoint"},
    {omEditLine, "TOMEditLine"},       {omEditArea, "TOMEditArea"},         {omEditArc, "TOMEditArc"},
    {omEditEllipse, "TOMEditEllipse"}, {omEditText, "TOMEditText"},         {omEditDimension, "TOMEditDimension"},
    {omEditPicture, "TOmEditPicture"}, {omEditGroup, "TOmEditGroup"},       {omCreateByStn, "TOMCreateByStn"}};

TLayerGRF::TLayerGRF() : TLayerComm(ltGrf), FAppInterface(NewGrfAppInterface()), FSelectFile(TSelectFile::Create())
{
}

TLayerGRF::~TLayerGRF() = default;

ILayerConfigPtr TLayerGRF::CreateLayerConfig()
{
    // An empty std::function tests false, and calling one would throw, hence the test before the
    // call.
    if (ConfigCreator())
        return ConfigCreator()();
    return TLayerConfig::Create<TLayerGrfCfg>();
}

ILayerGrfFiles* TLayerGRF::Files()
{
    // A cross-cast: the configuration need not offer the file interface, and then the answer is
    // null. Callers test for that, or call IsActiveFile first, which does. The pointer owns
    // nothing and must not be kept.
    return dynamic_cast<ILayerGrfFiles*>(Cfg().get());
}

QString TLayerGRF::GrfDatabaseName()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Without a map or its service object the name is empty rather than an error.
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

void TLayerGRF::SetApp(const IGrfLayerAppPtr& Value)
{
    // Substituting the default for null keeps FAppInterface set, which ActivateApp and
    // CreateAppFile rely on when they call it without a test.
    FAppInterface = Value ? Value : NewGrfAppInterface();
}

// --- activation ---------------------------------------------------------------

void TLayerGRF::Activate()
{
    const QString caller = QStringLiteral("TLayerGRF.Activate");
    LayerGrfToolBarHooks().MainMenuUpdateVisibility = UpdateMainMenuVisibility;
    WorkActivate(SelectWorkName, QString(), QString(), TGrfIdt());
    // The identification tool window takes the layer's frame when it exists.
    QVariantMap frame{{QStringLiteral("LayerType"), int(ltGrf)}};
    RunClassCreator(QStringLiteral("TGrfIdentFrame"), frame, caller);
    for (const QString& name : ActionModuleClasses) {
        // Each class gets a map of its own, so nothing one creator puts into it can reach the
        // next.
        QVariantMap params;
        RunClassCreator(name, params, caller);
    }
    for (const QString& name : ToolBarClasses) {
        QVariantMap params;
        RunClassCreator(name, params, caller);
    }
    for (const TModeClass& mode : ModeClasses) {
        // The mode travels as a plain int inside the variant, so whoever reads the parameter has
        // to cast it back to the enumeration.
        QVariantMap params{{QStringLiteral("Mode"), int(mode.Mode)}};
        RunClassCreator(QString::fromLatin1(mode.ClassName), params, caller);
    }
}

void TLayerGRF::Deactivate()
{
    // A step held across a mode (a label placing, an editing) ends first,
    // while the work stack still has its selection: its mode will not
    // finish it any more.
    EndPendingStep();
    // A selection set closes by being emptied: its temporary table goes.
    for (ISelectFilePtr* select : {&FSelectFile, &TranSelect}) {
        if (*select)
            (*select)->Clear();
        // The loop runs over addresses so that the members themselves are reset, not copies. From
        // here on SelectFile answers null and SelectCount 0 until SetSelectFile installs another
        // set.
        select->reset();
    }
    ReleaseHeld();
    if (ILayerGrfFiles* files = Files())
        files->Deactivate();
}

void TLayerGRF::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    if (FAppInterface)
        FAppInterface->RegisterRights(Rights);
}

void TLayerGRF::ActivateApp()
{
    // The offer comes first so that the update of the active file below already sees a file
    // attached by it.
    const bool attached = OfferAppFile();
    if (ILayerGrfFiles* files = Files())
        files->UpdateActiveFile();
    FAppInterface->DoRegisterStyles();
    FAppInterface->DoRegisterLabels();
    FAppInterface->AfterActivateApp();
    // The layer display tool window and the active-level tool bar re-read
    // their contents. The tree was built at login before the file was
    // attached: it gets the file's row, levels and kinds only when it is
    // built again.
    if (attached)
        TTwLayerDisplay::Redefine();
    QVariantMap params;
    RunClassCreator(QStringLiteral("TTwLayerDisplay.UpdateData"), params, QStringLiteral("TLayerGRF.ActivateApp"));
    RunClassCreator(QStringLiteral("TTbActiveLevel.UpdateData"), params, QStringLiteral("TLayerGRF.ActivateApp"));
}

bool TLayerGRF::OfferAppFile()
{
    ILayerGrfFiles* files = Files();
    // One attached file is enough to silence the offer.
    if (!files || files->GetFileCount() > 0)
        return false;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString table = asc ? asc->DefaultAppTableName() : QString();
    if (table.isEmpty() || files->GetFileIndex(table) >= 0)
        return false;
    // Map needs no test here: a non-empty table name could only have come through it.
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    if (!ida)
        return false;
    // An existing table is only attached; a missing one is created first. Either way the user is
    // asked, and a refusal leaves the list of files as it was.
    if (ida->TableExists(ida->GetDefaultSession(), GrfDatabaseName(), table)) {
        if (!MessageQuestion(QStringLiteral("Připojit aplikační soubor ") + table + QStringLiteral("?")))
            return false;
        files->FileAdd(true, table, QString());
        return true;
    }
    if (!MessageQuestion(QStringLiteral("Založit aplikační soubor ") + table + QStringLiteral("?")))
        return false;
    // Only success counts here, so the returned file is not kept. A file whose levels or palette
    // could not be written still counts as created, as those failures are only logged.
    if (!CreateAppFile(table, QString(), FAppInterface->GetLevelSections()))
        return false;
    files->FileAdd(true, table, QString());
    return true;
}

IGrfFilePtr TLayerGRF::CreateAppFile(const QString& TableName, const QString& Password, const QStringList& Sections)
{
    const QString database = GrfDatabaseName();
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(database, TableName, Password, true, error);
    if (!file) {
        MessageOpenError(AppFileSubject, database, TableName, error);
        return nullptr;
    }
    // Levels, and the palette below, are written only where missing, so calling this for an
    // existing table keeps its own definitions. A table with levels but no palette gets just the
    // palette.
    if (!file->ObjectExists(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0))) {
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        for (const QString& section : Sections)
            levels->SectionAdd(section);
        TGrfAppLevelRec rec;
        // Takes over only levels of the requested sections. With sections A and B in the
        // application and only A requested, a level of B is left out; an index for which
        // GetLevelRec answers false is skipped.
        for (int i = 0; i < FAppInterface->GetLevelCount(); ++i)
            if (FAppInterface->GetLevelRec(i, rec) && Sections.contains(rec.Section))
                levels->AddLevel(rec.Number, rec.Name);
        if (!file->ObjectWrite(levels, false))
            WriteLogLineFmt(mtErr, QStringLiteral("TLayerGRF.CreateAppFile: %s: %s"),
                            {TableName, file->GetLastErrorStr()});
    }
    if (!file->ObjectExists(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0))) {
        auto palette = NewMapObject<TObjPalette>();
        palette->SetLayerType(ltGrf);
        palette->LoadDefault();
        if (!file->ObjectWrite(palette, false))
            WriteLogLineFmt(mtErr, QStringLiteral("TLayerGRF.CreateAppFile: %s: %s"),
                            {TableName, file->GetLastErrorStr()});
    }
    FAppInterface->SetDefaultLinkTable(*file);
    file->CalcSystemInfo();
    // The cache may still hold what it read of this table before the definitions were written.
    if (const IGRFCachePtr cache = Map->GetGRFCache())
        cache->Clear();
    CreateInternalDatabases(TableName, Password);
    return file;
}

void TLayerGRF::CreateInternalDatabases(const QString& TableName, const QString& Password)
{
    // A new file is whole at once: the lists, modes and imports that read
    // its internal databases find them without a visit to the administration
    // of attached files.
    QStringList failed;
    // The report runs for successes too; a null File is what marks a failure. Failures are
    // gathered so that one bad table does not hide the others. Names and error texts are escaped
    // because the message is HTML.
    PrimaryDbRun(TableName, Password, true, false, [&failed](const QString& Table, const TIdaError& Error, TIdaFile* File) {
        if (!File)
            failed << Table.toHtmlEscaped() + QStringLiteral(": ") + IdaErrorToStr(Error).toHtmlEscaped();
    });
    FAppInterface->ManageApplicationDb(TableName, true, false);
    if (!failed.isEmpty())
        MessageError(QStringLiteral("<B>Interní databáze souboru ") + TableName.toHtmlEscaped() +
                     QStringLiteral(" nelze založit.</B><BR>") + failed.join(QStringLiteral("<BR>")));
}

// --- the active file ----------------------------------------------------------

bool TLayerGRF::IsActiveFile()
{
    ILayerGrfFiles* files = Files();
    if (!files)
        return false;
    const int index = files->GetActiveFileIndex();
    // The index is checked at both ends: with two files attached, -1 and 2 both mean no active
    // file. A file in range but not in use does not count either.
    return index >= 0 && index < files->GetFileCount() && files->GetFileUse(index);
}

QString TLayerGRF::ActiveDatabaseName()
{
    return IsActiveFile() ? GrfDatabaseName() : QString();
}

QString TLayerGRF::ActiveTableName()
{
    // Files() is not tested again because IsActiveFile is true only when it exists.
    return IsActiveFile() ? Files()->GetFileTableName(Files()->GetActiveFileIndex()) : QString();
}

QString TLayerGRF::ActivePassword()
{
    return IsActiveFile() ? Files()->GetFilePassword(Files()->GetActiveFileIndex()) : QString();
}

TIdaFullName TLayerGRF::ActiveTable()
{
    // Without an active file all three parts are empty.
    return TIdaFullName::Make(ActiveDatabaseName(), ActiveTableName(), ActivePassword());
}

IGrfFilePtr TLayerGRF::OpenFile(const QString& TableName, const QString& Password, bool ShowMsg,
                                const QString& NoFileMsg, const QString& Subject)
{
    // An empty name means that no file is chosen, which gets the caller's own message instead of
    // an open error.
    if (TableName.isEmpty()) {
        if (ShowMsg)
            MessageError(NoFileMsg);
        return nullptr;
    }
    const QString database = GrfDatabaseName();
    TIdaError error;
    // The false forbids creation, where CreateAppFile passes true: a missing table is an error
    // here.
    IGrfFilePtr file = TGrfFile::Open(database, TableName, Password, false, error);
    if (!file) {
        if (ShowMsg)
            MessageOpenError(Subject, database, TableName, error);
        return nullptr;
    }
    // A silent caller is not told of the restructuring either. Version numbers 3 and 1 are shown
    // as 3.1.
    if (ShowMsg && file->GetStateOptions().Contains(soRestructured)) {
        const TVersion version = file->GetTableInfo().Version;
        MessageInfo(QStringLiteral("Grafický soubor ") + TableName + QStringLiteral(" byl zrestruktualizován na verzi ") +
                    Format(QStringLiteral("%d.%d"), {int(version.Major), int(version.Minor)}));
    }
    return file;
}

IGrfFilePtr TLayerGRF::ActiveFile(bool ShowMsg)
{
    return OpenFile(ActiveTableName(), ActivePassword(), ShowMsg, NoActiveFileMsg, ActiveFileSubject);
}

IGrfFilePtr TLayerGRF::WorkFile(bool ShowMsg)
{
    // The table name is compared on each call because the work stack may have moved to another
    // table since the storing file was set; then that table is opened as usual.
    if (FStoringFile && FStoringTable == WorkTableName())
        return FStoringFile;
    return OpenFile(WorkTableName(), WorkPassword(), ShowMsg, QStringLiteral("Není vybrán žádný soubor pro práci!"),
                    WorkFileSubject);
}

void TLayerGRF::SetStoringFile(const IGrfFilePtr& File)
{
    // File and name change together, and a null file clears both, which ends the shortcut in
    // WorkFile.
    FStoringFile = File;
    FStoringTable = File ? File->GetTableName() : QString();
}

// --- the selection ------------------------------------------------------------

ISelectFilePtr TLayerGRF::SelectFile()
{
    // The set is pointed at the active file on each request, so a change of active file takes
    // effect at the next use. Without an active file it keeps its last assignment.
    if (FSelectFile && IsActiveFile()) {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        FSelectFile->Assign(ida ? ida->GetDefaultSession() : QString(), ActiveDatabaseName(), ActiveTableName(),
                            ActivePassword(), false);
    }
    return FSelectFile;
}

void TLayerGRF::SetSelectFile(const ISelectFilePtr& Value)
{
    FSelectFile = Value;
}

int TLayerGRF::SelectCount()
{
    const ISelectFilePtr select = SelectFile();
    if (!select)
        return 0;
    const TDateTime stamp = select->LastUpdated();
    // Counts again only when the set reports a later change than the one last counted: after a
    // count at stamp 10, another call at 10 returns the kept number and one at 11 recounts.
    if (stamp > FSelectLastUpdated) {
        FSelectLastUpdated = stamp;
        FSelectCount = select->Count();
    }
    return FSelectCount;
}

QString TLayerGRF::ClipFormat()
{
    // The application name is read at the first successful registration and stays fixed
    // afterwards. An empty result is not kept, so the next call tries again.
    if (GrfClipboardFormat.isEmpty()) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        GrfClipboardFormat =
            RegisterClipboardFormat(QStringLiteral("Xarn application ") + (asc ? asc->GetAppName() : QString()));
    }
    return GrfClipboardFormat;
}

// --- registration -------------------------------------------------------------

void SetLayerGrfConfigCreator(const std::function<ILayerConfigPtr()>& Creator)
{
    // Takes effect for configurations made from now on; one already handed out stays as it is.
    ConfigCreator() = Creator;
}

void RegisterLayerGrfClass()
{
    // Registration builds no layer: the lambda makes a new one each time it is called.
    RegisterLayerClass(ltGrf, [] { return std::make_shared<TLayerGRF>(); });
}
