/*
 * Lets a user edit one point, line or hatch definition stored in a graphic table, as a modal
 * dialog. Execute reads or creates the definition, locks it, runs the dialog and refreshes the
 * cached copy after a successful save. While the dialog lives, the global Map works with the
 * editor's own modes, GUI and snapping, and the services guard puts the previous ones back. The
 * edited object FObj is compared on closing with FOldObj, a copy taken in SetObj. On OK the
 * objects pass through stages that move them, resize the frame and write the record, and a refusal
 * at the first two keeps the dialog open.
 */
#include "kernel/definitions/editor/ObjDefDlg.h"

#include "kernel/base/IniFile.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Transformation.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/display/SnapMgr.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/definitions/editor/TbLineDef.h"
#include "kernel/definitions/editor/TwDefList.h"
#include "kernel/definitions/editor/TwDefPreview.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Set at the start of the constructor and cleared by the services guard. The paint panel reaches
// the dialog through it, so its handlers must allow for null.
TObjDefDlg* ActiveObjDefDlg = nullptr;

namespace {

constexpr uint8_t PaletteKind = 130;

// The modes of the editor by number and class; those no library registered
// are left out.
struct TEditorMode
{
    // Handed to the class creator as the "Mode" parameter by RegisterModes.
    int Number;
    const char* ClassName;
};
constexpr TEditorMode cModes[] = {
    {omZoom, "TOMZoom"},
    {omMoveView, "TOMMoveView"},
    {omScaleView, "TOMScaleView"},
    {omRotateView, "TOMRotateView"},
    {omMeasureDistance, "TOmMeasureDistance"},
    {omGrfSelect, "TOMMyGrfSelect"},
    {omGrfTran, "TOmGrfTran"},
    {omGrfAlign, "TOmGrfAlign"},
    {omEquidistantLine, "TOmEquidistantLine"},
    {omDropper, "TOmMyDropper"},
    {omIntersection, "TOMIntersection"},
    {omInterpolation, "TOMInterpolation"},
    {omGeodetic, "TOMGeodetic"},
    {omEditLine, "TOMEditLine"},
    {omEditArea, "TOMEditArea"},
    {omEditArc, "TOMEditArc"},
    {omEditEllipse, "TOMEditEllipse"},
    {omEditText, "TOMEditText"},
    {omEditPicture, "TOmEditPicture"},
};

// The tool bars, tool windows and action modules of the editor, in the
// order of their registration.
constexpr const char* cTools[] = {
    "TTbMainMenu",     "TTbMain",          "TTBView",         "TTbSnap",          "TtbMeasureDistance",
    "TTBGrfTran",      "TTBGrfAlign",      "TtbGrfEdit",      "TTbGrfAttributes", "TtbGeodetic",
    "TTbActiveKind",   "TTbObjectTool",    "TTbEquidistantLine", "TTwDefPreview", "TTwDefList",
    "TTwPrecissionInput", "TMapKernelActions", "TGrfSelectActions",
};

const QString cCaller = QStringLiteral("TObjDefDlg");
// The view of the whole definition in the window's view memory.
const QString cWholeView = QStringLiteral("Default");

// Params is taken by value because a creator receives its map by reference and may write to it;
// the caller's map stays as it was. RegisterModes and RegisterTools ignore the result, which is
// how a class that nobody registered is passed over.
bool RunPiece(const char* ClassName, QVariantMap Params = {})
{
    return RunClassCreator(QString::fromLatin1(ClassName), Params, cCaller);
}

// Null without a map or without its database tools; Execute then edits without taking a lock.
ILockMgrPtr Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

IMapCfgStoragePtr UserCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// The object name is the key under which the editor's tools find the action, so renaming one here
// breaks those lookups. With an empty Hint the tool tip falls back to the caption, while the
// status tip stays empty.
QAction* NewAction(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint,
                   const QString& Category = QString(), const QKeySequence& Key = QKeySequence())
{
    auto* a = new QAction(Caption, Owner);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint.isEmpty() ? Caption : Hint);
    a->setStatusTip(Hint);
    a->setShortcut(Key);
    a->setProperty("Category", Category);
    return a;
}

// P1 holds the lower coordinates and P2 the higher ones. The edges count as inside, so an object
// that just touches the frame does not ask for a resize.
bool Inside(const TMapRectF& R, const TMapRectF& Frame)
{
    return R.P1.Y >= Frame.P1.Y && R.P1.X >= Frame.P1.X && R.P2.Y <= Frame.P2.Y && R.P2.X <= Frame.P2.X;
}

// Which section length a line object of that placement lies in.
double SectionLength(const IObjLineDef& Line, TLineObjPlacement Placement)
{
    // Placements other than start and end share the main length. SetSectionLength must split the
    // cases the same way, or ExtentStage would read one section and enlarge another.
    switch (Placement) {
    case lopEnd:
        return Line.GetEndLength();
    case lopStart:
        return Line.GetStartLength();
    default:
        return Line.GetLength();
    }
}

void SetSectionLength(IObjLineDef& Line, TLineObjPlacement Placement, float Value)
{
    switch (Placement) {
    case lopEnd:
        Line.SetEndLength(Value);
        break;
    case lopStart:
        Line.SetStartLength(Value);
        break;
    default:
        Line.SetLength(Value);
        break;
    }
}

} // namespace

// ---- TMyPanel -------------------------------------------------------------------------

TMyPanel::TMyPanel(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("PaintPnl"));
    // Qt no longer clears the background before painting, so paintEvent has to draw something in
    // either case: the finished picture or a plain fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse moves arrive even when no button is held down.
    setMouseTracking(true);
}

void TMyPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (ActiveObjDefDlg && !ActiveObjDefDlg->Window().Picture().isNull())
        p.drawImage(0, 0, ActiveObjDefDlg->Window().Picture());
    else
        p.fillRect(rect(), palette().color(QPalette::Base));
}

void TMyPanel::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    // The guard clears the pointer before the widgets are destroyed, so a late resize does not
    // reach a dialog that is being torn down.
    if (ActiveObjDefDlg)
        ActiveObjDefDlg->PanelResized();
}

// ---- the services guard ---------------------------------------------------------------

TObjDefDlg::TServicesGuard::TServicesGuard()
{
    // Built in the constructor's initialiser list, so the previous services are remembered before
    // the constructor body installs the editor's own.
    if (Map) {
        FOldGUI = Map->GetGUI();
        FOldOMD = Map->GetOMD();
        FOldSnap = Map->GetSnap();
    }
}

TObjDefDlg::TServicesGuard::~TServicesGuard()
{
    // The modes end while the editor's GUI still serves them; the tools go
    // with the editor's GUI while the dialog still exists.
    if (Map) {
        Map->SetOMD(FOldOMD);
        Map->SetGUI(FOldGUI);
        Map->SetSnap(FOldSnap);
    }
    // Cleared even when there is no map, since the constructor sets the pointer in both cases.
    ActiveObjDefDlg = nullptr;
}

// ---- creation -------------------------------------------------------------------------

TObjDefDlg::TObjDefDlg(uint8_t DefKind, const QString& DatabaseName, const QString& TableName,
                       const QString& Password)
    : FServices(std::make_unique<TServicesGuard>()), FDefKind(DefKind), FDatabaseName(DatabaseName),
      FTableName(TableName), FPassword(Password)
{
    ActiveObjDefDlg = this;
    setObjectName(QStringLiteral("ObjDefDlg"));
    // Depends on FDefKind, which the initialiser list has already set. Each kind of definition so
    // keeps its own size, grid and switches.
    FormStorage.Section = FormSection();
    setMinimumSize(250, 250);
    resize(640, 480);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The four docks are the edges of a main window inside the dialog.
    FMainWin = new QMainWindow(this);
    // A main window is a window of its own unless told to be a child.
    FMainWin->setWindowFlags(Qt::Widget);
    FMainWin->setObjectName(QStringLiteral("Docks"));
    PaintPnl = new TMyPanel(FMainWin);
    FMainWin->setCentralWidget(PaintPnl);
    layout->addWidget(FMainWin, 1);
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomPnl"));
    auto* buttons = new QHBoxLayout(bottom);
    buttons->addStretch(1);
    OkBtn = new QPushButton(QStringLiteral("OK"), bottom);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Zavřít"), bottom);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(bottom);
    FStatus = new QStatusBar(this);
    FStatus->setObjectName(QStringLiteral("Status"));
    FStatus->setSizeGripEnabled(false);
    // Only the first panel stretches; the other two take the width of their text.
    for (int i = 0; i < 3; ++i) {
        FStatusPanels[i] = new QLabel(FStatus);
        FStatus->addWidget(FStatusPanels[i], i == 0 ? 1 : 0);
    }
    layout->addWidget(FStatus);
    // A successful OK calls the base done directly, because the definition is already written and
    // the question about unsaved changes has no place. The close button goes through the
    // overridden done, which does ask.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (OkBtnClick())
            TxForm::done(Accepted);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    // The actions have to exist before the storage callbacks below run, as those set and read
    // their checked states.
    CreateActions();
    ConnectActions();
    MsgTimer = new QTimer(this);
    MsgTimer->setObjectName(QStringLiteral("MsgTimer"));
    MsgTimer->setInterval(1000);
    connect(MsgTimer, &QTimer::timeout, this, [this] { MsgTimerTimer(); });
    // A gesture is applied a second after its last step, looked at every 30 ms.
    FWheelTimer = std::make_unique<TTimerEx>(30, [this](TTimerEx*) { OnWheelTimer(); });

    // On a first run nothing is stored, so the grid size starts at 0.1, the four switches are on
    // and the active kind is 1.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        GridSize = Ini.ReadFloat(Section, QStringLiteral("GridSize"), 0.1);
        A_GridUse->setChecked(Ini.ReadBool(Section, QStringLiteral("GridUse"), true));
        A_GridShow->setChecked(Ini.ReadBool(Section, QStringLiteral("GridShow"), true));
        A_ScaleShow->setChecked(Ini.ReadBool(Section, QStringLiteral("ScaleShow"), true));
        A_LabelShow->setChecked(Ini.ReadBool(Section, QStringLiteral("LabelShow"), true));
        FActiveKind = Ini.ReadInteger(Section, QStringLiteral("ActiveKind"), 1);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // Seventeen significant digits are enough to read a double back unchanged, so repeated
        // saving does not make the grid size drift.
        Ini.WriteString(Section, QStringLiteral("GridSize"), QString::number(GridSize, 'g', 17));
        Ini.WriteBool(Section, QStringLiteral("GridUse"), A_GridUse->isChecked());
        Ini.WriteBool(Section, QStringLiteral("GridShow"), A_GridShow->isChecked());
        Ini.WriteBool(Section, QStringLiteral("ScaleShow"), A_ScaleShow->isChecked());
        Ini.WriteBool(Section, QStringLiteral("LabelShow"), A_LabelShow->isChecked());
        Ini.WriteInteger(Section, QStringLiteral("ActiveKind"), FActiveKind);
    };

    if (Map) {
        // The order matters: the mode manager is in place before the modes are registered, and the
        // GUI with its actions before the tools, because the tools look the actions up by name
        // when they need them.
        Map->SetOMD(std::make_shared<TMapOMD>());
        RegisterModes();
        FGui = std::make_shared<TMyMapGUI>(FDefKind);
        Map->SetGUI(FGui);
        // The editor's tools reach the dialog's actions by name.
        for (QAction* a : TBActions->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
            FGui->Actions().RegisterAction(a);
        RegisterTools();
        Map->SetSnap(std::make_shared<TSnapMgr>());
    } else
        FGui = std::make_shared<TMyMapGUI>(FDefKind);
}

TObjDefDlg::~TObjDefDlg()
{
    // The wheel timer goes first, so that no tick can call OnWheelTimer once the GUI with its
    // window is gone.
    FWheelTimer.reset();
    // The registry lets the editor's GUI go before the dialog's widgets do.
    FGui.reset();
    // Released here by hand instead of with the other members, so the map gets its previous
    // services back while the dialog is still whole.
    FServices.reset();
}

// Needs FGui, which the constructor creates with or without a map. Do not call it after the
// destructor has reset FGui.
TMyMapWindow& TObjDefDlg::Window() const { return FGui->Windows().Window(); }

QString TObjDefDlg::FormSection() const
{
    // 135 is a line and 136 a hatch; the remaining kind that Execute lets through, 134, is a point
    // and takes the default branch. The other switches over FDefKind follow the same pattern.
    switch (FDefKind) {
    case 135:
        return QStringLiteral("Forms\\TObjDefLineDlg");
    case 136:
        return QStringLiteral("Forms\\TObjDefHatchDlg");
    default:
        return QStringLiteral("Forms\\TObjDefPointDlg");
    }
}

void TObjDefDlg::CreateActions()
{
    // The owner of the actions. The constructor and the loop at the end of this method both walk
    // its direct children, so an action created with this owner is registered with the GUI and
    // gets its shortcut without further work.
    TBActions = new QObject(this);
    TBActions->setObjectName(QStringLiteral("TBActions"));
    QObject* o = TBActions;
    const QString bring = QStringLiteral("Bring");
    const QString tools = QStringLiteral("Tools");
    A_BringFront = NewAction(o, "A_BringFront", QStringLiteral("Nahoru"),
                             QStringLiteral("Přesunout objekt úplně nahoru (nejvyšší číslo)"), bring,
                             QKeySequence(Qt::SHIFT | Qt::Key_PageUp));
    A_BringUp = NewAction(o, "A_BringUp", QStringLiteral("O jeden nahoru"),
                          QStringLiteral("Přesunout objekt o jednu pozici nahoru"), bring,
                          QKeySequence(Qt::SHIFT | Qt::Key_Up));
    A_BringDown = NewAction(o, "A_BringDown", QStringLiteral("O jeden dospod"),
                            QStringLiteral("Přesunout objekt o jednu pozici dolu"), bring,
                            QKeySequence(Qt::SHIFT | Qt::Key_Down));
    A_BringBottom = NewAction(o, "A_BringBottom", QStringLiteral("Dospod"),
                              QStringLiteral("Přesunout objekt úplně dospod (nejmenší číslo)"), bring,
                              QKeySequence(Qt::SHIFT | Qt::Key_PageDown));
    A_GridSize = NewAction(o, "A_GridSize", QStringLiteral("Velikost mřížky ..."),
                           QStringLiteral("Nastavení velikosti mřížky"));
    A_GridUse = NewAction(o, "A_GridUse", QStringLiteral("Použít"), QStringLiteral("Přichytit na mřížku"));
    A_GridShow = NewAction(o, "A_GridShow", QStringLiteral("Mřížka"), QStringLiteral("Zobrazit mřížku"));
    A_ScaleShow = NewAction(o, "A_ScaleShow", QStringLiteral("Měřítko"), QStringLiteral("Zobrazit měřítko"));
    A_LabelShow = NewAction(o, "A_LabelShow", QStringLiteral("Popisky"), QStringLiteral("Zobrazit pořadí objektů "));
    // The switches start on; a stored placement overrides them later through OnRestorePlacement.
    for (QAction* a : {A_GridUse, A_GridShow, A_ScaleShow, A_LabelShow}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    A_Parameters = NewAction(o, "A_Parameters", QStringLiteral("Parametry ..."),
                             QStringLiteral("Paramtry definice (pouze pro interní použití)"));
    A_SelectNext = NewAction(o, "A_SelectNext", QStringLiteral("Vyber další objekt"),
                             QStringLiteral("Vebere další objekt v pořadí"), QString(), QKeySequence(Qt::Key_Tab));
    A_SelectPrev = NewAction(o, "A_SelectPrev", QStringLiteral("Vyber předchozí objekt"),
                             QStringLiteral("Vebere předchozí objekt v pořadí"), QString(),
                             QKeySequence(Qt::SHIFT | Qt::Key_Tab));
    A_Dimensions = NewAction(o, "A_Dimensions", QStringLiteral("Rozměry ..."),
                             QStringLiteral("Nastavit rozměry definice"));
    actEditGrfAttr = NewAction(o, "actEditGrfAttr", QStringLiteral("Editace grafických atributů ..."), QString(),
                               tools, QKeySequence(Qt::CTRL | Qt::Key_H));
    A_Dummy = NewAction(o, "A_Dummy", QStringLiteral("Zástupná kresba ..."), QString());
    A_Resize = NewAction(o, "A_Resize", QStringLiteral("Změna velikosti"), QStringLiteral("Změna velikosti celé definice"),
                         tools);
    A_Rotate90 = NewAction(o, "A_Rotate90", QStringLiteral("o 90 °"), QStringLiteral("Natočit celou definici o 90°"),
                           tools);
    A_Rotate180 = NewAction(o, "A_Rotate180", QStringLiteral("o 180°"), QStringLiteral("Natočit celou definici o 180°"),
                            tools);
    A_Rotate270 = NewAction(o, "A_Rotate270", QStringLiteral("o 270°"), QStringLiteral("Nato4it celou definici o 270°"),
                            tools);
    A_FlipHorizontal = NewAction(o, "A_FlipHorizontal", QStringLiteral("horizontálně"),
                                 QStringLiteral("Převrátit celou definici horizontálně"), tools);
    A_FlipVertical = NewAction(o, "A_FlipVertical", QStringLiteral("vertikálně"),
                               QStringLiteral("Převrátit celou definici vertikálně"), tools);
    // Adding the actions to the dialog itself makes their shortcuts work even when no menu or tool
    // bar shows them.
    for (QAction* a : TBActions->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        addAction(a);
}

void TObjDefDlg::RegisterModes()
{
    for (const TEditorMode& m : cModes)
        RunPiece(m.ClassName, {{QStringLiteral("Mode"), m.Number}});
}

void TObjDefDlg::RegisterTools()
{
    for (const char* name : cTools)
        RunPiece(name);
}

// ---- opening --------------------------------------------------------------------------

bool TObjDefDlg::Execute(const QString& DatabaseName, const QString& TableName, const QString& Password,
                         uint8_t Kind, int32_t Number, const QString& Name)
{
    // Later code relies on this range: the casts to point, line and hatch are used without a null
    // check. Kind 137, for example, ends here with a message and false.
    if (Kind < 134 || Kind > 136) {
        MessageError(QStringLiteral("Editor definic nelze použít pro tento druh objektu"));
        return false;
    }
    // The file is opened in a scope of its own, so this handle is dropped before the dialog
    // starts. Write opens the table again when there is something to store.
    IObjDefPtr obj;
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(DatabaseName, TableName, Password, false, error);
        if (!file) {
            MessageErrorFmt(QStringLiteral("%s"),
                            {QString(QStringLiteral("Soubor ") + FormatIdaName(DatabaseName, TableName) +
                                     QStringLiteral(" nelze otevřít - ") + IdaErrorToStr(error))});
            return false;
        }
        obj = std::dynamic_pointer_cast<IObjDef>(file->ObjectRead(TGrfIdt::Make(Kind, 0, 0, Number)));
    }
    // No such record, or one that is not a definition: editing starts from a new object. It gets
    // its layer type, table and number here, so that it can be stored under the number that was
    // asked for.
    if (!obj) {
        obj = std::dynamic_pointer_cast<IObjDef>(CreateMapObjectByKind(Kind));
        if (!obj)
            return false;
        obj->SetLayerType(ltGrf);
        obj->SetTable(MakeIdaFullName(DatabaseName, TableName, Password));
        obj->SetNumber(Number);
    }
    const TGrfIdt idt = TGrfIdt::Make(Kind, 0, 0, Number);
    const ILockMgrPtr locks = Locks();
    // A refused lock ends the call before any dialog is built, with the lock manager's own message
    // as the reason.
    if (locks && !locks->Acquire(DatabaseName, TableName, idt, QStringLiteral("editace"), true)) {
        MessageWarningFmt(QStringLiteral("%s"), {QString(locks->LastMsg())});
        return false;
    }
    // The lock goes back however the dialog ends.
    struct TLockRelease
    {
        // Copies are kept here, so the release does not depend on anything the dialog owns. As a
        // local of the whole function, it runs after the cache has been refreshed.
        ILockMgrPtr Locks;
        QString Database, Table;
        TGrfIdt Idt;
        ~TLockRelease()
        {
            if (Locks)
                Locks->Release(Database, Table, Idt);
        }
    } release{locks, DatabaseName, TableName, idt};

    bool stored = false;
    {
        // The inner scope destroys the dialog before the cache is touched, so the map has its own
        // services back by then.
        std::unique_ptr<TObjDefDlg> dialog(new TObjDefDlg(Kind, DatabaseName, TableName, Password));
        // The name goes in before SetObj takes its copy for comparison. A name passed by the
        // caller therefore does not count as a change when the dialog is closed.
        if (!Name.isEmpty())
            obj->SetDefName(Name);
        dialog->SetObj(obj);
        stored = dialog->DoExecute();
    }
    // Only after a successful save; a cancelled edit leaves the cached definition alone.
    if (stored)
        if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
            cache->UpdateDefinition(DatabaseName, TableName, Kind, 0, Number);
    return stored;
}

void TObjDefDlg::Register()
{
    // The editor's own tools, which it creates by class name.
    RegisterDefListToolWindow();
    RegisterDefPreviewToolWindow();
    RegisterLineHatchDefToolBars();
    // Lets other code open the editor by class name with named parameters. A parameter left out
    // arrives as an empty string or 0, so a call without DefKind gives kind 0, which Execute
    // rejects.
    RegisterClassCreator(QStringLiteral("TObjDefDlg"), [](QVariantMap& Params) {
        return Execute(Params.value(QStringLiteral("DatabaseName")).toString(),
                       Params.value(QStringLiteral("TableName")).toString(),
                       Params.value(QStringLiteral("Password")).toString(),
                       uint8_t(Params.value(QStringLiteral("DefKind")).toInt()),
                       Params.value(QStringLiteral("DefNumber")).toInt(),
                       Params.value(QStringLiteral("DefName")).toString());
    });
}

void TObjDefDlg::SetObj(const IObjDefPtr& Value)
{
    // FObj is edited in place, while FOldObj is an independent copy that only Changed looks at.
    // Call this before the dialog is shown, as FormShow marks and draws the objects of FObj.
    FObj = Value;
    FOldObj = Value ? std::dynamic_pointer_cast<IObjDef>(Value->Duplicate()) : nullptr;
    // Compared with the edited one as members of the definition.
    for (int i = 0; FOldObj && i < FOldObj->GetObjectCount(); ++i)
        if (const IGrfObjectPtr o = FOldObj->GetObjects(i))
            o->SetDefinition(MemberMark());
    const QString lead = FDefKind == 135   ? QStringLiteral("Editace uživatelské čáry ")
                         : FDefKind == 136 ? QStringLiteral("Editace uživatelské šrafy ")
                                           : QStringLiteral("Editace bodového objektu ");
    setWindowTitle(lead + (FObj ? FObj->GetDefName() : QString()));
}

bool TObjDefDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TObjDefDlg::SetSelected(const QList<int>& Value)
{
    FSelect = Value;
    Window().RedrawMap();
    SelectionChanged();
}

// ---- showing and hiding ---------------------------------------------------------------

void TObjDefDlg::showEvent(QShowEvent* Event)
{
    TxForm::showEvent(Event);
    // The flag pairs FormShow with FormHide: a second show event without a hide between them does
    // not load the configuration or reset the view again.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TObjDefDlg::hideEvent(QHideEvent* Event)
{
    if (FShown) {
        FShown = false;
        FormHide();
    }
    TxForm::hideEvent(Event);
}

void TObjDefDlg::FormShow()
{
    // The view is fitted to the panel's real size.
    layout()->activate();
    FMainWin->layout()->activate();
    FDrawCfg = TGrfDrawCfg();
    // Has to be filled before MarkObjects, which copies this table name into every object of the
    // definition.
    FDrawCfg.Table = MakeIdaFullName(FDatabaseName, FTableName, FPassword);
    FDrawCfg.Obj = TGrfFileCfg::DefaultObjectCfg();
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
        FDrawCfg.Palette = std::dynamic_pointer_cast<IObjPalette>(
            cache->CreateDefinition(ltGrf, FDrawCfg.Table, PaletteKind, 0, 0, false));
    // During editing the objects count as ordinary objects. OkBtnClick turns them into members of
    // the definition just before writing.
    MarkObjects(gdObject);
    StartMemory();
    // The extra tool bar of a line or hatch is created before the stored configuration is loaded,
    // so it is already there when the configuration is applied. A point has none.
    if (FDefKind == 135)
        RunPiece("TtbLineDef");
    else if (FDefKind == 136)
        RunPiece("TtbHatchDef");
    FGui->LoadConfiguration(UserCfg());
    FGui->Activate();
    // Comes last, when the panel has its real size and the window is ready to remember the view.
    ZoomToDefinition();
}

void TObjDefDlg::FormHide()
{
    // The configuration is saved after the GUI has been deactivated, the reverse of the order in
    // FormShow.
    FGui->Deactivate();
    FGui->SaveConfiguration(UserCfg());
}

void TObjDefDlg::MarkObjects(TGrfDefinition Mark)
{
    if (!FObj)
        return;
    // Layer type and table are set together with the mark, so objects added during editing also
    // end up pointing to the table of the definition.
    for (int i = 0; i < FObj->GetObjectCount(); ++i)
        if (const IGrfObjectPtr o = FObj->GetObjects(i)) {
            o->SetLayerType(ltGrf);
            o->SetTable(FDrawCfg.Table);
            o->SetDefinition(Mark);
        }
}

// The mark that objects carry as parts of a stored definition of this kind. SetObj, Changed and
// OkBtnClick must all use it, or the comparison and the written record would disagree.
TGrfDefinition TObjDefDlg::MemberMark() const
{
    switch (FDefKind) {
    case 135:
        return gdLineDef;
    case 136:
        return gdHatchDef;
    default:
        return gdPointDef;
    }
}

// ---- drawing and search -----------------------------------------------------------------

bool TObjDefDlg::KeepWholeViewFitted()
{
    // The test holds when the memory has just one view, nothing to go back to, and the caption
    // that ZoomToDefinition gave it. Zooming or panning that adds a view ends the automatic
    // fitting.
    TMyMapWindow& w = Window();
    // Until the view first changes, the whole definition stays fitted.
    if (w.Views().size() != 1 || w.PrevCount() != 0 || w.Views().front().Caption != cWholeView)
        return false;
    // The memory is emptied and the new view stored under the same caption, which restores the
    // one-view state. The next resize therefore passes the test again.
    w.ClearMemory();
    FitView();
    w.Memory(cWholeView, 0, wzClear);
    return true;
}

void TObjDefDlg::PanelResized()
{
    TMyMapWindow& w = Window();
    // FitView sets the window size itself, so a plain resize is needed only when the user's own
    // view is kept.
    if (!KeepWholeViewFitted())
        w.Resize(std::max(PaintPnl->width(), 1), std::max(PaintPnl->height(), 1));
    w.RedrawMap();
}

void TObjDefDlg::ZoomToDefinition()
{
    if (!FitView())
        return;
    // Stored under the caption that KeepWholeViewFitted looks for; another caption would stop the
    // view from following the panel.
    Window().Memory(cWholeView, 0, wzClear);
    Window().RedrawMap();
}

bool TObjDefDlg::FitView()
{
    if (!FObj || !PaintPnl)
        return false;
    // The frame of the definition and whatever of its objects lies outside.
    TMapRectF r;
    // Y comes before X in coordinates and rectangles. For a point, Right and Top reach towards
    // lower values and Left and Bottom towards higher ones. A line runs from the origin along Y,
    // with half its width on each side in X.
    switch (FDefKind) {
    case 135:
        r = {{DefOrigin.Y, DefOrigin.X - LineObj()->GetWidth() / 2},
             {DefOrigin.Y + LineObj()->GetLength(), DefOrigin.X + LineObj()->GetWidth() / 2}};
        break;
    case 136:
        r = {DefOrigin, {DefOrigin.Y + HatchObj()->GetWidth(), DefOrigin.X + HatchObj()->GetHeight()}};
        break;
    default: {
        const IObjPointDefPtr p = PointObj();
        r = {{DefOrigin.Y - p->GetRight(), DefOrigin.X - p->GetTop()},
             {DefOrigin.Y + p->GetLeft(), DefOrigin.X + p->GetBottom()}};
    }
    }
    for (int i = 0; i < FObj->GetObjectCount(); ++i)
        if (const IGrfObjectPtr o = FObj->GetObjects(i)) {
            // The rectangle only grows here. A frame from 0 to 4 with an object from -1 to 3 gives
            // -1 to 4.
            const TMapRectF e = o->Rect(0);
            r.P1 = {std::min(r.P1.Y, e.P1.Y), std::min(r.P1.X, e.P1.X)};
            r.P2 = {std::max(r.P2.Y, e.P2.Y), std::max(r.P2.X, e.P2.X)};
        }
    // An empty frame still gets a view of one metre around the origin.
    if (r.P2.Y - r.P1.Y < 1e-6 && r.P2.X - r.P1.X < 1e-6)
        r = {{DefOrigin.Y - 0.5, DefOrigin.X - 0.5}, {DefOrigin.Y + 0.5, DefOrigin.X + 0.5}};
    // A margin of 5 % on each side: a frame 2 by 1 is shown as 2.2 by 1.1.
    const double my = (r.P2.Y - r.P1.Y) * 0.05, mx = (r.P2.X - r.P1.X) * 0.05;
    r.P1 = {r.P1.Y - my, r.P1.X - mx};
    r.P2 = {r.P2.Y + my, r.P2.X + mx};
    TMyMapWindow& w = Window();
    // At least one pixel each way, as the panel may still have no size.
    w.Resize(std::max(PaintPnl->width(), 1), std::max(PaintPnl->height(), 1));
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    // Without a paint manager a resolution of 96 is assumed.
    w.GetProjection()->SetProjection(paint ? paint->GetMonitorResolution() : 96, r, TMapScaleRange{});
    return true;
}

// ---- status ---------------------------------------------------------------------------

QString TObjDefDlg::StatusText(int Panel) const
{
    return Panel >= 0 && Panel < 3 ? FStatusPanels[Panel]->text() : QString();
}

bool TObjDefDlg::event(QEvent* Event)
{
    // The hints of the editor's own controls go to its own status bar.
    if (Event->type() == QEvent::StatusTip) {
        // Returning true ends the event here, so the hint does not travel on to a parent window.
        DisplayHint(static_cast<QStatusTipEvent*>(Event)->tip());
        return true;
    }
    return TxForm::event(Event);
}

// ---- OK and closing -------------------------------------------------------------------

TMapRectF TObjDefDlg::CheckRect(int Index) const
{
    const IGrfObjectPtr o = FObj->GetObjects(Index);
    if (!o)
        return {};
    // An instant object of a line is checked by its origin alone, as a rectangle of zero size. Its
    // drawing may reach past the frame without a question from NegativeStage or ExtentStage.
    if (FDefKind == 135 && LineObj()->GetObjectInstant(Index)) {
        const TMapCoordF p = o->GetOrigin();
        return RoundRectCoords(TMapRectF{p, p});
    }
    return RoundRectCoords(o->Rect(0));
}

TMapRectF TObjDefDlg::Frame(int Index) const
{
    // For a line the frame depends on the object, because the start, the end and the main part
    // each have their own length. With width 4 and start length 1, an object placed at the start
    // may fill 0 to 1 in Y and -2 to 2 in X from the origin.
    switch (FDefKind) {
    case 135: {
        const IObjLineDefPtr l = LineObj();
        const double w = l->GetWidth() / 2.0;
        const double len = SectionLength(*l, l->GetObjectPlacement(Index));
        return {{DefOrigin.Y, DefOrigin.X - w}, {DefOrigin.Y + len, DefOrigin.X + w}};
    }
    case 136: {
        const IObjHatchDefPtr h = HatchObj();
        return {DefOrigin, {DefOrigin.Y + h->GetWidth(), DefOrigin.X + h->GetHeight()}};
    }
    default: {
        const IObjPointDefPtr p = PointObj();
        return {{DefOrigin.Y - p->GetRight(), DefOrigin.X - p->GetTop()},
                {DefOrigin.Y + p->GetLeft(), DefOrigin.X + p->GetBottom()}};
    }
    }
}

void TObjDefDlg::Decline()
{
    // The stages leave the offending objects in FSelect, so the redraw shows the user which ones
    // were meant. The result goes back to 0 because OkBtnClick has already set it to Accepted.
    Window().RedrawMap();
    setResult(0);
}

bool TObjDefDlg::NegativeStage()
{
    // A point symbol may reach to every side of its origin.
    if (FDefKind == 134)
        return true;
    FSelect.clear();
    // Only a hatch is checked in X as well. The frame of a line lies on both sides of the origin
    // in X, so negative values are normal there.
    const bool hatch = FDefKind == 136;
    double dy = 0, dx = 0;
    for (int i = 0; i < FObj->GetObjectCount(); ++i) {
        const TMapRectF r = CheckRect(i);
        const double sy = DefOrigin.Y - r.P1.Y;
        const double sx = hatch ? DefOrigin.X - r.P1.X : 0;
        // The largest shortfall wins. With one object 2 below the origin and another 0.5 below it,
        // dy becomes 2 and both are selected.
        dy = std::max(dy, sy);
        dx = std::max(dx, sx);
        if (sy > 0 || sx > 0)
            FSelect << i;
    }
    if (FSelect.isEmpty())
        return true;
    if (!ShowOptionalQuestion(QStringLiteral("Objekty se zápornou souřadnicí"),
                              QStringLiteral("Objekty (") + QString::number(FSelect.size()) +
                                  QStringLiteral(") obsahují zápornou souřadnici!<br>Posunout objekty automaticky??"),
                              false)) {
        Decline();
        return false;
    }
    // One shift is applied to all the objects, not just the selected ones, so their positions
    // relative to each other stay the same.
    TTransformation t;
    t.Move(TMapCoordF{dy, dx});
    for (int i = 0; i < FObj->GetObjectCount(); ++i)
        if (const IGrfObjectPtr o = FObj->GetObjects(i))
            o->Transformation(t);
    return true;
}

bool TObjDefDlg::ExtentStage()
{
    FSelect.clear();
    // Both rectangles are rounded the same way before they are compared, so tiny differences in
    // the coordinates do not raise the question.
    for (int i = 0; i < FObj->GetObjectCount(); ++i)
        if (!Inside(CheckRect(i), RoundRectCoords(Frame(i))))
            FSelect << i;
    if (FSelect.isEmpty())
        return true;
    if (!ShowOptionalQuestion(QStringLiteral("Automaticky změnit rozměr definice"),
                              QStringLiteral("Objekty (") + QString::number(FSelect.size()) +
                                  QStringLiteral(") přesahují rozměry definice.<br>Upravit rozměr automaticky?"),
                              false)) {
        Decline();
        return false;
    }
    const TMapCoordF o = DefOrigin;
    // Each object can only enlarge the frame, since every new value is the maximum of the current
    // one and what the object needs. The order of the objects therefore does not matter, and those
    // already inside change nothing.
    for (int i = 0; i < FObj->GetObjectCount(); ++i) {
        const TMapRectF r = CheckRect(i);
        switch (FDefKind) {
        case 134: {
            const IObjPointDefPtr p = PointObj();
            p->SetLeft(float(std::max<double>(p->GetLeft(), r.P2.Y - o.Y)));
            p->SetRight(float(std::max<double>(p->GetRight(), o.Y - r.P1.Y)));
            p->SetTop(float(std::max<double>(p->GetTop(), o.X - r.P1.X)));
            p->SetBottom(float(std::max<double>(p->GetBottom(), r.P2.X - o.X)));
            break;
        }
        case 135: {
            const IObjLineDefPtr l = LineObj();
            // The width is shared evenly by both sides of the axis, so the farther side decides.
            // An object from -3 to 1 in a line of width 4 gives half = 3 and a new width of 6.
            const double half = std::max(std::abs(r.P1.X - o.X), std::abs(r.P2.X - o.X));
            l->SetWidth(float(std::max<double>(l->GetWidth(), 2 * half)));
            const TLineObjPlacement placement = l->GetObjectPlacement(i);
            // Only the section the object is placed in grows; the other two keep their lengths.
            SetSectionLength(*l, placement, float(std::max(SectionLength(*l, placement), r.P2.Y - o.Y)));
            break;
        }
        default: {
            const IObjHatchDefPtr h = HatchObj();
            h->SetWidth(float(std::max<double>(h->GetWidth(), r.P2.Y - o.Y)));
            h->SetHeight(float(std::max<double>(h->GetHeight(), r.P2.X - o.X)));
        }
        }
    }
    return true;
}

void TObjDefDlg::UnfilledStage()
{
    // Without objects there is nothing the frame could be fitted to.
    if (FDefKind != 134 || FObj->GetObjectCount() == 0)
        return;
    const IObjPointDefPtr p = PointObj();
    // The tight bounds are computed on a copy, so the definition keeps its frame if the user
    // refuses.
    const auto tight = std::dynamic_pointer_cast<IObjPointDef>(p->Duplicate());
    tight->CalcBounds();
    constexpr double Tolerance = 0.01;
    // Only a frame that is too large counts, and one side is enough: Left 5 against a tight 3 asks
    // the question, a difference of 0.005 does not. Refusing does not stop the save, unlike in the
    // two stages before.
    const bool loose = p->GetLeft() - tight->GetLeft() > Tolerance || p->GetRight() - tight->GetRight() > Tolerance ||
                       p->GetTop() - tight->GetTop() > Tolerance || p->GetBottom() - tight->GetBottom() > Tolerance;
    if (loose && ShowOptionalQuestion(QStringLiteral("Automaticky změnit rozměr definice"),
                                      QStringLiteral("Objekty nevyplňují rozměry definice. Upravit rozměr automaticky?"),
                                      false))
        p->CalcBounds();
}

bool TObjDefDlg::Write()
{
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(FDatabaseName, FTableName, FPassword, false, error);
    // A table that cannot be opened and a record that cannot be written end in the same message
    // and false.
    if (file && file->ObjectWrite(FObj, true))
        return true;
    MessageError(QStringLiteral("Chyba při zápisu záznamu definice"));
    return false;
}

bool TObjDefDlg::OkBtnClick()
{
    if (!FObj)
        return false;
    setResult(Accepted);
    // The shift must come before the size check. A hatch object from -2 to 3 in a width of 4 first
    // moves to 0 to 5, and only then is the width raised to 5; checked the other way round, the
    // object would stick out again after the shift.
    if (!NegativeStage() || !ExtentStage())
        return false;
    UnfilledStage();
    // Done only after the stages have passed, so a refusal there leaves the objects marked for
    // editing.
    MarkObjects(MemberMark());
    // Nothing is lost when the table refuses the definition: the editing
    // goes on with everything as it was.
    if (!Write()) {
        // The objects get their editing mark back, because the dialog stays open.
        MarkObjects(gdObject);
        Decline();
        return false;
    }
    return true;
}

bool TObjDefDlg::Changed() const
{
    // With nothing to compare, the dialog closes without a question.
    if (!FObj || !FOldObj)
        return false;
    // The copy was taken with the objects marked as members.
    const auto now = std::dynamic_pointer_cast<IObjDef>(FObj->Duplicate());
    for (int i = 0; i < now->GetObjectCount(); ++i)
        if (const IGrfObjectPtr o = now->GetObjects(i))
            o->SetDefinition(MemberMark());
    // The marks were set on a duplicate, so asking does not disturb the objects being edited.
    return !now->SameObject(*FOldObj);
}

void TObjDefDlg::done(int Result)
{
    // Closes at once after an accepted result, after the user has already chosen to drop the
    // changes, or when nothing differs from the copy.
    if (Result == Accepted || FClosing || !Changed()) {
        TxForm::done(Result);
        return;
    }
    bool yes = false;
    // False means the user cancelled the question, and the dialog stays open. Otherwise the answer
    // is in yes.
    if (!MessageQuestionCancel(QStringLiteral("Chcete uložit změny v definici ") + FObj->GetObjectName() +
                                   QStringLiteral("?"),
                               yes))
        return;
    if (yes) {
        // Saving from here runs the same stages as the OK button. If one of them is refused or the
        // write fails, the dialog stays open and the changes are kept.
        if (OkBtnClick())
            TxForm::done(Accepted);
        return;
    }
    // Set before the base call, so a further done during closing does not ask again.
    FClosing = true;
    TxForm::done(Result);
}
