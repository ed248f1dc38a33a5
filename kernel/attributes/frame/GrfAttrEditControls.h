#pragma once
// The controls that the in-place editor of the attribute tree lays over a
// value cell: number edits, the list (plain, red-marked or drawn with style
// samples), the palette button, the combo edit, the check box and the tool
// bar of check or radio buttons. Each is the program's control with a back
// reference to the edit link that made it; the link binds their change events,
// filters their keys and frees them. Main thread only.
#include "kernel/controls/ColorPaletteButton.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"

#include <QToolBar>

#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class TGrfAttrEditLink;

// What every control of the link carries: the link that made it. The link
// clears it before it lets the control go, so a control whose link is gone
// reaches nothing.
class TGrfAttrEditControl
{
public:
    virtual ~TGrfAttrEditControl() = default;
    TGrfAttrEditLink* FLink = nullptr;
};

// A floating-point number with the number display; the user may type.
class TGrfAttrFloatEdit : public TcrSpinEdit, public TGrfAttrEditControl
{
public:
    explicit TGrfAttrFloatEdit(QWidget* Parent);
};

class TGrfAttrIntegerEdit : public TcrSpinEdit, public TGrfAttrEditControl
{
public:
    explicit TGrfAttrIntegerEdit(QWidget* Parent);
};

// How the list draws its entries.
enum TGrfAttrListDraw {
    ldText,         // the entry's text
    ldCaption,      // "name=caption" lines shown as the caption 4 pixels from the left
    ldDefinition,   // "number=name" lines shown as "name (number)"
    ldDashStyle,    // the samples of the style routines, by entry
    ldStartCapStyle,
    ldEndCapStyle,
    ldCapZoomWidth,
    ldCapZoomHeight,
    ldCapShift,
    ldDashCap,
    ldHatchStyle
};

// A drop-down list drawn by its owner: entries in red where the link marks
// them, samples in white on the highlighted entry and in black on the others.
// An entry's text is what the list holds (a "name=value" line for the name
// lists); the value it carries, when it carries one, is its Qt::UserRole.
class TGrfAttrComboBox : public TcrComboBox, public TGrfAttrEditControl
{
public:
    static constexpr int RedRole = Qt::UserRole + 1;
    // The separator of "name=value" lines.
    static constexpr QChar NameValueSeparator = u'=';

    explicit TGrfAttrComboBox(QWidget* Parent);

    TGrfAttrListDraw DrawKind() const { return FDrawKind; }
    void SetDrawKind(TGrfAttrListDraw Value);
    int ListItemHeight() const { return FItemHeight; }
    void SetListItemHeight(int Value);
    // Adds an entry; Carried (when valid) is the value the entry stands for.
    int AddEntry(const QString& Text, const QVariant& Carried = QVariant(), bool Red = false);
    bool EntryRed(int Index) const;
    // The parts of a "name=value" entry; a line without the separator has an
    // empty name and is all value.
    QString EntryName(int Index) const;
    QString EntryValue(int Index) const;
    // The first entry whose name is Name; -1 when none.
    int IndexOfName(const QString& Name) const;
    // The text an entry is shown with (what ldCaption and ldDefinition make of it).
    QString EntryCaption(int Index) const;
    // Draws entry Index into Rect of Painter, highlighted or not.
    void DrawEntry(QPainter& Painter, int Index, const QRect& Rect, bool Highlighted) const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TGrfAttrListDraw FDrawKind = ldText;
    int FItemHeight = 16;
};

// The palette button of colour indexes.
class TGrfAttrColorPaletteButton : public TColorPaletteButton, public TGrfAttrEditControl
{
public:
    explicit TGrfAttrColorPaletteButton(QWidget* Parent);
};

// A text with a button that opens a dialog; the user may type.
class TGrfAttrComboEdit : public TcrComboEdit, public TGrfAttrEditControl
{
public:
    explicit TGrfAttrComboEdit(QWidget* Parent);
};

class TGrfAttrCheckBox : public TcrCheckBox, public TGrfAttrEditControl
{
public:
    explicit TGrfAttrCheckBox(QWidget* Parent);
    // Raised after the user changed the state (a mouse release that changed
    // it, or the space bar).
    TNotifyEvent OnChange;
};

// A row of buttons, 23 pixels wide, in the face colour of buttons with their
// hints shown and pictures of the shared image list. Check buttons toggle on
// their own; radio buttons of one group keep one of them pressed. Blank
// separators stand between buttons where asked, so that buttons and
// separators together step by 25 pixels.
class TGrfAttrToolBar : public QToolBar, public TGrfAttrEditControl
{
public:
    static constexpr int ButtonWidth = 23;
    static constexpr int SeparatorWidth = 2;

    explicit TGrfAttrToolBar(QWidget* Parent);

    enum TButtonKind { bkPlain, bkCheck, bkRadio };
    // Adds a button with the hint and the image of the shared list.
    QAction* AddButton(const QString& Hint, int ImageIndex, TButtonKind Kind);
    void AddSeparator();
    int ButtonCount() const { return int(FButtons.size()); }
    QAction* Button(int Index) const;
    // The button whose step of 25 pixels from the bar's left edge holds X;
    // -1 beyond the last one.
    int ButtonAtStep(int X) const;
    // Raised with the index of a clicked button.
    std::function<void(int Index)> OnButtonClick;

private:
    std::vector<QAction*> FButtons;
    QActionGroup* FRadioGroup = nullptr;
};
