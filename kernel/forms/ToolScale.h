#pragma once
// The scaling of tool windows' and tool bars' controls to the user's
// control size (a percentage; 100 is the size the forms are designed for).

class QWidget;

// Scales the controls under Root from the control size Old to New percent:
// fonts to round(8 x New / 100) points (the forms' 8-point design), edit
// widths and combo lists by New / Old, trees' node heights to
// round(19 x New / 100); rounding to the nearest, ties to even.
void ScaleToolControls(QWidget* Root, int Old, int New);
// The font of tool items at a control size, in points.
int ToolFontPointSize(int ControlSize);
