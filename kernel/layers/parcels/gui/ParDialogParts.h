#pragma once
// The parts the parcel searches share: the area edit whose button picks an
// area, the bounded whole-number edits, and the OK / "Návrat" buttons.
#include <functional>

class QDialog;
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
