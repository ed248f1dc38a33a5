#pragma once
// The scaling of tool windows' and tool bars' controls to the user's
// control size (a percentage; 100 is the size the forms are designed for).

class QWidget;

// Scales the controls under Root from the control size Old to New percent.
// The fonts of the program's trees, combo boxes, line edits, labels and tool
// buttons take ToolFontPointSize(New); line-edit widths and the minimum
// widths of combo lists grow by New / Old; the trees' node heights become
// round(19 x New / 100). Rounding is to the nearest, ties to even. A size of
// 0 or less changes nothing. Other widgets keep their look.
void ScaleToolControls(QWidget* Root, int Old, int New);
// The font of tool items at a control size, in points: round(8 x Size / 100)
// (the forms' 8-point design), at least 1.
int ToolFontPointSize(int ControlSize);
