/*
 * Builds, fills and applies two modal attribute dialogs on top of one shared form. Each static
 * Execute hands its target to the dialog first, through OpenFile or SetObject; the first showEvent
 * then calls FormShow, which sets the kinds of the frame and loads object attributes into it. The
 * action button sends the edited values back through SaveAttrToObject. In the batch dialog the
 * load pass and the save pass both go through ReadObjects, so they pick objects by the same
 * selection and level rules. OpenFile has to succeed before that dialog is shown, since later
 * steps rely on FGrfFile.
 */
#include "kernel/attributes/GrfAttributesDlg.h"

#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Records.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjectFactory.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <set>

// The question text contains the object count and so varies from run to run; this key stays
// constant and identifies the question whatever the count is.
const QString TfrmGrfAttributes::LoadQuestionKey = QStringLiteral("Editace grafických atributů\\Načtení atributů");
const QString TfrmGrfAttributes::LockInfoKey =
    QStringLiteral("Editace grafických atributů\\Upozornění na objekty s grafickým zámkem");
const QString TfrmGrfAttributes::ArchiveCaption = QStringLiteral("dávková změna gr. atributů");

namespace {

const QString LoadCaption = QStringLiteral("Načítání atributů");
const QString SaveCaption = QStringLiteral("Ukládání nastavených atributů");
// Every graphic kind: a group may hold any of them.
const TDroKinds AllGrfKinds{1, 2, 3, 4, 5, 6, 7, 8, 9};
// When this kind is among the edited kinds and the objects were not read, FormShow widens the set
// to AllGrfKinds, because the group alone does not tell which kinds are inside it.
constexpr uint8_t GroupKind = 8;
// Asks the cache for the level definitions in ExcludedLevelsFilter. It lies outside the range 1 to
// 9 that the read passes accept.
constexpr uint8_t LevelsKind = 128;
constexpr int SqlTimeOut = 60000;
// The draw modes around a change: the object erased before, drawn after.
constexpr TDrawMode DrawBeforeChange = dmErase;
constexpr TDrawMode DrawAfterChange = dmNormal;

// The button panel under the frame and the status bar below it.
QWidget* ButtonPanel(QWidget* Owner, std::initializer_list<QPushButton*> Buttons)
{
    auto* panel = new QWidget(Owner);
    panel->setObjectName(QStringLiteral("pnlButtons"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    // The stretch comes first and takes the spare width, which pushes the buttons to the right
    // edge.
    row->addStretch(1);
    for (QPushButton* b : Buttons) {
        // Button returns its buttons without a parent; from here on the panel owns and deletes
        // them.
        b->setParent(panel);
        row->addWidget(b);
    }
    return panel;
}

TcrStatusBar* StatusBar(QWidget* Owner)
{
    auto* bar = new TcrStatusBar(Owner);
    bar->setObjectName(QStringLiteral("stbAttributes"));
    // UpdateStatus writes into panel 0, so this one panel has to exist.
    bar->Panels().Add()->SetAutoWidth(true);
    return bar;
}

// The button has no parent yet. The caller has to put it into a parent, as ButtonPanel and
// ActionButton do, or nobody deletes it.
QPushButton* Button(const QString& Name, const QString& Caption)
{
    auto* b = new QPushButton(Caption);
    b->setObjectName(Name);
    return b;
}

// The frame's placement travels with the form's, in the program's
// configuration under the placement's section.
void KeepFramePlacement(TFormStorage& Storage, TGrfAttributesFrame* Frame)
{
    // The ini file passed in is ignored and only the section name is used. Without a map or its
    // configuration the frame simply keeps its current state.
    Storage.OnRestorePlacement = [Frame](TCustomIniFile&, const QString& Section) {
        if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
            Frame->LoadConfiguration(cfg->GetDyn(), Section);
    };
    Storage.OnSavePlacement = [Frame](TCustomIniFile&, const QString& Section) {
        if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
            Frame->SaveConfiguration(cfg->GetDyn(), Section);
    };
}

// Null when the map, its GUI, the window list or an active window is missing, so callers test the
// result before drawing.
IMapWindowPtr ActiveMapWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

// Window must not be null. Without a layer configuration the quality falls back to lrqCommon.
void DrawInWindow(const IMapWindowPtr& Window, const IGrfObjectPtr& Obj, TDrawMode Mode)
{
    const ILayerGRFPtr layer = GrfLayer();
    const ILayerGRFCfgPtr cfg = layer ? layer->GetCfg() : nullptr;
    const TLayerRenderQuality quality = cfg ? cfg->GetRenderQuality() : lrqCommon;
    // The callback holds its own shared pointer to the object, so the object lives as long as the
    // callback does. The mode picks the canvas operation too: dmErase goes with ocErase, any other
    // mode with ocIdentifiable.
    Window->DrawObject([Obj, Mode](IMapCanvas& MC) { Obj->Draw(MC, Mode); },
                       Mode == dmErase ? ocErase : ocIdentifiable, quality, false);
}

void RedrawSelections()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    if (!windows)
        return;
    // Goes through every window number from 0 to WinIDCount - 1; numbers without an open window
    // give null and are skipped.
    for (int id = 0; id < WinIDCount; ++id)
        if (const IMapWindowPtr window = windows->GetWindow(TWinID(id)))
            window->RedrawSelect();
}

// A Qt slot cannot let an exception through: it is shown as the dialogs
// show theirs.
template <class F>
void Reported(const QString& DialogClass, F&& Fn)
{
    // The handler runs after Fn has been unwound, so scope guards inside Fn have finished by the
    // time the message appears. For the batch write this means the undo step is closed before the
    // user sees the error.
    try {
        Fn();
    } catch (const Exception& e) {
        ShowDialogException(e, DialogClass);
    }
}

} // namespace

// ---- the form of both dialogs -----------------------------------------------------------

TGrfAttributesForm::TGrfAttributesForm(QWidget* Owner, const QString& Name, const QString& Caption)
    : TxForm(Owner)
{
    setObjectName(Name);
    setWindowTitle(Caption);
    resize(360, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Created before the placement hooks and the status callback below, which all use this
    // pointer.
    GrfAttributesFrame = TxFrame::Create<TGrfAttributesFrame>(this);
    GrfAttributesFrame->setObjectName(QStringLiteral("GrfAttributesFrame"));
    sbtCancel = Button(QStringLiteral("sbtCancel"), QStringLiteral("Návrat"));
    pnlButtons = ButtonPanel(this, {sbtCancel});
    stbAttributes = StatusBar(this);
    // Only the frame has a stretch factor, so it takes the extra height when the form grows.
    layout->addWidget(GrfAttributesFrame, 1);
    layout->addWidget(pnlButtons);
    layout->addWidget(stbAttributes);
    connect(sbtCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeepFramePlacement(FormStorage, GrfAttributesFrame);
    // The callback captures the form itself, which is why the destructor clears it.
    GrfAttributesFrame->OnStatusChanged = [this] { UpdateStatus(); };
}

// Call it only after the base constructor has built pnlButtons and sbtCancel, as the derived
// constructors do.
QPushButton* TGrfAttributesForm::ActionButton(const QString& Name, const QString& Caption,
                                              std::function<void()> OnAction)
{
    QPushButton* action = Button(Name, Caption);
    action->setParent(pnlButtons);
    // The cast relies on ButtonPanel having given the panel a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(pnlButtons->layout());
    // The row starts as stretch at 0 and sbtCancel at 1. The new button is inserted at 1 and
    // sbtCancel moves to 2.
    row->insertWidget(row->indexOf(sbtCancel), action);
    // typeid is evaluated at the click, when the object is complete, so a reported error carries
    // the name of the derived dialog class.
    connect(action, &QPushButton::clicked, this,
            [this, OnAction = std::move(OnAction)] { Reported(ClassNameOf(typeid(*this)), OnAction); });
    return action;
}

TGrfAttributesForm::~TGrfAttributesForm()
{
    // The status bar goes with the form: the frame may not reach it then.
    GrfAttributesFrame->OnStatusChanged = nullptr;
}

bool TGrfAttributesForm::DoExecute()
{
    BeforeExecute();
    // A section that is already set wins. Otherwise the object name is used, for example
    // frmGrfAttributes, which keeps the placements of the two dialogs apart.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TGrfAttributesForm::showEvent(QShowEvent* Event)
{
    TxForm::showEvent(Event);
    // Qt sends a show event each time a hidden dialog is shown again; filling the tree a second
    // time would discard what the user has set.
    if (FShown)
        return;
    // Set before FormShow runs, because FormShow can open message boxes with their own event loop,
    // and it can throw. Neither may start the filling again.
    FShown = true;
    Reported(ClassNameOf(typeid(*this)), [this] { FormShow(); });
}

void TGrfAttributesForm::UpdateStatus()
{
    if (stbAttributes && stbAttributes->Panels().Count() > 0)
        stbAttributes->Panels().Items(0)->SetText(GrfAttributesFrame->StatusText());
}

// ---- the batch dialog -------------------------------------------------------------------

TfrmGrfAttributes::TfrmGrfAttributes(QWidget* Owner)
    : TGrfAttributesForm(Owner, QStringLiteral("frmGrfAttributes"), QStringLiteral("Nastavení grafických atributů"))
{
    sbtPerform = ActionButton(QStringLiteral("sbtPerform"), QStringLiteral("Provést"), [this] { sbtPerformClick(); });
    // Objects of the file may carry labels: the sample shows them.
    GrfAttributesFrame->Preview->SetAllowShowLabel(true);
}

TfrmGrfAttributes::~TfrmGrfAttributes() = default;

bool TfrmGrfAttributes::Execute(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    // The second callback is empty since nothing is read back from the dialog: the click handler
    // has written the objects by then.
    return ExecuteWith<TfrmGrfAttributes>(
        [&](TfrmGrfAttributes& Dlg) { Dlg.OpenFile(DatabaseName, TableName, Password); }, [](TfrmGrfAttributes&) {});
}

void TfrmGrfAttributes::OpenFile(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    TIdaError error;
    FGrfFile = TGrfFile::Open(DatabaseName, TableName, Password, false, error);
    if (!FGrfFile)
        throw EMsg(QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>Soubor: "
                                  "<I>%s</I><BR>Popis chyby: <I>%s</I>"),
                   {QStringLiteral("grafický soubor"), DatabaseName, TableName, IdaErrorToStr(error)});
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr;
    // Decided once, here. The names are compared without regard to case, so PLAN matches plan, and
    // an empty selection counts as none, which makes the dialog work on the whole file.
    FUsedSelectFile = layer && selection &&
                      layer->ActiveDatabaseName().compare(DatabaseName, Qt::CaseInsensitive) == 0 &&
                      layer->ActiveTableName().compare(TableName, Qt::CaseInsensitive) == 0 && selection->Count() > 0;
    GrfAttributesFrame->SetDatabaseName(DatabaseName);
    GrfAttributesFrame->SetTableName(TableName);
    GrfAttributesFrame->SetPassword(Password);
    GrfAttributesFrame->SetStyleDefinition(false);
}

// The choice was fixed in OpenFile, but the pointer is fetched from the layer at each call, so a
// pass works with the selection as it stands at that moment.
std::shared_ptr<ISelectFile> TfrmGrfAttributes::Selection() const
{
    if (!FUsedSelectFile)
        return nullptr;
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? layer->SelectFile() : nullptr;
}

// Asks the application about each level of the file and collects the refused ones. An empty result
// means no restriction; it is also returned when the application, the cache, the file or the level
// definitions are not available.
QString TfrmGrfAttributes::ExcludedLevelsFilter() const
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (!app || !cache || !FGrfFile)
        return QString();
    const IObjLevelsPtr levels = std::dynamic_pointer_cast<IObjLevels>(
        cache->CreateDefinition(FGrfFile->GetLayerType(), FGrfFile->GetDatabaseName(), FGrfFile->GetTableName(),
                                GrfAttributesFrame->Password(), LevelsKind, 0, 0, false));
    if (!levels)
        return QString();
    // The set sorts and removes duplicates: levels refused in the order 4, 3, 4 come out as 3,4.
    std::set<uint16_t> refused;
    for (int i = 0; i < levels->LevelCount(); ++i) {
        const uint16_t level = levels->GetLevelRec(i).Number;
        QString why;
        if (!app->FileAccessAction(FGrfFile->GetTableName(), level, dbaGrfEdit, why))
            refused.insert(level);
    }
    // Without this exit the text would end in an empty list, "in ()", which is not valid in
    // standard SQL.
    if (refused.empty())
        return QString();
    QStringList numbers;
    for (const uint16_t level : refused)
        numbers << QString::number(level);
    // The level is named through the row's alias: the selection's read
    // joins the set's table, which has a Level column too.
    return QStringLiteral("not (source.Level in (") + numbers.join(u',') + QStringLiteral("))");
}

// With levels 3 and 4 refused the result is WHERE (Kind >= 1) AND (Kind <= 9) AND (not
// (source.Level in (3,4))). The load pass over the whole file uses it as well.
QString TfrmGrfAttributes::WriteCondition() const
{
    const QString levels = ExcludedLevelsFilter();
    QString condition = Format(QStringLiteral("WHERE (Kind >= %d) AND (Kind <= %d)"), {1, 9});
    if (!levels.isEmpty())
        condition += QStringLiteral(" AND (") + levels + QStringLiteral(")");
    return condition;
}

TReadResult TfrmGrfAttributes::ReadObjects(const QString& Caption,
                                           const std::function<void(const IGrfObjectPtr&)>& Proc)
{
    // The selection takes the bare level filter, without the WHERE that the file read below needs.
    // The filter is built anew for each pass.
    if (const ISelectFilePtr selection = Selection())
        return selection->ReadObjects(pmProgress, Caption, ExcludedLevelsFilter(), Proc);
    return FGrfFile->ReadObjectsSQL(pmProgress, Caption, WriteCondition(), 0, SqlTimeOut, TGrfReadProc(Proc));
}

void TfrmGrfAttributes::LoadDefaults()
{
    // The frame starts fresh, so that what a broken read merged does not
    // turn the defaults into differing values.
    GrfAttributesFrame->SetEditKinds(GrfAttributesFrame->EditKinds());
    GrfAttributesFrame->LoadDefaultAttr();
}

void TfrmGrfAttributes::FormShow()
{
    TGrfAttributesFrame* frame = GrfAttributesFrame;
    frame->BeginUpdate();
    // Balances BeginUpdate on every way out, including an exception from the read, and refreshes
    // the status line once the frame is up to date.
    const auto endUpdate = qScopeGuard([&] {
        frame->EndUpdate();
        UpdateStatus();
    });
    TScreenCursorScope cursor(crSQLWait);
    int count = 0;
    QString question;
    TDroKinds kinds;
    if (const ISelectFilePtr selection = Selection()) {
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + QStringLiteral("Selektivní soubor"));
        kinds = selection->GetIncludedKinds();
        count = selection->Count();
        question = QStringLiteral("Chcete načíst atributy vybraných objektů (") + QString::number(count) +
                   QStringLiteral(")?");
        // A selection of exactly one object is edited as a single object, not as a set of possibly
        // differing values.
        frame->SetMultiEditing(count > 1);
    } else {
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + FGrfFile->GetTableName());
        const IGrfSystemInfoPtr info = FGrfFile->GetSystemInfo();
        // Without system information the set of kinds stays empty.
        kinds = info ? info->GetIncludedKinds() : TDroKinds();
        count = FGrfFile->GetDroCount();
        question = QStringLiteral("Chcete načíst atributy existujících objektů (") + QString::number(count) +
                   QStringLiteral(")?");
    }
    // Has to come before the read: setting the kinds starts the frame afresh and would drop
    // attributes merged earlier.
    frame->SetEditKinds(kinds);
    // The starting value matters: when the user declines the question no read happens, and lrAbort
    // leads the switch below to the defaults.
    FReadResult = lrAbort;
    FNonGrfLockRecCount = 0;
    FLockedCount = 0;
    if (ShowOptionalQuestion(LoadQuestionKey, question, false)) {
        FReadResult = ReadObjects(LoadCaption, [&](const IGrfObjectPtr& Obj) {
            // Objects outside kinds 1 to 9 are neither merged nor counted, so the two counters add
            // up to the number of objects loaded.
            if (!Obj || Obj->GetKind() < 1 || Obj->GetKind() > 9)
                return;
            frame->LoadAttrFromObject(Obj);
            if (GrfAttrLocked(*Obj))
                ++FLockedCount;
            else
                ++FNonGrfLockRecCount;
        });
    } else if (frame->EditKinds().Contains(GroupKind)) {
        // Nothing was read, so the kinds inside the groups are unknown. A file with kinds {2, 8}
        // is offered all of 1 to 9.
        frame->SetEditKinds(AllGrfKinds);
    }
    switch (FReadResult) {
    // With 3 locked and 5 free objects the message names 3; with 3 locked and 0 free it says that
    // all of them are locked.
    case lrOK:
        // Only the objects read count: those of refused levels or of other
        // kinds were never read and are not locked.
        if (FLockedCount > 0)
            OptionalInfoMsg(LockInfoKey,
                            FNonGrfLockRecCount == 0
                                ? QStringLiteral("Všechny vybrané objekty obsahují grafický zámek.<br>Některé "
                                                 "atributy nemohou být nastavovány.")
                                : Format(QStringLiteral("Ve výběru je %d objektů s grafickým zámkem.<br>U těchto "
                                                        "objektů některé atributy nemohou být nastavovány."),
                                         {FLockedCount}));
        break;
    // Reached both when the user declined the question and when a running read was broken off; in
    // the second case part of the objects is already merged.
    case lrAbort:
        LoadDefaults();
        break;
    case lrError:
        MessageError(QStringLiteral("Došlo k chybě při načítaní atributů existujících objektů!<br>Některé atributy "
                                    "zřejmě nebudete moci nastavovat."));
        // The widening comes before LoadDefaults, which sets the kinds again from EditKinds and so
        // keeps the wider set.
        if (frame->EditKinds().Contains(GroupKind))
            frame->SetEditKinds(AllGrfKinds);
        LoadDefaults();
        break;
    }
}

void TfrmGrfAttributes::sbtPerformClick()
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    // Opened before the first write, so that all replaced objects fall into one step. Without an
    // archive the run goes on with no undo step.
    if (archive)
        archive->MemoryBegin(ArchiveCaption, {FGrfFile->GetDatabaseName()}, 0, 0);
    // The undo step closes however the run ends.
    const auto closeStep = qScopeGuard([&] {
        if (archive)
            archive->MemoryEnd();
    });
    const IMapWindowPtr window = ActiveMapWindow();
    TGrfAttributesFrame* frame = GrfAttributesFrame;
    // An object another user edits or has locked keeps what he will write:
    // its change here would be overwritten by his, or would override his lock.
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const ILockMgrPtr locks = tools ? tools->GetLock() : nullptr;
    const ILayerGRFPtr layer = GrfLayer();
    const bool ignoreOwnLock = layer && layer->IgnoreOwnLock();
    const QString database = FGrfFile->GetDatabaseName();
    const QString table = FGrfFile->GetTableName();
    ReadObjects(SaveCaption, [&](const IGrfObjectPtr& Obj) {
        if (!Obj)
            return;
        // Tested before anything is erased, so a skipped object stays on the screen as it was. The
        // run then continues with the next object.
        if (locks && !locks->Unlocked(database, table, Obj->GetIdt(), ignoreOwnLock)) {
            // The lock message is escaped so that characters such as < in it are not taken for
            // markup.
            ProgressWarning(QStringLiteral("Objekt ") + GrfIdtToStr(Obj->GetIdt()) + QLatin1Char(' ') +
                            locks->LastMsg().toHtmlEscaped());
            return;
        }
        // The erase needs the old attributes, so it has to come before SaveAttrToObject changes
        // the object.
        if (window)
            DrawInWindow(window, Obj, DrawBeforeChange);
        // Starts at false for each object, so one changed object does not cause the next to be
        // written.
        bool changed = false;
        frame->SaveAttrToObject(Obj, changed);
        // An unchanged object is not written at all. A failed write gives a warning and does not
        // stop the run.
        if (changed && !FGrfFile->ObjectReplace(Obj, true))
            ProgressWarning(QStringLiteral("Objekt ") + GrfIdtToStr(Obj->GetIdt()) +
                            QStringLiteral(" se nepodařilo přepsat - ") + FGrfFile->GetLastErrorStr());
        // Drawn even when nothing changed, because the object was erased above.
        if (window)
            DrawInWindow(window, Obj, DrawAfterChange);
    });
    // Erasing and drawing the objects can paint over selection marks, so these are drawn again
    // after the last object.
    RedrawSelections();
    accept();
}

// ---- the one-object dialog --------------------------------------------------------------

TGrfAttributeDlg::TGrfAttributeDlg(QWidget* Owner)
    : TGrfAttributesForm(Owner, QStringLiteral("GrfAttributeDlg"), QStringLiteral("Nastavení atributů stylu"))
{
    sbtApply = ActionButton(QStringLiteral("sbtApply"), QStringLiteral("Použít"), [this] { sbtApplyClick(); });
}

TGrfAttributeDlg::~TGrfAttributeDlg() = default;

bool TGrfAttributeDlg::Execute(const QString& DatabaseName, const QString& TableName, const IMapObjectPtr& Obj,
                               bool StyleDefinition)
{
    return ExecuteWith<TGrfAttributeDlg>(
        [&](TGrfAttributeDlg& Dlg) { Dlg.SetObject(DatabaseName, TableName, Obj, StyleDefinition); },
        [](TGrfAttributeDlg&) {});
}

void TGrfAttributeDlg::SetObject(const QString& DatabaseName, const QString& TableName, const IMapObjectPtr& Obj,
                                 bool StyleDefinition)
{
    GrfAttributesFrame->SetDatabaseName(DatabaseName);
    GrfAttributesFrame->SetTableName(TableName);
    GrfAttributesFrame->SetPassword(QString());
    GrfAttributesFrame->SetStyleDefinition(StyleDefinition);
    // The pointer is shared with the caller, so sbtApplyClick changes the caller's own object.
    // This dialog writes nothing to the graphic file itself.
    FObj = Obj;
}

void TGrfAttributeDlg::FormShow()
{
    TGrfAttributesFrame* frame = GrfAttributesFrame;
    frame->BeginUpdate();
    const auto endUpdate = qScopeGuard([&] {
        frame->EndUpdate();
        UpdateStatus();
    });
    TDroKinds kinds;
    // Without an object the set of kinds stays empty.
    if (FObj)
        kinds.Include(FObj->GetKind());
    frame->SetEditKinds(kinds);
    frame->LoadAttrFromObject(std::dynamic_pointer_cast<IGrfObject>(FObj));
}

void TGrfAttributeDlg::sbtApplyClick()
{
    bool changed = false;
    // For a missing object, or one that is not an IGrfObject, the cast gives null, changed stays
    // false and the dialog ends as rejected.
    if (const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(FObj))
        GrfAttributesFrame->SaveAttrToObject(obj, changed);
    done(changed ? QDialog::Accepted : QDialog::Rejected);
}

// ---- registration -----------------------------------------------------------------------

void RegisterGrfAttributesDialogs()
{
    // The lambda runs when the class is asked for by name, not at registration. A parameter
    // missing from the map arrives as an empty string.
    RegisterClassCreator(QStringLiteral("TfrmGrfAttributes"), [](QVariantMap& Params) {
        return TfrmGrfAttributes::Execute(Params.value(QStringLiteral("DatabaseName")).toString(),
                                          Params.value(QStringLiteral("TableName")).toString(),
                                          Params.value(QStringLiteral("Password")).toString());
    });
    RegisterClassCreator(QStringLiteral("TGrfAttributeDlg"), [](QVariantMap& Params) {
        // A missing "Object" gives a null pointer and a missing "StyleDefinition" gives false.
        return TGrfAttributeDlg::Execute(Params.value(QStringLiteral("DatabaseName")).toString(),
                                         Params.value(QStringLiteral("TableName")).toString(),
                                         Params.value(QStringLiteral("Object")).value<IMapObjectPtr>(),
                                         Params.value(QStringLiteral("StyleDefinition")).toBool());
    });
}
