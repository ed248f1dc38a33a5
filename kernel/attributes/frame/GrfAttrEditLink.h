#pragma once
// TGrfAttrEditLink: the in-place editor of the value column of the attribute
// tree. The frame hands one out for the focused attribute node; it builds one
// or two controls over the value cell, fills and bounds them by the
// attribute's type, and stores every change of a control at once into the
// node: the value, the changed state when the value differs, and the edited
// event, so that the frame applies its dependencies while the editor stays
// open. There is no commit step: ending the edit only hides the controls.
//
// The tree holds the link for one edit; the link owns its controls, which
// are children of the tree's viewport, so neither outlives the tree. Changes
// fired while the controls are being prepared store nothing. A Boolean,
// font-style or justification cell acts on the pointer only when the editor
// opens from a mouse click inside that node's value cell; an editor opened by
// a focus change from the keyboard stores nothing.
//
// Main thread only.
#include "kernel/attributes/frame/GrfAttrEditControls.h"
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/objects/MapObject.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The link's own protocol beside the tree's: the stopping flag (set when the
// edit ended, and by the frame while the left button is held on the edited
// node), the controls by index, and a repaint of them.
class IGrfAttrEditLink : public IVTEditLink
{
public:
    virtual bool Stopping() const = 0;
    virtual void SetStopping(bool Value) = 0;
    virtual QWidget* GetEditControl(int Index) const = 0;
    virtual void Update() = 0;
};

// Hands each definition of DefKind (134 point, 135 line, 136 hatch) of a
// graphic file to Proc in key order, so in ascending number; nothing when the
// file cannot be opened.
void ForEachGrfDefinition(TLayerType LayerType, const TIdaFullName& Table, uint8_t DefKind,
                          const std::function<void(const IMapObjectPtr& Definition)>& Proc);

// The entries of the plain value lists (text adaptation, dimension units
// and arrows, display modes, line layouts, symbol rotations, cross-outs,
// map units), in the order of their values; empty for other types.
const QStringList& GrfAttrListEntries(TGrfAttrType Type);

// Decimals, bounds and step of a number edit.
struct TGrfAttrNumBounds
{
    int Decimals = 0;
    double MinValue = 0;
    double MaxValue = 0;
    double Increment = 1;
};

// Map sizes by unit and by the definition context of the user interface
// (0 in the map application, 1 to 3 while the definition editor edits point,
// line or hatch definitions, where metres take a decimal more).
TGrfAttrNumBounds GrfMapSizeBounds(TMapUnit Unit, int DefinitionContext);
// Whether a map size of this attribute and object kind may go down to 0:
// the dimension's text space, rip and lap of one kind, and the pen of texts
// and pictures.
bool GrfMapSizeFromZero(TGrfAttrKind AttrKind, uint8_t ObjKind);
// Own pen sizes by the entry of the unit list: 0 "neměnit", then metres,
// points, pixels and dynamic units.
TGrfAttrNumBounds GrfOwnPenSizeBounds(int Entry);
TGrfAttrNumBounds GrfAngleBounds(TMapAngleFormat Format);
// The longest text a number edit takes: its decimals, the longer text of its
// two bounds and one more; 0 (no limit) without bounds.
int GrfNumberMaxLength(int Decimals, const QVariant& MinValue, const QVariant& MaxValue);
// Gives Edit new decimals, step and bounds (Null for none), in the order that
// never puts the minimum above the maximum, and the matching text length.
void ApplyGrfNumBounds(TcrSpinEdit& Edit, int Decimals, const QVariant& MinValue, const QVariant& MaxValue,
                       double Increment);

class TGrfAttrEditLink : public QObject,
                         public IGrfAttrEditLink,
                         public std::enable_shared_from_this<TGrfAttrEditLink>
{
    Q_OBJECT

public:
    // The graphic file of the definitions and the parameters the frame
    // prepared for the attribute's type (TGrfAttributesFrame::EditorParams).
    TGrfAttrEditLink(TLayerType LayerType, const QString& DatabaseName, const QString& TableName,
                     const QString& Password, const TGrfAttrEditParams& Params);
    ~TGrfAttrEditLink() override;

    // ---- the tree's protocol ----
    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    QRect GetBounds() override;
    // Builds and fills the controls for the node's attribute type; false
    // (with a line in the log and no control) for a node that is no
    // attribute node or an attribute type without an editor.
    bool PrepareEdit(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column) override;
    void ProcessMessage(QEvent* Message) override;
    void SetBounds(const QRect& R) override;

    // ---- the link's own ----
    bool Stopping() const override { return FStopping; }
    void SetStopping(bool Value) override { FStopping = Value; }
    bool CanStop() const { return !FStopping; }
    QWidget* GetEditControl(int Index) const override;
    int EditControlCount() const { return int(FEditControls.size()); }
    void Update() override;

    // The caption of the first entry of a definition-link list (the frame's
    // definition source).
    void SetDefinitionSourceCaption(const QString& Value) { FDefinitionSourceCaption = Value; }
    // The point, in the tree's viewport, of the mouse press during which the
    // editor opens; none when it opens otherwise.
    void SetOpeningClick(const QPoint& Pos) { FOpeningClick = Pos; }
    // Raised after every value stored, for the node and column edited.
    std::function<void(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)> OnEdited;

    // Reads the controls into the node; marks it changed when the value
    // differs; raises OnEdited. Does nothing while the controls are prepared.
    void StoreEditorValue();
    // The unit now chosen of a map size or own pen size gives the value
    // edit its decimals, step, bounds and text length; a number those
    // change is stored again.
    void ApplyUnitBounds();

    TCustomVirtualStringTree* Tree() const { return FTree; }
    PVirtualNode Node() const { return FNode; }
    int Column() const { return FColumn; }
    bool Updating() const { return FUpdating; }
    TGrfAttrType AttrType() const { return FAttrType; }
    const TGrfAttrEditParams& Params() const { return FParams; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TGrfAttrNodeRec* NodeRec() const;
    template <class T>
    T* Control(int Index) const
    {
        return dynamic_cast<T*>(GetEditControl(Index));
    }
    template <class T>
    T* AddControl();
    void BuildControls(const TGrfAttrNodeRec& Rec);
    void BuildNumberEdit(TcrSpinEdit& Edit, const TGrfAttrDef& Def);
    void BuildColor(const QVariant& Value, bool Own);
    void BuildMapSize(const QVariant& Value);
    void BuildOwnPenSize(const QVariant& Value);
    void BuildStyles(const QVariant& Value);
    void BuildDefLinks(const QVariant& Value);
    void BuildDefinitions(const QVariant& Value);
    TGrfAttrComboBox* BuildList(const QStringList& Items, const QVariant& Value, int Limit = -1);
    TGrfAttrComboBox* BuildSamples(TGrfAttrListDraw Draw, int Count, const QVariant& Value);
    TGrfAttrToolBar* BuildToolBar(const QStringList& Hints, const std::vector<int>& Images,
                                  TGrfAttrToolBar::TButtonKind Kind);
    QVariant ReadControls(const QVariant& Former);
    QVariant ReadColor(const QVariant& Former);
    // The click that opened the editor presses a check box or a button.
    void ClickOnOpening();
    void SearchDefinition();
    void EditText();
    void ChooseFile();
    void RouteKeyToTree(QKeyEvent* Key);
    void Detach(QWidget* Control);
    // The definition context of the user interface (0 without one).
    static int DefinitionContext();

    TLayerType FLayerType;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    TGrfAttrEditParams FParams;
    std::vector<QPointer<QWidget>> FEditControls;
    QPointer<TCustomVirtualStringTree> FTree;
    PVirtualNode FNode = nullptr;
    int FColumn = -1;
    bool FUpdating = false;
    bool FStopping = false;
    // The edit ended (the stopping flag also stands while a button is held).
    bool FEnded = false;
    TGrfAttrKind FAttrKind = akNone;
    TGrfAttrType FAttrType = atNone;
    uint8_t FObjKind = 0;
    QString FDefinitionSourceCaption;
    std::optional<QPoint> FOpeningClick;
    QRect FCellRect;
};
