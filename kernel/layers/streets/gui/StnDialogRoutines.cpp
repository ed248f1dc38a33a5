/*
 * Builds and fills the parts that street-network dialogs have in common: code combos, labelled
 * grid rows, history and location pages, and memos that list the areas an object meets. The page
 * makers return a struct of edits, which the matching Show functions later fill from a record.
 * Area names, picks and intersections come from layers reached through the global Map, looked up
 * afresh on each call and tested for null, so without a map or layer that part is left out. The
 * memo fillers keep no state here; the caller owns the flag that says a text was already computed.
 */
#include "kernel/layers/streets/gui/StnDialogRoutines.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/objects/GrfRoutines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Select works on a copy, so a pick that returns false leaves both Number and the edit's text as
// they were. A null layer does the same.
template <class TLayer>
void PickAreaOf(const std::shared_ptr<TLayer>& Layer, int32_t& Number, TcrComboEdit& Edit)
{
    int32_t number = Number;
    if (Layer && Layer->Select(number)) {
        Number = number;
        Edit.setText(Layer->GetName(number, QString()));
    }
}

} // namespace

QString StnUserName(uint32_t User)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString();
}

// Each line reads "code=text": the text is shown and the code is kept as the item's data, where
// SelectedCode reads it. With the lines "1=A" and "02=B" and Code 2, the codes are compared as
// numbers, so the second item (index 1) is selected. Of duplicate codes the first wins.
void FillCodeCombo(TcrComboBox& Combo, const QStringList& List, int32_t Code)
{
    Combo.clear();
    int selected = -1;
    for (const QString& line : List) {
        const qsizetype eq = line.indexOf(u'=');
        const QString code = eq < 0 ? line : line.left(eq);
        bool ok = false;
        // toInt gives 0 for text that is no number, so without ok such a line would match Code 0.
        // The count taken before addItem is the index this item is about to get.
        if (selected < 0 && code.trimmed().toInt(&ok) == Code && ok)
            selected = Combo.count();
        Combo.addItem(eq < 0 ? QString() : line.mid(eq + 1), code);
    }
    // Needed also when nothing matched: Qt makes the first item added to an empty combo current,
    // and -1 takes that choice back.
    Combo.setCurrentIndex(selected);
}

// Code is the fallback when no item is chosen. Passing the record's own code therefore preserves a
// value that the list given to FillCodeCombo didn't contain.
int32_t SelectedCode(const TcrComboBox& Combo, int32_t Code)
{
    const int index = Combo.currentIndex();
    if (index < 0)
        return Code;
    return Combo.itemData(index).toString().trimmed().toInt();
}

// Gives an empty icon when the resources are absent, the list isn't loaded or Image is at or past
// its count.
QIcon AppIcon(int Image)
{
    const TBtnImageList* list = AplikRes() ? &AplikRes()->ImagesGUI : nullptr;
    return list && list->Loaded() && Image < list->ImageCount() ? list->GetIcon(Image) : QIcon();
}

void SetButtonImage(QAbstractButton* Button, int Image)
{
    // The index stays on the button as a property, so it can be read back even when the icon came
    // out empty.
    Button->setProperty("ImageIndex", Image);
    Button->setIcon(AppIcon(Image));
}

TcrEdit* ShownEdit(QWidget* Parent, const char* Name)
{
    auto* edit = new TcrEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->SetReadOnly(true);
    return edit;
}

QLabel* Label(const QString& Caption, QWidget* Buddy, QWidget* Parent)
{
    auto* label = new QLabel(Caption, Parent);
    label->setBuddy(Buddy);
    return label;
}

// The caption takes one cell at Column and the edit starts in the next one, so a row covers
// ColumnSpan + 1 columns.
void AddRow(QGridLayout* Grid, int Row, const QString& Caption, QWidget* Edit, int Column, int ColumnSpan)
{
    // The label's parent is the one the layout gives it in the end.
    QWidget* parent = Grid->parentWidget() ? Grid->parentWidget() : Edit->parentWidget();
    Grid->addWidget(Label(Caption, Edit, parent), Row, Column);
    Grid->addWidget(Edit, Row, Column + 1, 1, ColumnSpan);
}

TcrPage* AddPage(TcrPageControl* Pages, const char* Name, const QString& Caption)
{
    return AddScrollingPage(Pages, Name, Caption);
}

void PickDistrict(int32_t& Number, TcrComboEdit& Edit)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    PickAreaOf(layers ? layers->GetDst() : nullptr, Number, Edit);
}

void PickCadaster(int32_t& Number, TcrComboEdit& Edit)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    PickAreaOf(layers ? layers->GetCad() : nullptr, Number, Edit);
}

// A missing layer leaves its edit's text untouched rather than clearing it.
void ShowLocationNames(const TLocationEdits& Edits, int32_t District, int32_t Cadaster)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr)
        Edits.Cadaster->setText(cad->GetName(Cadaster, QString()));
    if (const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr)
        Edits.District->setText(dst->GetName(District, QString()));
}

THistoryEdits MakeHistoryPage(QWidget* Page, const char* CreationTimeName, const char* UpdateTimeName)
{
    const auto date = [Page](const char* Name) {
        auto* edit = new TcrDateEdit(Page);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetReadOnly(true);
        return edit;
    };
    const auto time = [Page](const char* Name) {
        auto* edit = new TcrTimeEdit(Page);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetReadOnly(true);
        return edit;
    };
    THistoryEdits e;
    e.CreationUser = ShownEdit(Page, "CreationUserEdi");
    e.UpdateUser = ShownEdit(Page, "UpdateUserEdi");
    e.CreationDate = date("CreationDateEdi");
    e.CreationTime = time(CreationTimeName);
    e.UpdateDate = date("UpdateDateEdi");
    e.UpdateTime = time(UpdateTimeName);
    // Installs itself as Page's layout, so Page must not have one yet. Column 0 holds captions;
    // the user edits span columns 1 and 2 to line up with the date and time pairs below them.
    auto* grid = new QGridLayout(Page);
    AddRow(grid, 0, QStringLiteral("Založil"), e.CreationUser, 0, 2);
    AddRow(grid, 1, QStringLiteral("Datum založení"), e.CreationDate);
    grid->addWidget(e.CreationTime, 1, 2);
    AddRow(grid, 2, QStringLiteral("Změnil"), e.UpdateUser, 0, 2);
    AddRow(grid, 3, QStringLiteral("Datum změny"), e.UpdateDate);
    grid->addWidget(e.UpdateTime, 3, 2);
    grid->setRowStretch(4, 1);
    return e;
}

void ShowHistory(const THistoryEdits& Edits, const THistoryRec& History)
{
    Edits.CreationUser->setText(StnUserName(History.CreationUser));
    Edits.CreationDate->SetDate(std::floor(History.CreationTime));
    Edits.CreationTime->SetTime(History.CreationTime - std::floor(History.CreationTime));
    Edits.UpdateUser->setText(StnUserName(History.UpdateUser));
    Edits.UpdateDate->SetDate(std::floor(History.UpdateTime));
    Edits.UpdateTime->SetTime(History.UpdateTime - std::floor(History.UpdateTime));
}

// The handlers are copied into the edits' callbacks, so whatever they capture must live as long as
// the edits can be clicked. Both must be callable, since an empty std::function throws when
// invoked.
TLocationEdits MakeLocationPage(QWidget* Page, const std::function<void()>& DistrictClick,
                                const std::function<void()>& CadasterClick)
{
    TLocationEdits e;
    e.District = new TcrComboEdit(Page);
    e.District->setObjectName(QStringLiteral("DistrictEdi"));
    e.District->OnButtonClick = [DistrictClick](QObject*) { DistrictClick(); };
    e.Cadaster = new TcrComboEdit(Page);
    e.Cadaster->setObjectName(QStringLiteral("CadasterEdi"));
    e.Cadaster->OnButtonClick = [CadasterClick](QObject*) { CadasterClick(); };
    e.Intersection = new TcrMemo(Page);
    e.Intersection->setObjectName(QStringLiteral("IntersectionEdi"));
    e.Intersection->SetReadOnly(true);
    auto* grid = new QGridLayout(Page);
    AddRow(grid, 0, QStringLiteral("Městská část"), e.District);
    AddRow(grid, 1, QStringLiteral("Katastr"), e.Cadaster);
    grid->addWidget(Label(QStringLiteral("Vypočtené průniky s pasivními vrstvami"), e.Intersection, Page), 2, 0, 1, 2);
    grid->addWidget(e.Intersection, 3, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return e;
}

namespace {

void AppendIntersections(QStringList& Lines, const QString& Heading, const TIntersections& Items,
                         const std::function<QString(int32_t)>& Name)
{
    Lines << Heading;
    // Sorting needs a copy because Items is the caller's constant list. A size of 0.125 becomes
    // 12.5, rounds to 12 and is shown as 0.12.
    TIntersections sorted = Items;
    SortIntersections(sorted);
    for (const TIntersection& item : sorted)
        // The length to whole centimetres, ties to the even one.
        Lines << QStringLiteral("  ") + Name(item.Number) + QStringLiteral(" - ") +
                     FloatToStr(std::nearbyint(item.Size * 100) / 100) + QStringLiteral(" m");
    Lines << QString();
}

} // namespace

// A layer that is present writes its heading and closing blank line even when it reports no
// intersection; an absent layer writes nothing.
void AppendAreaIntersections(QStringList& Result, const TLines& Lines)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr)
        AppendIntersections(Result, QStringLiteral("Městské části:"), dst->LineIntersection(Lines),
                            [&](int32_t n) { return dst->GetName(n, QString()); });
    if (const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr)
        AppendIntersections(Result, QStringLiteral("Katastry:"), cad->LineIntersection(Lines),
                            [&](int32_t n) { return cad->GetName(n, QString()); });
    if (const std::shared_ptr<ILayerSec> sec = layers ? layers->GetSec() : nullptr)
        AppendIntersections(Result, QStringLiteral("Oblasti:"), sec->LineIntersection(Lines),
                            [&](int32_t n) { return sec->Name(n, QString()); });
}

namespace {

// The share of the point an area must hold to be the one it lies in.
constexpr double cLocateShare = 0.5;

void AppendArea(QStringList& Lines, const QString& Heading, int32_t Number, const std::function<QString(int32_t)>& Name)
{
    // A number of zero or less means no area, and then the heading is dropped as well, unlike in
    // AppendIntersections.
    if (Number <= 0)
        return;
    Lines << Heading << QStringLiteral("  ") + Name(Number) << QString();
}

} // namespace

void AppendAreaLocations(QStringList& Result, const std::shared_ptr<IGrfObject>& Obj)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr)
        AppendArea(Result, QStringLiteral("Městská část:"), dst->Locate(Obj, cLocateShare),
                   [&](int32_t n) { return dst->GetName(n, QString()); });
    if (const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr)
        AppendArea(Result, QStringLiteral("Katastr:"), cad->Locate(Obj, cLocateShare),
                   [&](int32_t n) { return cad->GetName(n, QString()); });
    if (const std::shared_ptr<ILayerSec> sec = layers ? layers->GetSec() : nullptr)
        AppendArea(Result, QStringLiteral("Oblast:"), sec->Locate(Obj, cLocateShare),
                   [&](int32_t n) { return sec->Name(n, QString()); });
}

TcrMemo* PageMemo(TcrPage* Page, const char* Name, bool ReadOnly)
{
    auto* memo = new TcrMemo(Page->widget());
    memo->setObjectName(QString::fromLatin1(Name));
    memo->SetReadOnly(ReadOnly);
    (new QVBoxLayout(Page->widget()))->addWidget(memo);
    return memo;
}

// Ties go to the even metre in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
QString WholeMetres(double Length)
{
    return FloatToStrGrouped(0, false, std::nearbyint(Length));
}

// Caption is joined directly to the number, so it must bring its own colon and space.
QString LengthLine(const QString& Caption, double Length)
{
    return Caption + WholeMetres(Length) + QStringLiteral(" m");
}

// Done belongs to the caller, who sets it back to false to have the lines computed again.
void ShowOnce(bool& Done, TcrMemo& Memo, const std::function<QStringList()>& Lines)
{
    if (Done)
        return;
    // Set before Lines runs, so a call arriving meanwhile returns at once; it also stays set if
    // Lines throws.
    Done = true;
    Memo.setPlainText(Lines().join(u'\n'));
}

void ShowLocation(bool& Done, TcrMemo& Memo, const std::function<QString()>& Text)
{
    if (Done)
        return;
    Done = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard takes the wait cursor off on every way out, including an exception from Text.
    // Override cursors stack, so each set needs its own restore.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Emptied first so that no earlier text remains if Text throws.
    Memo.clear();
    Memo.setPlainText(Text());
}
