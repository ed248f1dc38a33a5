#pragma once
// What the record dialogs of the street network share: the layer they ask
// for code lists and names, the names of the users of the history stamps,
// and the combo boxes over the layer's code lists ("code=caption" lines, the
// captions shown, the code stored). Main thread only.
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/UserRecords.h"
#include "kernel/layers/networks/NetLayers.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QWidget;
class TcrComboBox;
class TcrComboEdit;
class TcrDateEdit;
class TcrMemo;
class TcrTimeEdit;
class TcrEdit;
class TcrPage;
class TcrPageControl;

// The street-network layer of the registry's layer manager; null without it.
using netlayers::StnLayer;
// A browser's picker of another table of the network: the user picks a
// value by Pick (a street, a section or a crossing in that table's own
// browser), then the file of that table's selection (by SelectionFile,
// with its messages) goes to Joined when it holds records, else the layer
// and the value picked to One. Nothing without the layer or a pick.
template <class TValue, class TFile, class TJoined, class TOne>
void PickFromNetwork(bool (ILayerStn::*Pick)(TValue&), std::shared_ptr<TFile> (ILayerStn::*SelectionFile)(bool),
                     TJoined Joined, TOne One)
{
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    TValue value{};
    if (!stn || !((*stn).*Pick)(value))
        return;
    const std::shared_ptr<TFile> selection = ((*stn).*SelectionFile)(true);
    if (selection && selection->RecordCount() > 0)
        Joined(*selection);
    else
        One(*stn, value);
}
// The name of the user of that number; empty without the system administration.
QString StnUserName(uint32_t User);

// Fills Combo with the captions of the lines of List in their order, each
// item keeping its line's code, and selects the first line whose code is
// Code (none when no line has it).
void FillCodeCombo(TcrComboBox& Combo, const QStringList& List, int32_t Code);
// The code of the selected line: Code when no line is selected, 0 when the
// selected line's code is no number.
int32_t SelectedCode(const TcrComboBox& Combo, int32_t Code);

// Image Image of the application's GUI list; none when the list lacks it.
QIcon AppIcon(int Image);
// A button's picture from the application's list, its number kept in the
// property "ImageIndex" as the tool items keep theirs.
void SetButtonImage(QAbstractButton* Button, int Image);
// A read-only edit named Name.
TcrEdit* ShownEdit(QWidget* Parent, const char* Name);
// A caption whose mnemonic focuses Buddy.
QLabel* Label(const QString& Caption, QWidget* Buddy, QWidget* Parent);
// One row of a page's grid: Caption (focusing Edit) at Column, then Edit
// spanning ColumnSpan columns.
void AddRow(QGridLayout* Grid, int Row, const QString& Caption, QWidget* Edit, int Column = 0, int ColumnSpan = 1);
// A scrolling page named Name at the end of Pages, with an empty widget.
TcrPage* AddPage(TcrPageControl* Pages, const char* Name, const QString& Caption);
// Lets the user pick a district (a cadastre) of the registry's layer, when
// there is one, starting at Number; a pick goes into Number and its name
// into Edit.
void PickDistrict(int32_t& Number, TcrComboEdit& Edit);
void PickCadaster(int32_t& Number, TcrComboEdit& Edit);

// The read-only edits of a record's history page: who made and who last
// changed the record, with the dates and the times.
struct THistoryEdits
{
    TcrEdit* CreationUser = nullptr;
    TcrDateEdit* CreationDate = nullptr;
    TcrTimeEdit* CreationTime = nullptr;
    TcrEdit* UpdateUser = nullptr;
    TcrDateEdit* UpdateDate = nullptr;
    TcrTimeEdit* UpdateTime = nullptr;
};
// Lays the history edits out on Page ("Založil", "Datum založení", "Změnil",
// "Datum změny"); the time edits take the names given.
THistoryEdits MakeHistoryPage(QWidget* Page, const char* CreationTimeName, const char* UpdateTimeName);
// Shows History: the users' names, the dates and the times of day.
void ShowHistory(const THistoryEdits& Edits, const THistoryRec& History);

// The location page of a record dialog: the district and the cadastre, each
// with its pick button, and the read-only memo of the areas computed.
struct TLocationEdits
{
    TcrComboEdit* District = nullptr;
    TcrComboEdit* Cadaster = nullptr;
    TcrMemo* Intersection = nullptr;
};
// The names of a record's district and cadastre in the location page's
// edits, each from its layer where that is there.
void ShowLocationNames(const TLocationEdits& Edits, int32_t District, int32_t Cadaster);
TLocationEdits MakeLocationPage(QWidget* Page, const std::function<void()>& DistrictClick,
                                const std::function<void()>& CadasterClick);

// The areas of the district, cadastre and influence layers (each that
// exists) that Lines run through: per layer its heading ("Městské části:",
// "Katastry:", "Oblasti:"), then each area, longest first, as two blanks,
// its name, " - " and the length to whole centimetres with " m", then an
// empty line.
void AppendAreaIntersections(QStringList& Result, const TLines& Lines);
// The district, cadastre and influence area (each layer that exists) in
// which Obj (a point) lies: per area found its heading ("Městská část:",
// "Katastr:", "Oblast:"), two blanks and its name, then an empty line.
void AppendAreaLocations(QStringList& Result, const std::shared_ptr<IGrfObject>& Obj);
// The location page's memo computed by Text at the page's first showing
// (Done says it was), under the hourglass, which goes however the computing
// ends.
void ShowLocation(bool& Done, TcrMemo& Memo, const std::function<QString()>& Text);
// A page's memo filled at the page's first showing (Done says it was) with
// the lines Lines gives, one a line.
void ShowOnce(bool& Done, TcrMemo& Memo, const std::function<QStringList()>& Lines);

// A read-only (or not) memo named Name filling Page.
TcrMemo* PageMemo(TcrPage* Page, const char* Name, bool ReadOnly);
// A length in whole metres (halves to the even metre), grouped by three.
QString WholeMetres(double Length);
// A line of a length summary: Caption, the length in whole metres and " m".
QString LengthLine(const QString& Caption, double Length);
