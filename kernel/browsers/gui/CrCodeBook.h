#pragma once
// The code-book picker: a combo box for one code of one code book, limited to
// the children of one parent code. It shows a single line for its current
// value and fills its list with the active items when it is dropped down or
// entered; its colour and hint tell whether the value is an active item.
//
// It reads the code books only through the calling thread's code-book
// manager (CodeBookThreadMgr), which the database tools set while they are
// active; without one it shows a fixed line instead of data. User-interface
// thread only.
#include "kernel/controls/CrEdits.h"
#include "kernel/base/gui/HintMarkup.h"
#include "kernel/forms/InputEditDlg.h"

#include <QString>

#include <cstdint>

class TcrCodeBook : public TcrCodeBookBase
{
public:
    explicit TcrCodeBook(QWidget* Parent = nullptr);

    // Whether an active item with a picture shows the picture as its hint.
    bool PictureHint() const { return FPictureHint; }
    void SetPictureHint(bool Value) { FPictureHint = Value; }
    QString CodeBookName() const { return FCodeBookName; }
    void SetCodeBookName(const QString& Value) override;
    int64_t ParentCode() const { return FParentCode; }
    void SetParentCode(int64_t Value);
    int64_t Code() const override { return FCode; }
    void SetCode(int64_t Value) override;
    // Whether the current value is an active item of the code book.
    bool Valid() const { return FValid; }
    bool CodeExists(int64_t Code) const;
    QString Hint() const { return HintMarkup(*this); }

    // The control is set up: its height from its font, its background from
    // its state. Runs at the end of construction; call again after a change
    // of the font.
    void Loaded();
    // The height := the font's text height + 6 pixels.
    void AdjustHeight();
    // Fills the list: a first line for a current value that is missing or
    // inactive, then the active children of the parent code, the current
    // one selected. Opening the list and entering the control call it.
    void DropDown();
    // Shows the single line of the current value.
    void RefreshItem();

    // The user picked a line.
    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void ApplyStateColor() override;

private:
    // The line picked by the user becomes the code.
    void Change(int Index);
    void SetValid(bool Value);
    // The hint of a valid item: its picture's markup where it has one.
    void SetActiveHint(const QString& Caption, const QString& Text);

    QString FCodeBookName;
    int64_t FParentCode = 0;
    int64_t FCode = 0;
    bool FPictureHint = true;
    bool FValid = false;
};

// Lets the value-entry dialog create code-book pickers; called at start-up.
void RegisterCodeBookPicker();
