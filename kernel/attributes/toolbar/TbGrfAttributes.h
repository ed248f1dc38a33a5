#pragma once
// The graphic-attributes tool bar ("Grafické atributy"): the display
// attributes of the one object that the running edit mode edits (or, while
// the label mode runs, of the object whose label it places), each as a short
// row of items: an optional bold group caption, a caption, its value controls
// and a unit. A change of a control is written into that object at once,
// recorded as one undo step of the running mode and shown by repainting the
// modes of every map window.
//
// Every item carries a 32-bit tag (role, group, kind, variant; low byte
// first), the only link to its attribute: searches, visibility and enabling
// work on it. What controls an attribute type has, how a value is loaded and
// applied, which lists are filled and which items follow a change is the
// business of the type's rule (TGrfAttrTypeRule); the bar dispatches to it at
// one point and builds, shows, enables and records. Main thread only.
#include "kernel/forms/MapToolBar.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfTypes.h"

#include <QStringList>
#include <QWidgetAction>
#include <array>
#include <functional>
#include <memory>

class IGrfObject;
class IObjLinkTable;
class IObjPalette;
class INVObject;
class IOMEdit;
class IOperatingMode;
class QDoubleSpinBox;
class QLabel;
class TGrfAttrComboBox;
class TTbGrfAttributes;

// The roles of the items.
enum : uint8_t { irGroupCaption = 1, irCaption = 2, irValue = 3, irUnit = 4 };

struct TGrfAttrItemTag
{
    uint8_t Role = 0;
    uint8_t Group = 0;
    uint8_t Kind = 0;
    uint8_t Variant = 0;

    uint32_t Pack() const { return uint32_t(Role) | uint32_t(Group) << 8 | uint32_t(Kind) << 16 | uint32_t(Variant) << 24; }
    static TGrfAttrItemTag Unpack(uint32_t Value)
    {
        return {uint8_t(Value), uint8_t(Value >> 8), uint8_t(Value >> 16), uint8_t(Value >> 24)};
    }
    friend bool operator==(const TGrfAttrItemTag&, const TGrfAttrItemTag&) = default;
};

// The tag of an item (zeros for an item without one).
TGrfAttrItemTag GrfAttrItemTag(const QAction* Item);

// What an attribute type contributes to the bar. Every routine gets the bar
// and, but Create, the item concerned; a missing routine does nothing.
struct TGrfAttrTypeRule
{
    // Adds the value items (role 3) of the attribute through AddItem.
    std::function<void(TTbGrfAttributes& Bar, uint8_t ObjKind, TGrfAttrKind Kind)> Create;
    // Object into control (value items and unit lists).
    std::function<void(TTbGrfAttributes& Bar, QAction* Item)> Load;
    // Control into object.
    std::function<void(TTbGrfAttributes& Bar, QAction* Item)> Apply;
    std::function<void(TTbGrfAttributes& Bar, QAction* Item)> FillList;
    std::function<void(TTbGrfAttributes& Bar, QAction* Item)> UpdateDependent;
    std::function<void(TTbGrfAttributes& Bar, QAction* Item)> UpdateHint;
    // A click on a button of the type: false when nothing is to be applied
    // (a dialog cancelled); missing, the button is applied at once.
    std::function<bool(TTbGrfAttributes& Bar, QAction* Item)> Click;
    // The unit item of role 4 (a unit list or label); none when missing.
    std::function<void(TTbGrfAttributes& Bar, TGrfAttrKind Kind)> CreateUnit;
    bool Defined() const { return bool(Create); }
};

// A spin of the bar: a value set by code is reported as a user's change is;
// the bar's update depth keeps that from writing.
class TGrfAttrSpinItem;
// A list of the bar.
class TGrfAttrComboItem;

class TTbGrfAttributes : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbGrfAttributes(QWidget* Owner);

    static constexpr int Image = 191;
    static const QString Caption;

    QMenu* mniDisplaySettings = nullptr;
    QAction* mniVisibleGroupCaptions = nullptr;
    QAction* mniVisibleCaptions = nullptr;
    QAction* mniAdvancedProperties = nullptr;

    int FUpdating = 0;
    bool FStarting = false;
    int FNoSaveMemory = 0;
    TGrfAttrGroup FCurrentAttrGroup = agNone;
    TGrfAttrKinds FPreferredAttrKinds;
    TGrfAttrKinds FVisibleAttrKinds;
    // The definition file chosen for point (134), line (135) and hatch (136)
    // definitions.
    std::array<TIdaFullName, 3> FDefLinkTable;
    TOperatingModeType LastOMT = omNone;
    uint8_t LastObjKind = 0;
    std::shared_ptr<IObjLinkTable> FObjLinkTable;
    std::shared_ptr<INVObject> FObjPointDef;
    std::shared_ptr<INVObject> FObjLineDef;
    std::shared_ptr<INVObject> FObjFillingDef;
    std::shared_ptr<IObjPalette> FObjPalette;
    // The point definition's parameters, "name=value" each.
    QStringList FParamsList;

    // ---- the bar's operations -------------------------------------------------------
    void DoOnCreate() override;
    void DoOnDestroy() override;
    void AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New) override;
    void SetProperties() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;
    void Activate() override;
    void ActivateDependentMode() override;

    // Loads every value and unit item from the edited object (after an
    // undo, a redo or a change made on the map).
    void UpdateAttributes();
    // Writes every value and unit item into the edited object.
    void SaveAttributes();
    void mniVisibleGroupCaptionsClick();
    void mniVisibleCaptionsClick();
    void mniAdvancedPropertiesClick();

    // ---- what the type rules use ----------------------------------------------------
    void BeginUpdate();
    void EndUpdate();
    void DisableMemory() { ++FNoSaveMemory; }
    void EnableMemory() { --FNoSaveMemory; }
    using TItemMatcher = std::function<bool(QAction* Item, const QVariantList& Values)>;
    // The first item (in the bar's order) of one of the roles whose
    // attribute is of one of the groups, kinds or types and that the matcher
    // accepts; with a matcher that never accepts, a "for each".
    QAction* FindItem(const QVariantList& Values, const TSet<TGrfAttrType, 64>& Types, const TGrfAttrKinds& Kinds,
                      const TSet<TGrfAttrGroup, 16>& Groups, const TSet<uint8_t, 8>& Roles,
                      const TItemMatcher& Matcher);
    // Values: the kind (0 every kind) and optionally the variant (0 any).
    static bool MatchItem(QAction* Item, const QVariantList& Values);
    // Sets Enabled of value items and of the unit lists of map and own pen
    // sizes to Values[0]; never accepts.
    static bool EnableItem(QAction* Item, const QVariantList& Values);
    // The value item of the kind and variant (0: the first); null when none.
    QAction* ValueItem(TGrfAttrKind Kind, uint8_t Variant = 0);
    QAction* UnitItem(TGrfAttrKind Kind, uint8_t Variant = 0);
    // Every item of the bar with a tag, in order.
    QList<QAction*> Items() const;
    // Enables or disables every value item and unit list.
    void EnableAll(bool Value);

    std::shared_ptr<IOperatingMode> GetEditMode();
    std::shared_ptr<IGrfObject> GetEditedObject();
    // Whether the running mode lets the attributes be edited.
    bool AllowEditAttributes();
    bool AllowEditParams();
    void RecordChange(const QString& Caption);
    // Repaints the operating modes of every map window.
    static void RedrawModes();
    // The GUI's edited-definition kind (0 in the map application).
    static int GuiDefKind();
    // The graphic-file layer's active style theme (0 without the layer).
    static int32_t ActiveStyleTheme();
    bool ObjectHasStyle();

    void BuildItems(TOperatingModeType ModeKind, uint8_t ObjectKind);
    void CreateTBItem(uint8_t ObjectKind, TGrfAttrKind AttrKind);
    // Creates Item's tag, caption, hint and handlers and appends it.
    QAction* AddItem(QAction* Item, uint8_t Role, TGrfAttrKind Kind, uint8_t Variant = 0);
    // The kinds of items the rules build, each appended through AddItem.
    TGrfAttrSpinItem* AddSpin(TGrfAttrKind Kind, uint8_t Variant, int Decimals, double Increment, double MinValue,
                              double MaxValue, int Width, uint8_t Role = irValue);
    TGrfAttrComboItem* AddCombo(TGrfAttrKind Kind, uint8_t Variant, int Width, const QStringList& Entries,
                                uint8_t Role = irValue);
    QWidgetAction* AddLabel(TGrfAttrKind Kind, uint8_t Variant, const QString& Text, const QString& Hint,
                            uint8_t Role = irUnit);
    QAction* AddButton(TGrfAttrKind Kind, uint8_t Variant, const QString& Hint, int Image);

    void LoadItem(QAction* Item);
    void ApplyItem(QAction* Item);
    void FillItemList(QAction* Item);
    void UpdateDependentItems(QAction* Item);
    void UpdateItemHint(QAction* Item);
    void ItemChange(QAction* Item);
    void SpinValueChange(QAction* Item);
    void ItemClick(QAction* Item);
    // The colour and name of a palette position (nothing beyond the count).
    void GetPaletteColorInfo(int Index, QString& Name, uint32_t& Color);
    // The visibility rule for the items of the roles.
    void UpdateVisibility(const TSet<uint8_t, 8>& Roles);
    // Whether a kind is shown under the current switches.
    bool KindShown(TGrfAttrKind Kind) const;

    // The rule of a type; replacing one gives back the former (tests plug
    // a type of their own in).
    static const TGrfAttrTypeRule& TypeRule(TGrfAttrType Type);
    static TGrfAttrTypeRule SetTypeRule(TGrfAttrType Type, TGrfAttrTypeRule Rule);

    // The caption of a group ("" for agNone).
    static QString GroupCaption(TGrfAttrGroup Group);
    // The built and preferred sets of an object kind (1 to 9).
    static TGrfAttrKinds BuiltKinds(uint8_t ObjectKind);
    static TGrfAttrKinds PreferredKinds(uint8_t ObjectKind);

private:
    // The running edit mode's kind and whether its object may be edited;
    // omNone when no edit mode is active.
    TOperatingModeType ActiveEditKind(bool& Enable, uint8_t& ObjKind);
};

class TGrfAttrSpinItem : public QWidgetAction
{
public:
    explicit TGrfAttrSpinItem(QObject* Parent);
    QDoubleSpinBox* Spin() const { return FSpin; }
    double Value() const;
    void SetValue(double Value);
    // Decimals, step and bounds with the matching text length (the longer
    // text of the bounds, the decimals and one more; for an angle only the
    // minimum's text).
    void SetRange(int Decimals, double Increment, double MinValue, double MaxValue, bool Angle = false);
    int MaxLength() const;
    void SetMaxLength(int Value);

private:
    QDoubleSpinBox* FSpin = nullptr;
};

class TGrfAttrComboItem : public QWidgetAction
{
public:
    explicit TGrfAttrComboItem(QObject* Parent);
    TGrfAttrComboBox* Combo() const { return FCombo; }
    // The closed list shows its own text in red while enabled (in the
    // grey of disabled text otherwise): the style and definition lists.
    void SetClosedRed(bool Value);
    bool ClosedRed() const;
    // The text the closed list shows when no entry is chosen (a name that
    // is no entry of the list).
    QString ShownText() const;
    void SetShownText(const QString& Value);
    // The colour the closed list's own text is written in.
    QColor ClosedTextColor() const;

private:
    TGrfAttrComboBox* FCombo = nullptr;
};

// Registers the bar's class by name: the graphic-file layer's activation and
// the definition editor then register it with the GUI registry; the edit
// modes reach its reload by the name "TTbGrfAttributes.UpdateAttributes".
void RegisterGrfAttributesToolBarClass();
