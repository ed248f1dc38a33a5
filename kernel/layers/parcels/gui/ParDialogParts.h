#pragma once
// The parts the parcel searches and browsers share: the area edit whose
// button picks an area, the bounded whole-number edits, the OK / "Návrat"
// buttons, and a browser's tool-bar command.
#include <functional>

class QAction;
class QDialog;
class QObject;
class QString;
class QToolBar;
class QGridLayout;
class QPushButton;
class QWidget;
class TcrComboEdit;
class TcrNumericEdit;

// "crcCad" with the hint "Katastr"; typing is not allowed.
TcrComboEdit* ParAreaEdit(QWidget* Owner, std::function<void()> OnButton);
// 0 to Max, at most Digits digits when Digits is positive; starts at 0.
TcrNumericEdit* ParNumberEdit(QWidget* Owner, const char* Name, int Max, int Digits);
// "OkBtn" (default, runs OnOk) and "CancelBtn" (rejects) in a row of Grid.
void ParDialogButtons(QDialog& Dialog, QGridLayout& Grid, int Row, QPushButton*& Ok, QPushButton*& Cancel,
                      std::function<void()> OnOk);
// A command of a browser's tool bar named Name, its hint also its text.
QAction* ParToolAction(QToolBar* Bar, QObject* Owner, const char* Name, const QString& Hint);
