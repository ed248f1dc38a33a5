/*
 * Fills the line and hatch tool bars of the definition editor and carries their commands to the
 * edited definition. Object values stay in the definition: the bars read them through
 * ActiveObjDefDlg, write them at the index of the one selected object and then record the step
 * with Memory. The line bar has a state of its own, the chosen line part, which it hands to the
 * editor and which the object list filters by. The static Update functions find the registered bar
 * and refresh its fields, while UpdateControls enables the items and, for the line bar, sets the
 * part buttons' checks and shortcuts.
 */
#include "kernel/definitions/editor/TbLineDef.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/definitions/editor/TwDefList.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/objects/GrfObject.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QWidgetAction>

namespace {

const QString cCategory = QStringLiteral("Definice");

// Whether the editor's selection mode is the active one.
bool SelectModeActive()
{
    // A missing map or mode manager counts as the mode not running, which disables the items that
    // depend on it.
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd && omd->ActiveMode() == omGrfSelect;
}

template <class T>
T* RegisteredBar()
{
    // Null without a map, a GUI or such a bar; the static Update functions then do nothing.
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? qobject_cast<T*>(gui->FindToolBar(T::staticMetaObject)) : nullptr;
}

QAction* BarAction(TMapToolBar& Bar, const char* Name, const QString& Caption, const QString& Hint, int Group,
                   int Image)
{
    // The part buttons get different groups (0, 2 and 3), so which one of them looks checked is
    // decided in UpdateControls, which sets all three from FLinePlacement.
    QAction* a = TMapToolBar::NewItem(Bar.TBActions, Name, Caption, Hint, Image);
    a->setProperty("Category", cCategory);
    a->setProperty("GroupIndex", Group);
    a->setCheckable(true);
    Bar.ToolBar()->addAction(a);
    return a;
}

// The edited definition as T with its one selected object at Index; null
// unless the editor edits such a definition and one object is selected.
template <class T>
std::shared_ptr<T> OneSelected(int& Index)
{
    const TObjDefDlg* dlg = ActiveObjDefDlg;
    // Index is set even when the definition is of another type, so callers test the returned
    // pointer, not Index.
    Index = dlg ? dlg->OneSelectIndex() : -1;
    const auto def = dlg ? std::dynamic_pointer_cast<T>(dlg->Obj()) : nullptr;
    return Index >= 0 ? def : nullptr;
}

// A whole number of the text; false when it is none.
bool WholeNumber(const QString& Text, qlonglong& Value)
{
    bool ok = false;
    // Spaces around the number are allowed: " 12 " gives 12, while "1.5" and an empty text give
    // false. The 64-bit value keeps 70000 as it is, so the caller's range check can refuse it
    // before it is narrowed to 16 bits.
    Value = Text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// ---- TtbLineDef ------------------------------------------------------------------------

TtbLineDef::TtbLineDef(QWidget* Owner) : TMapToolBar(Owner)
{
    A_LDEnd = BarAction(*this, "A_LDEnd", QStringLiteral("A_LDEnd"), QStringLiteral("Definování zakončení"), 0, 213);
    A_LDNormal = BarAction(*this, "A_LDNormal", QStringLiteral("Definování běžného úseku"),
                           QStringLiteral("Definování běžného úseku"), 2, 214);
    A_LDStart = BarAction(*this, "A_LDStart", QStringLiteral("Definování zahájení"),
                          QStringLiteral("Definování zahájení"), 3, 215);
    ToolBar()->addSeparator();
    A_LDInstant = BarAction(*this, "A_LDInstant", QStringLiteral("Kreslit celý objekt nezalomený"),
                            QStringLiteral("Kreslit celý objekt nezalomený"), 4, 216);
    A_LDInstant->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    // The object tool bar's align command has Ctrl+J too; in the line
    // editor the key belongs to this action while it can run.
    A_LDInstant->setProperty(KeyPriorityProperty, true);
    // The commands hang on triggered, which setChecked does not emit, so UpdateControls and
    // UpdateFields can set the checks without running a command.
    connect(A_LDEnd, &QAction::triggered, this, [this] { SetLinePlacement(lopEnd); });
    connect(A_LDNormal, &QAction::triggered, this, [this] { SetLinePlacement(lopNormal); });
    connect(A_LDStart, &QAction::triggered, this, [this] { SetLinePlacement(lopStart); });
    connect(A_LDInstant, &QAction::triggered, this, [this] { A_LDInstantExecute(); });

    // Builds a labelled edit box, returns the edit and hands its tool bar action back through
    // Item. FollowDock needs that action, because a widget placed in a QToolBar is shown and
    // hidden through its action, not directly.
    auto field = [this](const char* Name, const QString& Caption, const QString& Hint, const QString& Text,
                        QWidgetAction*& Item) {
        auto* box = new QWidget(ToolBar());
        auto* label = new QLabel(Caption, box);
        label->setContentsMargins(4, 0, 2, 0);
        auto* edit = new QLineEdit(Text, box);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->setToolTip(Hint);
        edit->setStatusTip(Hint);
        edit->setAccessibleName(Caption);
        // The edit box stays when the bar docks vertically.
        edit->setFixedWidth(50);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(label);
        row->addWidget(edit);
        Item = new QWidgetAction(ToolBar());
        // The action takes ownership of the box, and with it of the label and the edit.
        Item->setDefaultWidget(box);
        ToolBar()->addAction(Item);
        return edit;
    };
    EdPeriode = field("EdPeriode", QStringLiteral("Perioda"), QStringLiteral("Perioda s jakou je objekt v čáře opakován"),
                      QStringLiteral("1"), FPeriodeItem);
    EDShift = field("EDShift", QStringLiteral("Posun"), QStringLiteral("Posunutí periody objektu v čáře"),
                    QStringLiteral("0"), FShiftItem);
    // A refused text goes back to the object's value.
    connect(EdPeriode, &QLineEdit::editingFinished, this, [this] {
        if (!EdPeriodeAcceptText(EdPeriode->text()))
            UpdateFields();
    });
    connect(EDShift, &QLineEdit::editingFinished, this, [this] {
        if (!EDShiftAcceptText(EDShift->text()))
            UpdateFields();
    });
    // Two signals are needed: floating or docking the bar need not turn its orientation, and a
    // turn need not change whether it floats.
    connect(ToolBar(), &QToolBar::orientationChanged, this, [this] { FollowDock(); });
    connect(ToolBar(), &QToolBar::topLevelChanged, this, [this] { FollowDock(); });
}

TtbLineDef::~TtbLineDef() = default;

void TtbLineDef::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Parametry objektu čáry"));
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    SetCurrentDock(1);
    FDockPos = 1;
    FDockRow = 2;
    DefaultVisible = true;
    DependentModes = {};
    FLinePlacement = lopNormal;
    // Comes after SetCurrentDock, since it reads the current dock to decide whether the fields
    // show.
    FollowDock();
}

void TtbLineDef::FollowDock()
{
    const int dock = CurrentDock();
    // Docks 2 and 3 are the side ones; with another value, such as the starting dock 1, the fields
    // show.
    const bool visible = dock != 2 && dock != 3;
    FPeriodeItem->setVisible(visible);
    FShiftItem->setVisible(visible);
}

QString TtbLineDef::PlacementSection() const
{
    // Loading and saving both build the section here, so they meet at the same place. It contains
    // the name of the line definition kind, which keeps the value apart from those of other editor
    // kinds.
    return QStringLiteral("ToolBars\\") + GuiKindName(ObjDefGuiKind(IObjLineDef::DefinitionKind)) + u'\\' +
           objectName();
}

void TtbLineDef::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    // The line part does not come from Cfg and Section, which serve the base class, but from the
    // desktop storage. Without that storage the part stays as it is.
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const IMapCfgStoragePtr desktop = cfg ? cfg->GetDyn() : nullptr;
    if (!desktop)
        return;
    const int stored = desktop->ReadByte(PlacementSection(), QStringLiteral("LinePlacement"), uint8_t(lopNormal));
    // The stored byte is checked before the cast, so a value outside lopEnd..lopStart becomes
    // lopNormal. Going through SetLinePlacement tells the editor and the list as well.
    SetLinePlacement(stored >= lopEnd && stored <= lopStart ? TLineObjPlacement(stored) : lopNormal);
}

void TtbLineDef::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    if (const IMapCfgStoragePtr desktop = cfg ? cfg->GetDyn() : nullptr)
        desktop->WriteByte(PlacementSection(), QStringLiteral("LinePlacement"), uint8_t(FLinePlacement));
}

void TtbLineDef::SetLinePlacement(TLineObjPlacement Value)
{
    FLinePlacement = Value;
    if (ActiveObjDefDlg) {
        // The editor must have the new part before the list is updated below, because the list
        // asks the editor, not this bar, which objects to show.
        ActiveObjDefDlg->SetLinePlacement(Value);
        ActiveObjDefDlg->Window().RedrawMap();
    }
    TTwDefList::Update();
}

void TtbLineDef::UpdateControls()
{
    // The base's idle update does not run for this bar: its items follow
    // the editor alone.
    const TObjDefDlg* dlg = ActiveObjDefDlg;
    const IObjLineDefPtr line = dlg ? dlg->LineObj() : nullptr;
    const float endLength = line ? line->GetEndLength() : 0;
    const float startLength = line ? line->GetStartLength() : 0;
    // An end or start of zero length cannot stay chosen: if the end length becomes 0 while the end
    // is shown, the next pass returns to the normal section. The same happens when no line
    // definition is edited, as both lengths are then 0. The call cannot repeat itself, since
    // lopNormal meets neither condition.
    if ((FLinePlacement == lopEnd && endLength == 0) || (FLinePlacement == lopStart && startLength == 0))
        SetLinePlacement(lopNormal);
    const bool select = SelectModeActive();
    A_LDEnd->setEnabled(select && endLength > 0);
    // The checks are set again on each pass because a click turns a checkable action by itself;
    // clicking the part already chosen would otherwise leave its button unchecked.
    A_LDEnd->setChecked(FLinePlacement == lopEnd);
    A_LDNormal->setEnabled(select);
    A_LDNormal->setChecked(FLinePlacement == lopNormal);
    A_LDStart->setEnabled(select && startLength > 0);
    A_LDStart->setChecked(FLinePlacement == lopStart);
    // Ctrl+Space steps to the next part: end, normal, start, end.
    QAction* next = FLinePlacement == lopEnd ? A_LDNormal : FLinePlacement == lopNormal ? A_LDStart : A_LDEnd;
    // The key is taken from the other two actions, since Qt treats a shortcut shared by enabled
    // actions as ambiguous and triggers none of them.
    for (QAction* a : {A_LDEnd, A_LDNormal, A_LDStart})
        a->setShortcut(a == next ? QKeySequence(Qt::CTRL | Qt::Key_Space) : QKeySequence());
    const bool one = select && dlg && dlg->OneSelectIndex() >= 0;
    A_LDInstant->setEnabled(one);
    // Period and shift can be edited only while the normal section is chosen; the instant flag is
    // open for all three parts.
    EdPeriode->setEnabled(one && FLinePlacement == lopNormal);
    EDShift->setEnabled(one && FLinePlacement == lopNormal);
}

void TtbLineDef::Update()
{
    if (TtbLineDef* bar = RegisteredBar<TtbLineDef>())
        bar->UpdateFields();
}

void TtbLineDef::UpdateFields()
{
    // Without exactly one selected object the items keep what they last showed. Setting the texts
    // here does not emit editingFinished, so a refresh is not taken for an entry.
    int i = -1;
    const IObjLineDefPtr line = OneSelected<IObjLineDef>(i);
    if (!line)
        return;
    A_LDInstant->setChecked(line->GetObjectInstant(i));
    EdPeriode->setText(QString::number(line->GetObjectPeriode(i)));
    // The table holds the shift as an unsigned 16-bit value; the cast restores the sign, so 65533
    // shows as -3.
    EDShift->setText(QString::number(int16_t(line->GetObjectShift(i))));
}

void TtbLineDef::A_LDInstantExecute()
{
    int i = -1;
    const IObjLineDefPtr line = OneSelected<IObjLineDef>(i);
    if (!line)
        return;
    // The action is checkable: a trigger has turned it already; a call
    // from elsewhere turns it here.
    const bool instant = !line->GetObjectInstant(i);
    A_LDInstant->setChecked(instant);
    line->SetObjectInstant(i, instant);
    // The text follows the new state, so the undo step names what was done, not what was there
    // before.
    ActiveObjDefDlg->Memory(instant ? QStringLiteral("kreslit objekt nezalomený") : QStringLiteral("povolit zalomení v objektu"));
}

bool TtbLineDef::EdPeriodeAcceptText(const QString& NewText)
{
    int i = -1;
    const IObjLineDefPtr line = OneSelected<IObjLineDef>(i);
    qlonglong p = 0;
    // All checks come before the first write, so a refusal leaves both the object and the undo
    // memory alone. " 5 " is stored as 5; "0", "32768" and "abc" are refused. After the check the
    // cast to 16 bits loses nothing.
    if (!line || !WholeNumber(NewText, p) || p <= 0 || p > MaxPeriode)
        return false;
    line->SetObjectPeriode(i, uint16_t(p));
    ActiveObjDefDlg->Memory(QStringLiteral("nastavit periodu"));
    return true;
}

bool TtbLineDef::EDShiftAcceptText(const QString& NewText)
{
    int i = -1;
    const IObjLineDefPtr line = OneSelected<IObjLineDef>(i);
    qlonglong s = 0;
    // Unlike the period, zero and negative numbers are allowed here: -3 passes and is stored as
    // 65533, while 32768 is refused.
    if (!line || !WholeNumber(NewText, s) || s < MinShift || s > MaxShift)
        return false;
    // Kept in the table's 16 bits, read back with its sign.
    line->SetObjectShift(i, uint16_t(int16_t(s)));
    ActiveObjDefDlg->Memory(QStringLiteral("nastavit posun periody"));
    return true;
}

// ---- TtbHatchDef -----------------------------------------------------------------------

TtbHatchDef::TtbHatchDef(QWidget* Owner) : TMapToolBar(Owner)
{
    A_HDYInfinity = BarAction(*this, "A_HDYInfinity", QStringLiteral("Objekt je protažen do nekonečna podle osy Y"),
                              QStringLiteral("Objekt je protažen do nekonečna podle osy Y"), 0, 264);
    A_HDXInfinity = BarAction(*this, "A_HDXInfinity", QStringLiteral("Objekt je protažen do nekonečna podle osy X"),
                              QStringLiteral("Objekt je protažen do nekonečna podle osy X"), 2, 265);
    connect(A_HDYInfinity, &QAction::triggered, this, [this] { A_HDYInfinityExecute(); });
    connect(A_HDXInfinity, &QAction::triggered, this, [this] { A_HDXInfinityExecute(); });
}

TtbHatchDef::~TtbHatchDef() = default;

void TtbHatchDef::SetProperties()
{
    // The place is the same as the line bar's: dock 1, row 2, position 1.
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Parametry objektu čáry"));
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    SetCurrentDock(1);
    FDockPos = 1;
    FDockRow = 2;
    DefaultVisible = true;
    DependentModes = {};
}

void TtbHatchDef::UpdateControls()
{
    int i = -1;
    const IObjHatchDefPtr hatch = OneSelected<IObjHatchDef>(i);
    const IGrfObjectPtr obj = hatch ? hatch->GetObjects(i) : nullptr;
    // Kind 0 stands for no object here and keeps both buttons disabled. Kind 2 is a line and kind
    // 3 is the other one that can be stretched.
    const int kind = obj ? obj->GetIdt().Kind : 0;
    const bool enabled = SelectModeActive() && (kind == 2 || kind == 3);
    A_HDYInfinity->setEnabled(enabled);
    A_HDXInfinity->setEnabled(enabled);
}

void TtbHatchDef::Update()
{
    if (TtbHatchDef* bar = RegisteredBar<TtbHatchDef>())
        bar->UpdateFields();
}

void TtbHatchDef::UpdateFields()
{
    int i = -1;
    const IObjHatchDefPtr hatch = OneSelected<IObjHatchDef>(i);
    if (!hatch)
        return;
    // Setting the checks does not emit triggered, so Toggle is not run again from here.
    A_HDYInfinity->setChecked(hatch->GetObjectYInfinity(i));
    A_HDXInfinity->setChecked(hatch->GetObjectXInfinity(i));
}

void TtbHatchDef::Toggle(bool AlongY)
{
    int i = -1;
    const IObjHatchDefPtr hatch = OneSelected<IObjHatchDef>(i);
    const IGrfObjectPtr obj = hatch ? hatch->GetObjects(i) : nullptr;
    if (!obj)
        return;
    // The new state is derived from the definition, not from the button, so a click and a direct
    // call of the Execute methods have the same effect.
    const bool now = AlongY ? !hatch->GetObjectYInfinity(i) : !hatch->GetObjectXInfinity(i);
    if (AlongY)
        hatch->SetObjectYInfinity(i, now);
    else
        hatch->SetObjectXInfinity(i, now);
    // A line is stretched along one axis at most.
    if (now && obj->GetIdt().Kind == 2) {
        // For a line stretched along X, toggling Y sets Y and clears X. Both writes come before
        // the single Memory call below, so they make one undo step. Switching an axis off leaves
        // the other one alone.
        if (AlongY)
            hatch->SetObjectXInfinity(i, false);
        else
            hatch->SetObjectYInfinity(i, false);
    }
    const QString text = AlongY ? QStringLiteral("protáhnutí objekt v Y do nekonečna")
                                : QStringLiteral("protáhnutí objekt v X do nekonečna");
    ActiveObjDefDlg->Memory(now ? text : QStringLiteral("zrušit ") + text);
    // The click has turned only its own button; this refresh also unchecks the other one when its
    // axis was cleared above.
    UpdateFields();
}

void RegisterLineHatchDefToolBars()
{
    // The creator asks for the GUI when it is called, not at registration, and gives false while
    // there is none.
    RegisterClassCreator(QStringLiteral("TtbLineDef"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        return gui && gui->RegisterToolBar<TtbLineDef>();
    });
    RegisterClassCreator(QStringLiteral("TtbHatchDef"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        return gui && gui->RegisterToolBar<TtbHatchDef>();
    });
}
