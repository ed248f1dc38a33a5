/*
 * Builds and drives a toolbar that edits the graphic attributes of the object held by the running
 * edit or label mode. BuildItems picks the attribute kinds for a mode and object kind,
 * CreateTBItem turns each into tagged toolbar actions, and a table of rules per attribute type
 * supplies creation, loading, applying and hints. UpdateControls pulls data from the object into
 * the items; a user's change travels back through ApplyItem, which also records the undo step and
 * refreshes the interface. Both directions share the FUpdating counter: while it is above zero,
 * ApplyItem ignores signals, so loading must run between BeginUpdate and EndUpdate. New items
 * start hidden and appear when the outermost EndUpdate recomputes visibility.
 */
#include "kernel/attributes/toolbar/TbGrfAttributes.h"

#include "kernel/attributes/frame/GrfAttrEditControls.h"
#include "kernel/attributes/frame/GrfAttrEditLink.h"
#include "kernel/attributes/toolbar/GrfAttrItems.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"

#include <QDoubleSpinBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QWidgetAction>

// Fills the table by attribute type. A type it leaves out keeps an empty rule, which CreateTBItem
// detects through Defined() and logs.
void InstallGrfAttrTypeRules(std::array<TGrfAttrTypeRule, 64>& Rules);

namespace {

const QString TagProperty = QStringLiteral("GrfAttrTag");
const QString GroupCaptionsKey = QStringLiteral("VisibleGroupCaptions");
const QString CaptionsKey = QStringLiteral("VisibleCaptions");
const QString AdvancedKey = QStringLiteral("AdvancedProperties");

std::array<TGrfAttrTypeRule, 64>& Rules()
{
    // Built on first use and kept for the whole program, so every bar shares one table and a rule
    // replaced through SetTypeRule affects them all.
    static std::array<TGrfAttrTypeRule, 64> rules = [] {
        std::array<TGrfAttrTypeRule, 64> r;
        InstallGrfAttrTypeRules(r);
        return r;
    }();
    return rules;
}

// Both ends are included, and From greater than To gives an empty set. The result depends on the
// order of the enum: a kind inserted between two existing ones silently joins every range that
// spans it.
TGrfAttrKinds KindRange(int From, int To)
{
    TGrfAttrKinds k;
    for (int i = From; i <= To; ++i)
        k.Include(TGrfAttrKind(i));
    return k;
}

// Unites the ranges, so overlaps do no harm. A single kind is written as a pair with equal ends,
// such as {akStyle, akStyle}.
TGrfAttrKinds KindsOf(std::initializer_list<std::pair<int, int>> Ranges)
{
    TGrfAttrKinds k;
    for (const auto& [from, to] : Ranges)
        k += KindRange(from, to);
    return k;
}

// The label mode's attributes: everything of the label's display but the
// symbol's rotation.
TGrfAttrKinds LabelKinds() { return KindsOf({{akLabelText, akLabelVertJustification}, {akLabelMoveY, akLabelOpacity}}); }

// Null both without a map and when the map has no mode manager, so callers test just this one
// result.
IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// The running mode of a kind, when one runs.
IOperatingModePtr Running(TOperatingModeType Kind)
{
    // Asks whether the mode runs, not whether it is the active one; ActiveEditKind makes the
    // stricter test.
    const IMapOMDPtr omd = Omd();
    return omd && omd->GetIsRunning(Kind) ? omd->GetRunningMode(Kind) : nullptr;
}

} // namespace

TGrfAttrItemTag GrfAttrItemTag(const QAction* Item)
{
    // A null item gives a default tag. An action without the property reads as 0 and is unpacked
    // from that, so separators can be passed here too.
    return Item ? TGrfAttrItemTag::Unpack(Item->property("GrfAttrTag").toUInt()) : TGrfAttrItemTag();
}

const QString TTbGrfAttributes::Caption = QStringLiteral("Grafické atributy");

// ---------------------------------------------------------------- items

TGrfAttrSpinItem::TGrfAttrSpinItem(QObject* Parent) : QWidgetAction(Parent)
{
    // setDefaultWidget hands the spin box to the action, which deletes it together with itself.
    FSpin = new QDoubleSpinBox();
    // Without keyboard tracking the value is reported when typing ends, not at each key. Typing
    // 125 thus applies one change and records one undo step instead of three, for 1, 12 and 125.
    FSpin->setKeyboardTracking(false);
    FSpin->setAccelerated(true);
    setDefaultWidget(FSpin);
}

double TGrfAttrSpinItem::Value() const { return FSpin->value(); }

void TGrfAttrSpinItem::SetValue(double Value) { FSpin->setValue(Value); }

void TGrfAttrSpinItem::SetRange(int Decimals, double Increment, double MinValue, double MaxValue, bool Angle)
{
    // A new range is no value of the user's: the value it clamps or rounds
    // is not written back.
    const QSignalBlocker quiet(FSpin);
    FSpin->setDecimals(Decimals);
    FSpin->setSingleStep(Increment);
    FSpin->setRange(MinValue, MaxValue);
    SetMaxLength(Angle ? GrfNumberMaxLength(Decimals, MinValue, MinValue)
                       : GrfNumberMaxLength(Decimals, MinValue, MaxValue));
}

// The spin box's own accessor for its edit is protected, so the edit is looked up as a child
// widget.
int TGrfAttrSpinItem::MaxLength() const { return FSpin->findChild<QLineEdit*>()->maxLength(); }

void TGrfAttrSpinItem::SetMaxLength(int Value)
{
    // Zero or a negative length means no new limit: the edit keeps the one it has.
    if (Value > 0)
        FSpin->findChild<QLineEdit*>()->setMaxLength(Value);
}

namespace {

// A list of the bar: the entries as the attribute frame draws them, and for
// the style and definition lists the closed list's own text in red.
class TGrfAttrBarCombo : public TGrfAttrComboBox
{
public:
    using TGrfAttrComboBox::TGrfAttrComboBox;
    // Switches on the red text. The enabled state is a separate matter: a disabled list stays in
    // the palette's disabled colour even when this is set.
    bool ClosedRed = false;
    // Text drawn in a closed, non-editable list while no entry is selected (index -1), for a value
    // that is not among the entries.
    QString ShownText;
    // The edit that already carries the event filter. The pointer clears itself when Qt destroys
    // the edit, for example when the list stops being editable, so a later edit gets a filter of
    // its own.
    QPointer<QLineEdit> FWatched;
    QColor TextColor() const
    {
        return isEnabled() ? QColor(Qt::red) : palette().color(QPalette::Disabled, QPalette::Text);
    }
    // The edit of an editable list takes the red again whenever the
    // program's state colours have repainted it.
    void Recolour()
    {
        QLineEdit* edit = lineEdit();
        if (!edit || !ClosedRed)
            return;
        // Installs the filter once per edit, however often the colour is checked.
        if (!FWatched) {
            edit->installEventFilter(this);
            FWatched = edit;
        }
        QPalette p = edit->palette();
        // This test ends the cycle: setPalette schedules a repaint, the repaint comes back here
        // through the event filter, and without the early return the edit would repaint itself
        // endlessly.
        if (p.color(QPalette::Active, QPalette::Text) == QColor(Qt::red) &&
            p.color(QPalette::Inactive, QPalette::Text) == QColor(Qt::red))
            return;
        // The disabled group is left alone, so a disabled edit keeps its usual grey.
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, QPalette::Text, QColor(Qt::red));
        edit->setPalette(p);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override
    {
        // Checks the colour before the edit paints and then passes the event on, so the edit still
        // draws itself.
        if (Watched == FWatched && e->type() == QEvent::Paint)
            Recolour();
        return TGrfAttrComboBox::eventFilter(Watched, e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        // An editable list shows its text in the line edit, which Recolour handles; painting here
        // is needed only for a list without one.
        if (!ClosedRed || lineEdit()) {
            TGrfAttrComboBox::paintEvent(e);
            return;
        }
        // The frame and button as every list has them; the text our own.
        TcrComboBox::paintEvent(e);
        // QRect includes both corner points, hence the extra -1. With a width of 100, a height of
        // 22 and a button of 16 the area runs from (2, 3) to (80, 18), leaving three pixels free
        // before the button and three at the bottom.
        const QRect area(QPoint(2, 3), QPoint(width() - ButtonWidth() - 3 - 1, height() - 3 - 1));
        // Opened only after the base painting has returned, because a widget can have just one
        // active painter at a time.
        QPainter painter(this);
        // Covers whatever text the base class drew, so that the red text does not lie on top of
        // it.
        painter.fillRect(area, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
        painter.setPen(TextColor());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         currentIndex() >= 0 ? itemText(currentIndex()) : ShownText);
    }
};

} // namespace

TGrfAttrComboItem::TGrfAttrComboItem(QObject* Parent) : QWidgetAction(Parent)
{
    // The static_casts in the methods below rely on FCombo being this exact class; creating
    // another combo here would make them undefined behaviour.
    FCombo = new TGrfAttrBarCombo(nullptr);
    setDefaultWidget(FCombo);
}

void TGrfAttrComboItem::SetClosedRed(bool Value)
{
    auto* combo = static_cast<TGrfAttrBarCombo*>(FCombo);
    combo->ClosedRed = Value;
    // Recolour handles the line edit of an editable list and update repaints a plain one, so both
    // kinds of list react at once.
    combo->Recolour();
    combo->update();
}

bool TGrfAttrComboItem::ClosedRed() const { return static_cast<TGrfAttrBarCombo*>(FCombo)->ClosedRed; }

QString TGrfAttrComboItem::ShownText() const { return static_cast<TGrfAttrBarCombo*>(FCombo)->ShownText; }

void TGrfAttrComboItem::SetShownText(const QString& Value)
{
    static_cast<TGrfAttrBarCombo*>(FCombo)->ShownText = Value;
    FCombo->update();
}

// Reports the colour the closed list shows. For an editable list the red is put in place first, so
// the answer does not depend on whether a paint has already happened.
QColor TGrfAttrComboItem::ClosedTextColor() const
{
    auto* combo = static_cast<TGrfAttrBarCombo*>(FCombo);
    if (!combo->ClosedRed)
        return combo->palette().color(QPalette::Text);
    if (!combo->lineEdit())
        return combo->TextColor();
    combo->Recolour();
    return combo->lineEdit()->palette().color(combo->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                              QPalette::Text);
}

// ---------------------------------------------------------------- the bar

TTbGrfAttributes::TTbGrfAttributes(QWidget* Owner) : TMapToolBar(Owner)
{
    QMenu* popup = PopupMenu();
    // The new entries go in front of the angle format submenu. When the base class made none this
    // is null, and Qt then appends them at the end of the popup.
    QAction* before = mniAngleFormat ? mniAngleFormat->menuAction() : nullptr;
    mniDisplaySettings = new QMenu(QStringLiteral("Zobrazovat"), popup);
    mniDisplaySettings->setObjectName(QStringLiteral("mniDisplaySettings"));
    popup->insertMenu(before, mniDisplaySettings);
    const auto check = [this](QMenu* Menu, const char* Name, const QString& Text, bool Checked) {
        QAction* a = new QAction(Text, Menu);
        a->setObjectName(QString::fromLatin1(Name));
        a->setCheckable(true);
        a->setChecked(Checked);
        return a;
    };
    mniVisibleGroupCaptions = check(mniDisplaySettings, "mniVisibleGroupCaptions", QStringLiteral("Popis skupin"), true);
    mniVisibleCaptions = check(mniDisplaySettings, "mniVisibleCaptions", QStringLiteral("Popis atributů"), false);
    mniDisplaySettings->addAction(mniVisibleGroupCaptions);
    mniDisplaySettings->addAction(mniVisibleCaptions);
    mniAdvancedProperties = check(popup, "mniAdvancedProperties", QStringLiteral("Rozšířené vlastnosti"), true);
    popup->insertAction(before, mniAdvancedProperties);
    popup->insertSeparator(before)->setObjectName(QStringLiteral("TBXSeparatorItem1"));
    // These use triggered, not toggled, so setChecked calls, such as those in LoadConfiguration,
    // do not run the click handlers. A state set by the program takes effect at the next
    // visibility pass.
    connect(mniVisibleGroupCaptions, &QAction::triggered, this, [this] { mniVisibleGroupCaptionsClick(); });
    connect(mniVisibleCaptions, &QAction::triggered, this, [this] { mniVisibleCaptionsClick(); });
    connect(mniAdvancedProperties, &QAction::triggered, this, [this] { mniAdvancedPropertiesClick(); });
}

void TTbGrfAttributes::DoOnCreate()
{
    TMapToolBar::DoOnCreate();
    FUpdating = 0;
    FNoSaveMemory = 0;
    FParamsList.clear();
}

void TTbGrfAttributes::DoOnDestroy()
{
    FParamsList.clear();
    TMapToolBar::DoOnDestroy();
}

void TTbGrfAttributes::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(Caption);
    SetDockPlaces(int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    SetCurrentDock(int(dkpBottom));
    FDockPos = 0;
    FDockRow = 1;
    ImageIndex = Image;
    DefaultVisible = false;
    TOperatingModeTypes modes;
    // Takes the edit modes as one unbroken run of the enum. GetEditMode, RecordChange,
    // AngleFormatChanged and ActiveEditKind rely on the same run, so a new edit mode has to lie
    // between these two ends.
    for (int m = omEditPoint; m <= omEditGroup; ++m)
        modes.Include(TOperatingModeType(m));
    modes.Include(omGrfLabel);
    modes.Include(omSelectArea);
    DependentModes = modes;
    SetShrinkable(true);
    if (mniAngleFormat)
        mniAngleFormat->menuAction()->setVisible(true);
}

void TTbGrfAttributes::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // The current state serves as the default, so a missing key changes nothing. On a new bar that
    // means group captions on, attribute captions off and advanced properties on.
    mniVisibleGroupCaptions->setChecked(Cfg->ReadBoolean(Section, GroupCaptionsKey, mniVisibleGroupCaptions->isChecked()));
    mniVisibleCaptions->setChecked(Cfg->ReadBoolean(Section, CaptionsKey, mniVisibleCaptions->isChecked()));
    mniAdvancedProperties->setChecked(Cfg->ReadBoolean(Section, AdvancedKey, mniAdvancedProperties->isChecked()));
}

void TTbGrfAttributes::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteBoolean(Section, GroupCaptionsKey, mniVisibleGroupCaptions->isChecked());
    Cfg->WriteBoolean(Section, CaptionsKey, mniVisibleCaptions->isChecked());
    Cfg->WriteBoolean(Section, AdvancedKey, mniAdvancedProperties->isChecked());
}

// The hints of values and units are renewed in any mode, but values are read again only while an
// edit mode or the area selection is active. The update bracket keeps the reloaded numbers from
// being applied to the object as if the user had typed them.
void TTbGrfAttributes::AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New)
{
    (void)Old;
    (void)New;
    BeginUpdate();
    for (QAction* item : Items()) {
        const uint8_t role = GrfAttrItemTag(item).Role;
        if (role == irValue || role == irUnit)
            UpdateItemHint(item);
    }
    const IMapOMDPtr omd = Omd();
    const TOperatingModeType active = omd ? omd->ActiveMode() : omNone;
    if ((active >= omEditPoint && active <= omEditGroup) || active == omSelectArea)
        for (QAction* item : Items())
            if (GrfAttrItemTag(item).Role == irValue)
                LoadItem(item);
    EndUpdate();
}

void TTbGrfAttributes::Activate()
{
    TMapToolBar::Activate();
    BeginUpdate();
    // Kind 1 is the fallback when there is no layer, no work file or an active kind outside 1 to
    // 9, so the bar always starts with some items.
    uint8_t kind = 1;
    if (const ILayerGRFPtr grf = GrfLayer())
        if (const std::shared_ptr<IGrfFileCfg> cfg = grf->WorkFileCfg())
            kind = cfg->GetActiveKind();
    if (kind < 1 || kind > 9)
        kind = 1;
    // Built with omNone as its mode. UpdateControls leaves early for omNone, so the first real
    // mode can never equal LastOMT and always gets a fresh build.
    BuildItems(omNone, kind);
    EnableAll(false);
    EndUpdate();
}

void TTbGrfAttributes::ActivateDependentMode() { FStarting = true; }

// Reads all values again without rebuilding the bar or refilling its lists. It suits a changed
// object of the same kind; a change of mode or object kind needs UpdateControls.
void TTbGrfAttributes::UpdateAttributes()
{
    BeginUpdate();
    for (QAction* item : Items()) {
        const uint8_t role = GrfAttrItemTag(item).Role;
        if (role == irValue || role == irUnit)
            LoadItem(item);
    }
    EndUpdate();
}

// Writes the shown values into the object in bar order. It must run outside an update bracket,
// where ApplyItem would drop every call, and the applied items record their own undo steps unless
// FNoSaveMemory is raised.
void TTbGrfAttributes::SaveAttributes()
{
    for (QAction* item : Items()) {
        const uint8_t role = GrfAttrItemTag(item).Role;
        if (role == irValue || role == irUnit)
            ApplyItem(item);
    }
}

// The click handlers name just the roles their option touches. When their bracket is the outermost
// one, EndUpdate goes over all roles anyway.
void TTbGrfAttributes::mniVisibleGroupCaptionsClick()
{
    BeginUpdate();
    UpdateVisibility({irGroupCaption});
    EndUpdate();
}

void TTbGrfAttributes::mniVisibleCaptionsClick()
{
    BeginUpdate();
    UpdateVisibility({irGroupCaption, irCaption});
    EndUpdate();
}

void TTbGrfAttributes::mniAdvancedPropertiesClick()
{
    BeginUpdate();
    UpdateVisibility({irCaption, irValue, irUnit});
    EndUpdate();
}

// Brackets may nest: each call needs its own EndUpdate, and painting stays off until the last one.
// Leaving early without EndUpdate would freeze the bar and make it ignore user changes.
void TTbGrfAttributes::BeginUpdate()
{
    ++FUpdating;
    ToolBar()->setUpdatesEnabled(false);
}

void TTbGrfAttributes::EndUpdate()
{
    --FUpdating;
    // Only the outermost end recomputes visibility, and it does so while painting is still off, so
    // the items do not flicker one after another. With two nested brackets the counter goes 2, 1,
    // 0 and the pass runs once.
    if (FUpdating == 0)
        UpdateVisibility({0, irGroupCaption, irCaption, irValue, irUnit});
    // An EndUpdate without its BeginUpdate takes the counter to -1; resetting it to 0 keeps the
    // next bracket working.
    if (FUpdating <= 0) {
        FUpdating = 0;
        ToolBar()->setUpdatesEnabled(true);
    }
}

QList<QAction*> TTbGrfAttributes::Items() const
{
    // The tag property marks the bar's own items, so separators are left out. The order is that of
    // the bar, which CreateTBItem uses to find what a rule has just added.
    QList<QAction*> items;
    for (QAction* a : ToolBar()->actions())
        if (a->property("GrfAttrTag").isValid())
            items << a;
    return items;
}

// An item must have one of the roles and belong to at least one of the three sets: groups, kinds
// or types. The sets widen the choice and do not narrow each other, so an empty set adds nothing.
// The first item the matcher accepts is returned; a matcher that always answers false turns the
// search into a loop over all candidates.
QAction* TTbGrfAttributes::FindItem(const QVariantList& Values, const TSet<TGrfAttrType, 64>& Types,
                                    const TGrfAttrKinds& Kinds, const TSet<TGrfAttrGroup, 16>& Groups,
                                    const TSet<uint8_t, 8>& Roles, const TItemMatcher& Matcher)
{
    if (!Matcher)
        return nullptr;
    for (QAction* item : Items()) {
        const TGrfAttrItemTag tag = GrfAttrItemTag(item);
        if (!Roles.Contains(tag.Role))
            continue;
        const TGrfAttrDef& def = GrfAttrDef(TGrfAttrKind(tag.Kind));
        if (!Groups.Contains(def.AttrGroup) && !Kinds.Contains(TGrfAttrKind(tag.Kind)) && !Types.Contains(def.AttrType))
            continue;
        if (Matcher(item, Values))
            return item;
    }
    return nullptr;
}

// Values holds the kind and an optional variant, with 0 as the wildcard in both. {5, 0} accepts
// the first item of kind 5 whatever its variant, while {5, 2} accepts just variant 2.
bool TTbGrfAttributes::MatchItem(QAction* Item, const QVariantList& Values)
{
    const TGrfAttrItemTag tag = GrfAttrItemTag(Item);
    const int kind = Values.isEmpty() ? 0 : Values[0].toInt();
    if (kind == 0)
        return true;
    const int variant = Values.size() > 1 ? Values[1].toInt() : 0;
    return tag.Kind == kind && (variant == 0 || tag.Variant == variant);
}

bool TTbGrfAttributes::EnableItem(QAction* Item, const QVariantList& Values)
{
    const TGrfAttrItemTag tag = GrfAttrItemTag(Item);
    const TGrfAttrType type = GrfAttrDef(TGrfAttrKind(tag.Kind)).AttrType;
    // Units of these two types are enabled and disabled along with the value. Units of other types
    // keep their state.
    const bool unitList = tag.Role == irUnit && (type == atMapSize || type == atOwnPenSize);
    if (tag.Role == irValue || unitList)
        Item->setEnabled(!Values.isEmpty() && Values[0].toBool());
    // Answering false keeps FindItem going, so one call reaches every matching item.
    return false;
}

namespace {

TSet<TGrfAttrType, 64> AllTypes()
{
    TSet<TGrfAttrType, 64> t;
    // Runs from 0 to atCross, so an attribute type added after atCross would be missed by
    // EnableAll until this bound moves.
    for (int i = 0; i <= atCross; ++i)
        t.Include(TGrfAttrType(i));
    return t;
}

} // namespace

// Returns null when the bar was built without the kind. A hidden item is still found, since
// visibility plays no part in the search. Variant 0 gives the first value item of the kind.
QAction* TTbGrfAttributes::ValueItem(TGrfAttrKind Kind, uint8_t Variant)
{
    return FindItem({int(Kind), int(Variant)}, {}, {Kind}, {}, {irValue}, &TTbGrfAttributes::MatchItem);
}

QAction* TTbGrfAttributes::UnitItem(TGrfAttrKind Kind, uint8_t Variant)
{
    return FindItem({int(Kind), int(Variant)}, {}, {Kind}, {}, {irUnit}, &TTbGrfAttributes::MatchItem);
}

void TTbGrfAttributes::EnableAll(bool Value)
{
    FindItem({Value}, AllTypes(), {}, {}, {irValue, irUnit}, &TTbGrfAttributes::EnableItem);
}

// ---------------------------------------------------------------- the running mode

IOperatingModePtr TTbGrfAttributes::GetEditMode()
{
    // The label mode takes precedence over an edit mode running at the same time; RecordChange
    // keeps the same order, so the undo step lands in the mode whose object was changed.
    if (const IOperatingModePtr label = Running(omGrfLabel))
        return label;
    for (int m = omEditPoint; m <= omEditGroup; ++m)
        if (const IOperatingModePtr mode = Running(TOperatingModeType(m)))
            return mode;
    return nullptr;
}

// Null when no suitable mode runs or the mode holds no object. The call also changes the object by
// switching on style application, so even a plain query through here has that effect.
IGrfObjectPtr TTbGrfAttributes::GetEditedObject()
{
    const IOperatingModePtr mode = GetEditMode();
    IGrfObjectPtr obj;
    if (auto* label = dynamic_cast<IOMGrfLabel*>(mode.get()))
        obj = label->GetGrfObject();
    else if (auto* edit = dynamic_cast<IOMEdit*>(mode.get()))
        obj = edit->GetGrfObject();
    // Reads report what the object shows: its style applied.
    if (obj)
        obj->SetAttributeApplyStyle(true);
    return obj;
}

bool TTbGrfAttributes::AllowEditAttributes()
{
    const IOperatingModePtr mode = GetEditMode();
    if (auto* edit = dynamic_cast<IOMEdit*>(mode.get()))
        return edit->GetAllowEditAttributes();
    // The label mode edits what the enable rule of UpdateControls allows.
    return bool(dynamic_cast<IOMGrfLabel*>(mode.get()));
}

bool TTbGrfAttributes::AllowEditParams()
{
    auto* edit = dynamic_cast<IOMEdit*>(GetEditMode().get());
    return edit && edit->GetAllowEditParams();
}

// Stores an undo step in the one mode being edited. While FNoSaveMemory is above zero nothing is
// stored, which lets several changes end up in a single step.
void TTbGrfAttributes::RecordChange(const QString& Caption)
{
    if (FNoSaveMemory > 0)
        return;
    if (const IOperatingModePtr label = Running(omGrfLabel)) {
        if (auto* mode = dynamic_cast<IOMGrfLabel*>(label.get()))
            mode->Memory(Caption);
        // Leaves even when the cast fails, so a change made under the label mode is never booked
        // to an edit mode running beside it.
        return;
    }
    for (int m = omEditPoint; m <= omEditGroup; ++m)
        if (const IOperatingModePtr mode = Running(TOperatingModeType(m)))
            if (auto* edit = dynamic_cast<IOMEdit*>(mode.get())) {
                edit->Memory(Caption);
                return;
            }
}

void TTbGrfAttributes::RedrawModes()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr)
        windows->RedrawModes();
}

// Returns 0 without an interface. Other values mark the definition editors, for which this class
// hides the style and keeps the font items enabled.
int TTbGrfAttributes::GuiDefKind()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GUIKind() : 0;
}

int32_t TTbGrfAttributes::ActiveStyleTheme()
{
    const ILayerGRFPtr grf = GrfLayer();
    const auto cfg = grf ? std::dynamic_pointer_cast<ILayerGRFCfg>(grf->Cfg()) : nullptr;
    return cfg ? cfg->GetActiveStyleTheme() : 0;
}

// Looks at the active theme only: a style assigned under another theme does not count.
bool TTbGrfAttributes::ObjectHasStyle()
{
    const IGrfObjectPtr obj = GetEditedObject();
    return obj && !obj->GetStyle(ActiveStyleTheme()).isEmpty();
}

// ---------------------------------------------------------------- building

QString TTbGrfAttributes::GroupCaption(TGrfAttrGroup Group)
{
    switch (Group) {
    case agDimensionLeader: return QStringLiteral("Vynášecí čáry");
    case agDimensionArrow: return QStringLiteral("Šipky");
    case agFont: return QStringLiteral("Písmo");
    case agLine: return QStringLiteral("Standardní obrys");
    case agFilling: return QStringLiteral("Standardní výplň");
    case agLineCustom: return QStringLiteral("Uživatelský obrys");
    case agFillingCustom: return QStringLiteral("Uživatelská výplň");
    case agCommon: return QStringLiteral("Společné");
    case agCrossOut: return QStringLiteral("Přeškrtnutí");
    case agLabel: return QStringLiteral("Popiska");
    // A group without a caption of its own yields an empty text, which CreateTBItem would still
    // place on the bar as an empty label.
    default: return {};
    }
}

// Lists the attributes each object kind gets items for, hidden ones included. A gap between two
// ranges, such as that from akLineOpacity to akLineDashCap, leaves out whatever the enum has
// between them. An unknown object kind gives an empty bar.
TGrfAttrKinds TTbGrfAttributes::BuiltKinds(uint8_t ObjectKind)
{
    const std::pair<int, int> common{akCrossOutKind, akCrossOutLineOpacity};
    switch (ObjectKind) {
    case 1: return KindsOf({{akStyle, akPointTextAdaptation}, common});
    case 2: return KindsOf({{akStyle, akStyle}, {akLineMode, akLineCustomTextAdaptation}, common});
    case 3: return KindsOf({{akStyle, akStyle}, {akLineMode, akLineOpacity}, {akLineDashCap, akFillingCustomTextAdaptation}, common});
    case 4:
        return KindsOf({{akStyle, akStyle}, {akTextDescription, akTextRotation}, {akFontName, akFontVertJustification},
                        {akLineWidth, akLineOpacity}, {akFillingFgColor, akFillingFgOpacity}, common});
    case 5:
        return KindsOf({{akStyle, akStyle}, {akArcAxisB, akArcEndAngle}, {akLineMode, akLineOpacity},
                        {akLineDashCap, akFillingCustomTextAdaptation}, common});
    case 6:
        return KindsOf({{akStyle, akStyle}, {akDimensionUnits, akDimensionArrowOpacity}, {akFontName, akFontHeight},
                        {akFontStyles, akFontStyles}, {akFontColor, akFontOpacity}, common});
    case 7: return KindsOf({{akStyle, akStyle}, {akPictureWidth, akPictureOpacity}, {akLineWidth, akLineOpacity}, common});
    case 8: return KindsOf({{akStyle, akStyle}, {akGroupOwnOutlineWidth, akGroupTextAdaptation}, common});
    case 9:
        return KindsOf({{akStyle, akStyle}, {akArcAxisB, akArcEndAngle}, {akLineMode, akLineOpacity},
                        {akLineDashCap, akLineCustomTextAdaptation}, common});
    default: return {};
    }
}

// The short list shown while advanced properties are off. Being listed here is not enough:
// KindShown also wants the kind in FVisibleAttrKinds. Object kind 3 does not list akStyle, so its
// style appears only with advanced properties on.
TGrfAttrKinds TTbGrfAttributes::PreferredKinds(uint8_t ObjectKind)
{
    switch (ObjectKind) {
    case 1: return KindsOf({{akStyle, akPointDefNumber}, {akPointRotation, akPointRotation}});
    case 2: return KindsOf({{akStyle, akStyle}, {akLineMode, akLineColor}, {akLineCustomDefLink, akLineCustomDefNumber}});
    case 3:
        return KindsOf({{akLineMode, akLineColor}, {akLineCustomDefLink, akLineCustomDefNumber}, {akFillingMode, akFillingHatchStyle},
                        {akFillingFgColor, akFillingFgColor}, {akFillingCustomDefLink, akFillingCustomDefNumber}});
    case 4:
        return KindsOf({{akStyle, akStyle}, {akTextDescription, akTextRotation}, {akFontName, akFontHeight},
                        {akFontStyles, akFontVertJustification}, {akFillingFgColor, akFillingFgColor}});
    case 5:
        return KindsOf({{akStyle, akStyle}, {akLineMode, akLineColor}, {akLineCustomDefLink, akLineCustomDefNumber},
                        {akFillingMode, akFillingHatchStyle}, {akFillingFgColor, akFillingFgColor},
                        {akFillingCustomDefLink, akFillingCustomDefNumber}});
    case 6:
        return KindsOf({{akDimensionUnits, akDimensionLeaderLap}, {akDimensionLeaderColor, akDimensionLeaderColor},
                        {akDimensionArrowSize, akDimensionArrowSize}, {akDimensionArrowColor, akDimensionArrowColor},
                        {akFontName, akFontHeight}, {akFontStyles, akFontStyles}, {akFontColor, akFontColor}});
    case 7: return KindsOf({{akPictureWidth, akPictureHeight}, {akLineWidth, akLineColor}});
    case 8: return KindsOf({{akStyle, akStyle}});
    case 9: return KindsOf({{akStyle, akStyle}, {akLineMode, akLineColor}, {akLineCustomDefLink, akLineCustomDefNumber}});
    default: return {};
    }
}

void TTbGrfAttributes::BuildItems(TOperatingModeType ModeKind, uint8_t ObjectKind)
{
    // Remembers what the bar was built for; UpdateControls compares these two values to decide
    // between refilling and rebuilding.
    LastOMT = ModeKind;
    LastObjKind = ObjectKind;
    // Forgets the last group of the previous build, so the first captioned group of this one gets
    // its caption again.
    FCurrentAttrGroup = agNone;
    TGrfAttrKinds built;
    if (ModeKind == omGrfLabel) {
        built = LabelKinds();
        // In the label mode all built kinds are also preferred, so the advanced option changes
        // nothing there.
        FPreferredAttrKinds = built;
        FVisibleAttrKinds = built;
    } else {
        built = BuiltKinds(ObjectKind);
        FPreferredAttrKinds = PreferredKinds(ObjectKind);
        FVisibleAttrKinds = built;
        // Custom outline and filling start hidden but stay in the built set. Their items therefore
        // exist and show up once FVisibleAttrKinds takes the kinds back, with no rebuild.
        const TGrfAttrKinds customLine = KindRange(akLineCustomDefLink, akLineCustomTextAdaptation);
        const TGrfAttrKinds customFilling = KindRange(akFillingCustomDefLink, akFillingCustomTextAdaptation);
        if (ObjectKind == 2 || ObjectKind == 9)
            FVisibleAttrKinds -= customLine;
        if (ObjectKind == 3 || ObjectKind == 5)
            FVisibleAttrKinds -= customLine + customFilling;
        if (ObjectKind == 2 && (GuiDefKind() == 2 || GuiDefKind() == 3))
            FVisibleAttrKinds.Exclude(akLineMode);
        // Label attributes belong to the label mode alone, so whatever a range above picked up of
        // them is removed from all three sets.
        const TGrfAttrKinds labels = LabelKinds();
        built -= labels;
        FPreferredAttrKinds -= labels;
        FVisibleAttrKinds -= labels;
    }
    // Only the visibility is taken away: the style item is still created, loaded and able to run
    // its dependent update.
    if (GuiDefKind() != 0)
        FVisibleAttrKinds.Exclude(akStyle);
    QToolBar* bar = ToolBar();
    // clear only detaches the actions, so the list is copied first to be able to delete them
    // afterwards.
    const QList<QAction*> old = bar->actions();
    bar->clear();
    for (QAction* a : old)
        if (a->parent() == this)
            a->deleteLater();
    // Kinds are created in enum order, which sets the order on the bar. Kinds of one group must be
    // neighbours in the enum, or the group's caption would appear again at each return to it.
    for (int k = 1; k < GrfAttrKindCount; ++k)
        if (built.Contains(TGrfAttrKind(k)))
            CreateTBItem(ObjectKind, TGrfAttrKind(k));
    // The new items take the configured control size from 100.
    CurrentControlSize = 100;
    TMapToolBar::RefreshCfg();
}

// Adds everything for one attribute: a separator, the group's caption when the group changes, the
// attribute's caption, the value items from the type's rule and finally the unit.
void TTbGrfAttributes::CreateTBItem(uint8_t ObjectKind, TGrfAttrKind AttrKind)
{
    const TGrfAttrDef& def = GrfAttrDef(AttrKind);
    const TGrfAttrFamilies families{afStyle, afDisplay, afCrossOut, afLabelDisplay};
    // Kinds of other families, or without a type, are skipped before anything is added, so they
    // leave no stray separator and do not change the current group.
    if (!families.Contains(def.AttrFamily) || def.AttrType == atNone)
        return;
    QToolBar* bar = ToolBar();
    const auto separator = [bar](bool Line) {
        QAction* s = bar->addSeparator();
        // A blank separator keeps its place but draws no line.
        s->setProperty("Blank", !Line);
        return s;
    };
    if (def.AttrGroup == FCurrentAttrGroup) {
        separator(false);
    } else {
        FCurrentAttrGroup = def.AttrGroup;
        if (FCurrentAttrGroup != agNone) {
            separator(true);
            auto* caption = new QWidgetAction(this);
            auto* label = new QLabel(GroupCaption(FCurrentAttrGroup));
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
            caption->setDefaultWidget(label);
            AddItem(caption, irGroupCaption, akNone);
        }
        separator(false);
    }
    AddLabel(AttrKind, 0, def.Caption, def.Caption, irCaption);
    const TGrfAttrTypeRule& rule = TypeRule(def.AttrType);
    if (!rule.Defined()) {
        WriteLogLineFmt(mtErr, QStringLiteral("Metod: %s.CreateTBItem, Msg: Not implemented - GrfAttrKind: %s"),
                        {QStringLiteral("TTbGrfAttributes"), def.Name});
        return;
    }
    // A rule may create several items, so the count before the call marks where its new ones
    // begin. With 12 items before and 15 after, items 12 to 14 get their lists filled. This works
    // only for items added through AddItem, which sets the tag Items() looks for.
    const int first = int(Items().size());
    rule.Create(*this, ObjectKind, AttrKind);
    const QList<QAction*> items = Items();
    for (int i = first; i < items.size(); ++i)
        FillItemList(items[i]);
    if (items.size() > first)
        UpdateItemHint(items.last());
    if (rule.CreateUnit)
        rule.CreateUnit(*this, AttrKind);
    else if (!def.Units.isEmpty())
        AddLabel(AttrKind, 0, QStringLiteral(" ") + def.Units, QStringLiteral("Jednotky"));
}

// Takes ownership of the item, tags it, connects it to the apply path and appends it to the bar.
// Set initial ranges, entries and values before this call, since later changes are already
// reported as changes by the user.
QAction* TTbGrfAttributes::AddItem(QAction* Item, uint8_t Role, TGrfAttrKind Kind, uint8_t Variant)
{
    Item->setParent(this);
    const TGrfAttrItemTag tag{Role, uint8_t(FCurrentAttrGroup), uint8_t(Kind), Variant};
    Item->setProperty("GrfAttrTag", tag.Pack());
    if (Role == irGroupCaption) {
        Item->setText(GroupCaption(FCurrentAttrGroup));
    } else {
        Item->setText(GrfAttrDef(Kind).Caption);
        Item->setToolTip(GrfAttrDef(Kind).Caption);
        Item->setStatusTip(GrfAttrDef(Kind).Caption);
    }
    // Stays hidden until UpdateVisibility decides, so a half-built bar never shows.
    Item->setVisible(false);
    // The specific widget items have to be tested before the general QWidgetAction. What is left
    // then is a label, which reports nothing, or a plain button, which gets its click connected.
    if (auto* spin = dynamic_cast<TGrfAttrSpinItem*>(Item)) {
        connect(spin->Spin(), &QDoubleSpinBox::valueChanged, this, [this, spin] { SpinValueChange(spin); });
    } else if (auto* combo = dynamic_cast<TGrfAttrComboItem*>(Item)) {
        connect(combo->Combo(), &QComboBox::currentIndexChanged, this, [this, combo] { ItemChange(combo); });
    } else if (auto* palette = dynamic_cast<TGrfAttrComboColorPalette*>(Item)) {
        palette->OnGetColorInfo = [this](TGrfAttrComboColorPalette*, int Index, QString& Name, uint32_t& Color) {
            GetPaletteColorInfo(Index, Name, Color);
        };
        palette->OnChange = [this, palette] { ItemChange(palette); };
    } else if (auto* drop = dynamic_cast<TGrfAttrDropDownItem*>(Item)) {
        drop->OnChange = [this, drop] { ItemChange(drop); };
    } else if (!dynamic_cast<QWidgetAction*>(Item)) {
        connect(Item, &QAction::triggered, this, [this, Item] { ItemClick(Item); });
    }
    ToolBar()->addAction(Item);
    return Item;
}

TGrfAttrSpinItem* TTbGrfAttributes::AddSpin(TGrfAttrKind Kind, uint8_t Variant, int Decimals, double Increment,
                                            double MinValue, double MaxValue, int Width, uint8_t Role)
{
    auto* item = new TGrfAttrSpinItem(this);
    item->SetRange(Decimals, Increment, MinValue, MaxValue);
    item->Spin()->setFixedWidth(Width);
    AddItem(item, Role, Kind, Variant);
    return item;
}

TGrfAttrComboItem* TTbGrfAttributes::AddCombo(TGrfAttrKind Kind, uint8_t Variant, int Width,
                                              const QStringList& Entries, uint8_t Role)
{
    auto* item = new TGrfAttrComboItem(this);
    TGrfAttrComboBox* combo = item->Combo();
    combo->setFixedWidth(Width);
    for (const QString& e : Entries)
        combo->AddEntry(e);
    // Done before AddItem connects the signal, so choosing the first entry is not applied to the
    // object. Without entries the index stays at -1.
    if (!Entries.isEmpty())
        combo->setCurrentIndex(0);
    AddItem(item, Role, Kind, Variant);
    return item;
}

QWidgetAction* TTbGrfAttributes::AddLabel(TGrfAttrKind Kind, uint8_t Variant, const QString& Text,
                                          const QString& Hint, uint8_t Role)
{
    auto* item = new QWidgetAction(this);
    auto* label = new QLabel(Text);
    label->setToolTip(Hint);
    item->setDefaultWidget(label);
    AddItem(item, Role, Kind, Variant);
    // AddItem has just put the attribute's caption into the tooltip, so the caller's hint must be
    // set after it.
    item->setToolTip(Hint);
    return item;
}

QAction* TTbGrfAttributes::AddButton(TGrfAttrKind Kind, uint8_t Variant, const QString& Hint, int Image)
{
    auto* item = new QAction(this);
    AddItem(item, irValue, Kind, Variant);
    item->setToolTip(Hint);
    item->setStatusTip(Hint);
    // A negative image number means a button without a picture.
    if (Image >= 0)
        SetItemImage(item, Image);
    return item;
}

// ---------------------------------------------------------------- dispatch

const TGrfAttrTypeRule& TTbGrfAttributes::TypeRule(TGrfAttrType Type) { return Rules()[size_t(Type) % 64]; }

// Returns the previous rule, so the caller can put it back or call it from the new one. Rules are
// looked up at every use: loading and applying change at once for existing items, while creation
// changes only with the next build.
TGrfAttrTypeRule TTbGrfAttributes::SetTypeRule(TGrfAttrType Type, TGrfAttrTypeRule Rule)
{
    TGrfAttrTypeRule old = std::move(Rules()[size_t(Type) % 64]);
    Rules()[size_t(Type) % 64] = std::move(Rule);
    return old;
}

namespace {

const TGrfAttrTypeRule& RuleOf(QAction* Item)
{
    return TTbGrfAttributes::TypeRule(GrfAttrDef(TGrfAttrKind(GrfAttrItemTag(Item).Kind)).AttrType);
}

} // namespace

// Order matters: the value is loaded first, then the items that depend on it, and the hint last,
// so that it can reflect both. Without an edited object the item keeps what it last showed.
void TTbGrfAttributes::LoadItem(QAction* Item)
{
    if (!Item || !GetEditedObject())
        return;
    const TGrfAttrTypeRule& rule = RuleOf(Item);
    if (rule.Load)
        rule.Load(*this, Item);
    UpdateDependentItems(Item);
    UpdateItemHint(Item);
}

void TTbGrfAttributes::ApplyItem(QAction* Item)
{
    // The guard that separates the program's changes from the user's. Loading sets spin boxes and
    // lists, their signals arrive here, and without this test each load would write back to the
    // object and record an undo step.
    if (FUpdating > 0 || !Item)
        return;
    const IGrfObjectPtr obj = GetEditedObject();
    if (!obj)
        return;
    const TGrfAttrKind kind = TGrfAttrKind(GrfAttrItemTag(Item).Kind);
    const TGrfAttrDef& def = GrfAttrDef(kind);
    const TGrfAttrTypeRule& rule = RuleOf(Item);
    if (rule.Apply)
        rule.Apply(*this, Item);
    // The counter was zero on entry, so a dependent item changed here can come back through
    // ApplyItem and apply its own value as a nested call.
    UpdateDependentItems(Item);
    UpdateItemHint(Item);
    // A definition file and dimension units record their step with what
    // followed them (the number, the decimals), so that one undo covers both.
    if (def.AttrType != atDefLink && def.AttrType != atDimensionUnits) {
        RecordChange(QStringLiteral("změna atributu ") + def.Caption);
        RedrawModes();
    }
    // Runs last, when the object already holds the new value, because the refresh reads the state
    // anew and may rebuild this bar.
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr) {
        gui->RefreshControls();
        if (auto* registry = dynamic_cast<TMapGUI*>(gui.get()))
            registry->UpdateControls();
    }
}

void TTbGrfAttributes::FillItemList(QAction* Item)
{
    const TGrfAttrTypeRule& rule = RuleOf(Item);
    if (rule.FillList)
        rule.FillList(*this, Item);
}

void TTbGrfAttributes::UpdateDependentItems(QAction* Item)
{
    // Tested here as well as in LoadItem, so the rules' dependent updates can count on an object
    // whoever the caller is.
    if (!GetEditedObject())
        return;
    const TGrfAttrTypeRule& rule = RuleOf(Item);
    if (rule.UpdateDependent)
        rule.UpdateDependent(*this, Item);
}

void TTbGrfAttributes::UpdateItemHint(QAction* Item)
{
    const TGrfAttrTypeRule& rule = RuleOf(Item);
    if (rule.UpdateHint)
        rule.UpdateHint(*this, Item);
}

void TTbGrfAttributes::ItemChange(QAction* Item) { ApplyItem(Item); }

void TTbGrfAttributes::SpinValueChange(QAction* Item) { ApplyItem(Item); }

void TTbGrfAttributes::ItemClick(QAction* Item)
{
    // The parameter button opens its dialog first; a cancel applies nothing.
    const TGrfAttrTypeRule& rule = RuleOf(Item);
    // A rule without a click step goes straight on to applying.
    if (rule.Click && !rule.Click(*this, Item))
        return;
    ApplyItem(Item);
}

// ---------------------------------------------------------------- visibility and controls

bool TTbGrfAttributes::KindShown(TGrfAttrKind Kind) const
{
    // Visibility in the current build comes first; the advanced option then decides whether kinds
    // outside the preferred list may show too.
    return FVisibleAttrKinds.Contains(Kind) &&
           (mniAdvancedProperties->isChecked() || FPreferredAttrKinds.Contains(Kind));
}

void TTbGrfAttributes::UpdateVisibility(const TSet<uint8_t, 8>& Roles)
{
    const bool groups = mniVisibleGroupCaptions->isChecked();
    const bool captions = mniVisibleCaptions->isChecked();
    for (QAction* item : Items()) {
        const TGrfAttrItemTag tag = GrfAttrItemTag(item);
        if (!Roles.Contains(tag.Role))
            continue;
        switch (tag.Role) {
        case irGroupCaption: {
            bool any = false;
            // A group's caption shows only while at least one of its attributes does, so hiding
            // the last one takes the heading away with it.
            for (int k = 1; k < GrfAttrKindCount && !any; ++k)
                any = GrfAttrDef(TGrfAttrKind(k)).AttrGroup == tag.Group && KindShown(TGrfAttrKind(k));
            item->setVisible(groups && any);
            break;
        }
        case irCaption: item->setVisible(captions && KindShown(TGrfAttrKind(tag.Kind))); break;
        case irValue:
        case irUnit: item->setVisible(KindShown(TGrfAttrKind(tag.Kind))); break;
        default: break;
        }
    }
}

// Tells UpdateControls which mode the bar serves, the kind of its object and whether editing is
// allowed. omNone covers both an unsuitable active mode and a suitable one that holds no object
// yet.
TOperatingModeType TTbGrfAttributes::ActiveEditKind(bool& Enable, uint8_t& ObjKind)
{
    Enable = false;
    ObjKind = 0;
    const IMapOMDPtr omd = Omd();
    const TOperatingModeType active = omd ? omd->ActiveMode() : omNone;
    if ((active >= omEditPoint && active <= omEditGroup) || active == omSelectArea) {
        auto* edit = dynamic_cast<IOMEdit*>(omd->GetRunningMode(active).get());
        const IGrfObjectPtr obj = edit ? edit->GetGrfObject() : nullptr;
        if (!obj)
            return omNone;
        ObjKind = obj->GetIdt().Kind;
        Enable = edit->GetAllowEditAttributes();
        return active;
    }
    if (active == omGrfLabel) {
        auto* label = dynamic_cast<IOMGrfLabel*>(omd->GetRunningMode(active).get());
        const IGrfObjectPtr obj = label ? label->GetGrfObject() : nullptr;
        if (!obj)
            return omNone;
        ObjKind = obj->GetIdt().Kind;
        const TGrfDrawCfg cfg = AttributeDrawCfg(obj->GetTable());
        // Label attributes are open only when the object has no style in the active theme and its
        // label display is set on the object itself. Otherwise the bar shows the values but keeps
        // them disabled.
        Enable = obj->GetStyle(ActiveStyleTheme()).isEmpty() && cfg.Obj.LabelDisplayMode == ldmObject;
        return active;
    }
    return omNone;
}

void TTbGrfAttributes::UpdateControls()
{
    TMapToolBar::UpdateControls();
    bool enable = false;
    uint8_t objKind = 0;
    const TOperatingModeType kind = ActiveEditKind(enable, objKind);
    // The items stay on the bar, merely disabled, so returning to the same mode and object kind
    // needs no rebuild.
    if (kind == omNone) {
        EnableAll(false);
        return;
    }
    BeginUpdate();
    // With the same mode and object kind the items are reused and only their lists are filled
    // again, as the entries may have changed meanwhile. The lists must be ready before the loading
    // below selects from them.
    if (kind == LastOMT && objKind == LastObjKind) {
        for (QAction* item : Items())
            if (GrfAttrItemTag(item).Role == irValue)
                FillItemList(item);
    } else {
        BuildItems(kind, objKind);
    }
    // Comes before loading, because the rules' dependent updates may switch single items off or on
    // and this call would overwrite their decision.
    EnableAll(enable);
    // The empty sets for types and kinds leave the group as the only criterion, so this enables
    // just the font items, even where the mode forbids editing.
    if (GuiDefKind() != 0)
        FindItem({true}, {}, {}, {agFont}, {irValue, irUnit}, &TTbGrfAttributes::EnableItem);
    for (QAction* item : Items()) {
        const uint8_t role = GrfAttrItemTag(item).Role;
        if (role == irValue || role == irUnit)
            LoadItem(item);
    }
    // The style's dependent update, which the definition editor hides but
    // builds, must not take the font from it.
    if (GuiDefKind() != 0)
        FindItem({true}, {}, {}, {agFont}, {irValue, irUnit}, &TTbGrfAttributes::EnableItem);
    EndUpdate();
    FStarting = false;
}

namespace {

QString GrfPaletteColorName(const std::shared_ptr<IObjPalette>& Palette, int Index)
{
    const auto table = std::dynamic_pointer_cast<TObjPalette>(Palette);
    return table ? table->GetColorName(Index) : QString();
}

} // namespace

// Called by the colour palettes for each entry. With no palette or an index out of range it
// returns without touching Name and Color, so the caller's values stand.
void TTbGrfAttributes::GetPaletteColorInfo(int Index, QString& Name, uint32_t& Color)
{
    if (!FObjPalette || Index < 0 || Index >= FObjPalette->GetColorCount())
        return;
    // The palette keeps red in the low byte's place of the platform's
    // colour: the two outer bytes change places.
    const uint32_t c = FObjPalette->GetColor(Index);
    // For example 0x112233 becomes 0x332211: the middle byte stays in place, and anything above
    // the lower 24 bits is dropped.
    Color = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    Name = GrfPaletteColorName(FObjPalette, Index);
}

// ---------------------------------------------------------------- registration

void RegisterGrfAttributesToolBarClass()
{
    RegisterClassCreator(QStringLiteral("TTbGrfAttributes"), [](QVariantMap&) {
        auto* gui = dynamic_cast<TMapGUI*>(Map ? Map->GetGUI().get() : nullptr);
        if (!gui)
            return false;
        // One bar however often the layer activates.
        if (!gui->FindToolBar(TTbGrfAttributes::staticMetaObject))
            gui->RegisterToolBar<TTbGrfAttributes>();
        return true;
    });
    RegisterClassCreator(QStringLiteral("TTbGrfAttributes.UpdateAttributes"), [](QVariantMap&) {
        auto* gui = dynamic_cast<TMapGUI*>(Map ? Map->GetGUI().get() : nullptr);
        auto* bar = gui ? dynamic_cast<TTbGrfAttributes*>(gui->FindToolBar(TTbGrfAttributes::staticMetaObject))
                        : nullptr;
        if (!bar)
            return false;
        bar->UpdateAttributes();
        return true;
    });
}
