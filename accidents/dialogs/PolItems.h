#pragma once
// The controls of the police form's numbered items, shared by the accident
// dialog and its vehicle and person detail dialogs: a code-book picker bound
// to the item's code book, or a number edit; their values pass as doubles
// (every item is a 16- or 32-bit integer or a float, all exact in a double).
// Main thread only.
#include "accidents/data/NehodaPolRecords.h"
#include "kernel/base/Exceptions.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/BaseForm.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

class QBoxLayout;
class QDialog;
class QFormLayout;
class QPushButton;
class QWidget;

// One numeric member of a record read and written as a double, with the
// limits of the member's type.
template <class TRec>
struct TPolAccess
{
    double (*Get)(const TRec&) = nullptr;
    void (*Set)(TRec&, double) = nullptr;
    double Min = 0;
    double Max = 0;
};

template <class TRec, auto Member>
TPolAccess<TRec> PolAccess()
{
    using T = std::remove_cvref_t<decltype(std::declval<TRec&>().*Member)>;
    return {[](const TRec& r) { return double(r.*Member); }, [](TRec& r, double v) { r.*Member = T(v); },
            double(std::numeric_limits<T>::lowest()), double(std::numeric_limits<T>::max())};
}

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
// A read-only item of a person or vehicle shown in detail: a picker of
// Book, or without one a number edit for a year.
QWidget* AddPolReadOnlyItem(QWidget* Parent, QFormLayout* Form, const char* Name, const char* Caption,
                            const char* Book);
// The single button "Návrat" of a detail dialog, which closes it.
QPushButton* AddPolReturnButton(QDialog* Dialog, QBoxLayout* Layout);
// Creates the detail dialog TDialog, fills it with Rec, shows it modally and
// frees it; an unexpected error is reported as every dialog reports it.
template <class TDialog, class TRecord>
void ShowPolDetail(const TRecord& Rec, const QString& ClassName)
{
    try {
        TDialog dialog;
        dialog.Fill(Rec);
        TAplikRes::ExecDialog(dialog);
    } catch (const Exception& e) {
        ShowDialogException(e, ClassName);
    }
}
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
    TPolAccess<TDataVozidlo> Field;
    const char* Unit;
};

// The vehicle items in the order of the form.
const std::vector<TVozidloItem>& VozidloItems();
