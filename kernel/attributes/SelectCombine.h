#pragma once
// The three radio buttons of every selection dialog that say how the new set
// meets the current selection (SelectResult.h), with their captions and
// hints, and the choice they give. Main thread only.
#include "kernel/attributes/SelectResult.h"

class QDialog;
class QPushButton;
class QRadioButton;
class QWidget;

struct TSelectCombineRadios
{
    QWidget* Panel = nullptr;
    QRadioButton* New = nullptr;
    QRadioButton* Disjunction = nullptr;
    QRadioButton* Conjunction = nullptr;
};

// A panel named PanelName on Parent holding the buttons in a row, named
// Prefix + "New", "Disjunction", "Conjunction" + Suffix ("" + ... + "Rad"
// gives NewRad, DisjunctionRad, ConjunctionRad); the first is ticked.
TSelectCombineRadios NewSelectCombineRadios(QWidget* Parent, const QString& PanelName, const QString& Prefix,
                                            const QString& Suffix);
// The same, also kept in a dialog's four fields.
TSelectCombineRadios NewSelectCombineRadios(QWidget* Parent, const QString& PanelName, const QString& Prefix,
                                            const QString& Suffix, QWidget*& Panel, QRadioButton*& New,
                                            QRadioButton*& Disjunction, QRadioButton*& Conjunction);
// The choice the buttons give.
TSelectCombine SelectCombineOf(const QRadioButton* Disjunction, const QRadioButton* Conjunction);
// Adding to and intersecting with the selection need one: the two buttons
// are enabled when it holds an object; a disabled choice falls back to new.
void EnableSelectCombine(const TSelectCombineRadios& Radios, bool SelectionHoldsObjects);
// The same, for the three buttons of a dialog, by the graphic-file layer's
// current selection.
void EnableSelectCombine(QRadioButton* New, QRadioButton* Disjunction, QRadioButton* Conjunction);

// The panel "Panel1" of a selection dialog with "Ok" (default; the caller
// connects it) and "Návrat" (rejects the dialog), right-aligned.
void NewOkCancelPanel(QDialog& Owner, QWidget*& Panel, QPushButton*& Ok, QPushButton*& Cancel);
