#pragma once
// In-place cell editors of the tree view: a link that the tree asks for in
// OnCreateEditor makes one editor control of a chosen kind, lays it over the
// cell, loads it from the cell text, reports the edited value to the host
// (at once or when the edit ends) and writes the result back as the cell
// text.
//
// Lifetime: the editor holds its link (FRefLink); the tree holds it only for
// the edit. Ending or cancelling releases the editor with deleteLater, and
// with it the link. The editor is a child of the tree, so it never outlives
// it; a link whose tree is gone does nothing.
#include "kernel/base/Exceptions.h"
#include "kernel/controls/ColorPickerButton.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/VirtualTree.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

// A control handed where the program's own kind was needed.
KARBO_DECLARE_EXCEPTION(EInvalidCast, Exception)

enum TVTEditorType { etEdit, etNumeric, etSpin, etDate, etTime, etComboBox, etComboEdit, etCheckBox, etColor };

class IcrVTEditorLink;
using IcrVTEditorLinkPtr = std::shared_ptr<IcrVTEditorLink>;

using TVTPrepareEditorEvent =
    std::function<void(IcrVTEditorLink& EditorLink, TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)>;
using TVTChangeEditedValueEvent = std::function<void(IcrVTEditorLink& EditorLink, TCustomVirtualStringTree* Tree,
                                                     PVirtualNode Node, int Column, const QVariant& NewValue)>;
using TVTOnGetTextEvent =
    std::function<QString(IcrVTEditorLink& EditorLink, TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)>;

class IcrVTEditorLink : public IVTEditLink
{
public:
    virtual QWidget* Editor() const = 0;
    virtual TVTEditorType EditorType() const = 0;
    // True: every change of the value is reported at once; false: the value
    // is reported once when the edit ends.
    virtual bool PromptChangeValue() const = 0;
    virtual void SetPromptChangeValue(bool Value) = 0;
    // Whether the value changed during this edit.
    virtual bool EditedValueChanged() const = 0;
    virtual TVTPrepareEditorEvent OnPrepareEditor() const = 0;
    virtual void SetOnPrepareEditor(const TVTPrepareEditorEvent& Value) = 0;
    virtual TVTChangeEditedValueEvent OnChangeEditedValue() const = 0;
    virtual void SetOnChangeEditedValue(const TVTChangeEditedValueEvent& Value) = 0;
};

class TcrVTEditorLink;

// What every cell editor adds to its control.
class TcrVTEditor
{
public:
    virtual ~TcrVTEditor() = default;
    // Frees the editor once the events under way are over; the link goes
    // with it when nobody else holds it.
    virtual void Release() = 0;

    IcrVTEditorLinkPtr FRefLink;
    TcrVTEditorLink* FLink = nullptr;
};

template <class Control>
class TcrVTEditorOf : public Control, public TcrVTEditor
{
public:
    explicit TcrVTEditorOf(QWidget* Parent) : Control(Parent) {}
    void Release() override { this->deleteLater(); }
};

class TcrVTEdit : public TcrVTEditorOf<TcrEdit>
{
public:
    using TcrVTEditorOf::TcrVTEditorOf;
};

class TcrVTNumericEdit : public TcrVTEditorOf<TcrNumericEdit>
{
public:
    using TcrVTEditorOf::TcrVTEditorOf;
};

class TcrVTSpinEdit : public TcrVTEditorOf<TcrSpinEdit>
{
public:
    using TcrVTEditorOf::TcrVTEditorOf;
};

class TcrVTDateEdit : public TcrVTEditorOf<TcrDateEdit>
{
public:
    using TcrVTEditorOf::TcrVTEditorOf;
};

class TcrVTTimeEdit : public TcrVTEditorOf<TcrTimeEdit>
{
public:
    using TcrVTEditorOf::TcrVTEditorOf;
};

// Items of the form name=value show their values; the list is as wide as
// its widest item.
class TcrVTComboBox : public TcrVTEditorOf<TcrComboBox>
{
public:
    explicit TcrVTComboBox(QWidget* Parent);
    // The width the drop-down list gets: the widest item (its value part)
    // plus 4, plus a scroll bar when not every item fits, at least the
    // combo box's own width.
    int DropDownWidth() const;
    void showPopup() override;
};

class TcrVTComboEdit : public TcrVTEditorOf<TcrComboEdit>
{
public:
    using TcrVTEditorOf::TcrVTEditorOf;
    QVariant Value() const { return FValue; }
    // Stores the value, reports a change and shows OnGetText's text when set.
    void SetValue(const QVariant& Value);
    TVTOnGetTextEvent OnGetText;

private:
    QVariant FValue;
};

class TcrVTCheckBox : public TcrVTEditorOf<TcrCheckBox>
{
public:
    explicit TcrVTCheckBox(QWidget* Parent);
    // Raised when a click changed the state.
    TNotifyEvent OnChange;
};

class TcrVTColorButton : public TcrVTEditorOf<TColorPickerButton>
{
public:
    using TcrVTEditorOf::TcrVTEditorOf;
};

class TcrVTEditorLink : public QObject, public IcrVTEditorLink
{
    Q_OBJECT

public:
    // The link with a new editor of that kind, owned by Owner (the hosts pass
    // the tree). The editor holds the link.
    static std::shared_ptr<TcrVTEditorLink> Create(QWidget* Owner, TVTEditorType EditorType);
    ~TcrVTEditorLink() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    QRect GetBounds() override;
    // Raises EInvalidCast when Tree is not the program's tree view.
    bool PrepareEdit(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column) override;
    void ProcessMessage(QEvent* Message) override;
    void SetBounds(const QRect& R) override;

    QWidget* Editor() const override { return FEditor; }
    TVTEditorType EditorType() const override { return FEditorType; }
    bool PromptChangeValue() const override { return FPromptChangeValue; }
    void SetPromptChangeValue(bool Value) override { FPromptChangeValue = Value; }
    bool EditedValueChanged() const override { return FEditedValueChanged; }
    TVTPrepareEditorEvent OnPrepareEditor() const override { return FOnPrepareEditor; }
    void SetOnPrepareEditor(const TVTPrepareEditorEvent& Value) override { FOnPrepareEditor = Value; }
    TVTChangeEditedValueEvent OnChangeEditedValue() const override { return FOnChangeEditedValue; }
    void SetOnChangeEditedValue(const TVTChangeEditedValueEvent& Value) override { FOnChangeEditedValue = Value; }

    // The value the editor holds now, and the text it writes back.
    QVariant GetEditedValue() const;
    QString GetEditedText() const;
    // The edited value changed: noted, and reported at once when prompting.
    void EditorChange();
    bool Stopping() const { return FStopping; }
    // The cell of the edit (null and -1 before PrepareEdit).
    TcrCustomTreeView* Tree() const { return FTree; }
    PVirtualNode Node() const { return FNode; }
    int Column() const { return FColumn; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit TcrVTEditorLink(TVTEditorType EditorType) : FEditorType(EditorType) {}
    void loadFromText(const QString& Text);
    void connectChanges();
    void detach();
    bool handleKey(QKeyEvent* Key);
    void reportChange(const QVariant& Value);

    QPointer<TcrCustomTreeView> FTree;
    PVirtualNode FNode = nullptr;
    int FColumn = -1;
    QPointer<QWidget> FEditor;
    TVTEditorType FEditorType;
    bool FPromptChangeValue = true;
    bool FEditedValueChanged = false;
    TVTPrepareEditorEvent FOnPrepareEditor;
    TVTChangeEditedValueEvent FOnChangeEditedValue;
    bool FStopping = false;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    // The last value reported, so that a text change that leaves the value
    // of a number, date or time as it was is not reported as a change.
    QVariant FLastValue;
    bool FConnected = false;
};

// Whether every ancestor of Node below the tree's root is expanded.
bool AllParentsExpanded(const TCustomVirtualStringTree& Tree, PVirtualNode Node);

// The name of a colour among the named ones (the standard ones first),
// else its number as "$" and eight hexadecimal digits.
QString ColorToString(TColor Color);
// A colour from its name ("clRed", "clBtnFace") or number (decimal, or
// hexadecimal after "$" or "0x"); false when the text is neither.
bool TryStringToColor(const QString& Text, TColor& Color);
