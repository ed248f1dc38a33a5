#pragma once
// The controls of the police form's numbered items, shared by the accident
// dialog and its vehicle and person detail dialogs: a code-book picker bound
// to the item's code book, or a number edit; their values pass as doubles
// (every item is a 16- or 32-bit integer or a float, all exact in a double).
// Main thread only.
#include "accidents/data/NehodaPolRecords.h"

#include <QString>

#include <cstdint>
#include <vector>

class QFormLayout;
class QWidget;

// A new control for an item: a picker of the code book Book, or, without a
// book, a number edit with Decimals places limited to Min..Max.
QWidget* NewPolItemControl(QWidget* Parent, const QString& Name, const char* Book, int Decimals = 0,
                           double Min = 0, double Max = 0);
void SetPolItemValue(QWidget* Control, double Value);
double PolItemValue(QWidget* Control);
void SetPolItemReadOnly(QWidget* Control, bool ReadOnly);
bool PolItemReadOnly(QWidget* Control);
// Adds the row "Caption: control unit" to Form.
void AddPolItemRow(QFormLayout* Form, const QString& Caption, QWidget* Control, const char* Unit = nullptr);
// The text of Code in the code book Book through the thread's code-book
// manager; empty when there is no manager or no such item.
QString PolCodeText(const QString& Book, int64_t Code);

// One vehicle item of the police form (44 to 58).
struct TVozidloItem
{
    const char* Name;
    const char* Caption;
    const char* Book; // null: a number
    bool SecondPage;  // items 51 to 58
    double (*Get)(const TDataVozidlo&);
    void (*Set)(TDataVozidlo&, double);
    double Min;
    double Max;
    const char* Unit;
    bool Damage; // the damage on the vehicle
};

// The vehicle items in the order of the form.
const std::vector<TVozidloItem>& VozidloItems();
