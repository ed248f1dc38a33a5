/*
 * The four dialogs follow one cycle: the constructor builds the widgets, SetCarry lays carried
 * non-zero values over the record D, FormShow copies D into the edits, and OKBtnClick checks the
 * edits, writes them to D, calls the base and then marks the graphic object. D is changed on OK
 * only after the last check has passed, so a refused entry leaves the record as it was. The levels
 * build on each other: a section looks up its nodes, a node area its node and a section area its
 * section. Databases opened for such a lookup or for the accident figures are closed straight
 * after use.
 */
#include "accidents/dialogs/DbRedNetDlgs.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/AppVariants.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/dialogs/DialogParts.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/streets/gui/StreetLapProfileDlg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLine.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {

// Levels whose databases are opened from here: sections and node areas look up nodes, section
// areas look up sections, and the accident figures are read from level 10.
constexpr uint16_t cUzelLevel = 1;
constexpr uint16_t cUsekLevel = 2;
constexpr uint16_t cNehodaLevel = 10;
constexpr int cMaxStreetText = 16;
// Upper limit of a section's length in metres; it fits the 32-bit length field of the record.
constexpr qint64 cMaxLength = 9999999;

const QString cNodeRequired = QStringLiteral("Číslo uzlu redukované sítě musí být zadáno!");
const QString cNodeUsed = QStringLiteral("Číslo uzlu redukované sítě je již použito!");
const QString cNodesEqual = QStringLiteral("Čísla uzlů musí být různé!");

ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

// Null without a map, its layer manager or a street layer, so callers test the result before use.
std::shared_ptr<ILayerStn> Streets()
{
    const ILayerMgrPtr layers = Layers();
    return layers ? layers->GetStn() : nullptr;
}

// The labels name the reduced network in the "zefu" and "rzv"
// installations, the QXU network elsewhere.
bool ReducedWording()
{
    return AppVariantZefu() || AppVariantRzv();
}

TcrEdit* NumberEdit(QWidget* Parent, const char* Name)
{
    auto* edit = new TcrEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    // The filter concerns typing only; a number of 0 still has to be caught when OK is pressed.
    edit->SetKeyboardFilter(kfNumInteger);
    edit->SetIndicateAsRequired(true);
    return edit;
}

QLabel* Label(QWidget* Parent, const char* Name)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(QString::fromLatin1(Name));
    return label;
}

// The read-only memo of the page "Nehody", added as the second page.
QPlainTextEdit* NehodyPage(QTabWidget* Pages, QWidget*& Page)
{
    Page = new QWidget(Pages);
    Page->setObjectName(QStringLiteral("NehodySht"));
    auto* layout = new QVBoxLayout(Page);
    auto* memo = new QPlainTextEdit(Page);
    memo->setObjectName(QStringLiteral("NehodyEdi"));
    memo->setReadOnly(true);
    layout->addWidget(memo);
    // Index 1 places the page behind the first one. The section dialog adds its two direction
    // pages at 2 and 3 afterwards, so this insertion has to come before them.
    Pages->insertTab(1, Page, QStringLiteral("Nehody"));
    return memo;
}

// Lists the figures each time their page is shown.
template <class TDlg>
void ShowFiguresWithPage(TDlg* Dlg)
{
    // The dialog is the connection's context object, so Qt drops the connection when the dialog is
    // destroyed. The page is recognised by its widget and not by its index, so the order of the
    // tabs does not matter here. A template serves because the node and section dialogs have
    // equally named members but no common base that holds them.
    QObject::connect(Dlg->PageControl, &QTabWidget::currentChanged, Dlg, [Dlg](int Index) {
        if (Dlg->PageControl->widget(Index) == Dlg->NehodySht)
            Dlg->NehodyShtShow();
    });
}

QString Grouped(double Value)
{
    return FloatToStrGrouped(3, false, Value);
}

// The lines both figure lists share after the intensity; Node leaves out
// what only a section has.
QStringList NehodyLines(const TSumNehRec& S, bool Node, const QString& Intenzita)
{
    const auto n = [](int32_t Value) { return QString::number(Value); };
    QStringList lines = {
        QStringLiteral("Počet darad: ") + n(S.PocetDarad),
        QStringLiteral("Smrtelná zranění: ") + n(S.SZ),
        QStringLiteral("Těžká zranění: ") + n(S.TZ),
        QStringLiteral("Lehká zranění: ") + n(S.LZ),
        QStringLiteral("Celková škoda: ") + Grouped(S.CelkovaSkoda) + QStringLiteral(" Kč"),
        QString(),
    };
    // Only a node prints Intenzita; the section's caller passes an empty string that is not used.
    if (Node)
        lines << QStringLiteral("Intenzita (vjezdy): ") + Intenzita;
    lines << QStringLiteral("Relativní karbolinex: ") + Grouped(S.RelNeh);
    // A node's index is printed as a whole number, a section's through the grouped decimal format.
    lines << QStringLiteral("Index závažnosti: ") + (Node ? n(S.IZ) : Grouped(S.IZ));
    if (!Node)
        lines << QStringLiteral("Darad na 100m: ") + Grouped(S.Darad100m);
    lines << QString();
    // Caption and value sit in one entry, and the order here is the order on the page. A count of
    // 0 still gets its line.
    const std::pair<const char*, int32_t> counts[] = {
        {"Křižovatka: ", S.Krizovatka},
        {"Vozidlo a chodec: ", S.VozidloChodec},
        {"Mokro: ", S.Mokro},
        {"Řízení: ", S.Rizeni},
        {"SSZ Vypnuto: ", S.SSZVypnuto},
        {"Tram MHD: ", S.TramMHD},
        {"Bus MHD: ", S.BusMHD},
        {"Zastávka MHD: ", S.ZasMHD},
        {"Zaviněno chodcem: ", S.ZavinenoChodcem},
        {"Rychlost: ", S.Rychlost},
        {"Přednost: ", S.Prednost},
        {"Předjíždění: ", S.Predjizdeni},
        {"Způsob jízdy: ", S.ZpusobJizdy},
        {"Dopravní značení: ", S.DopravniZnaceni},
        {"Odbočení vlevo: ", S.OdboceniVlevo},
        {"Tramvaj vlevo: ", S.TramvajVlevo},
        {"Nedodržení vzdálenosti: ", S.NedodrzeniVzdalenosti},
        {"Nevěnování se řízení: ", S.NevRiz},
        {"Červené světlo: ", S.Stuj},
    };
    // The captions are UTF-8 literals with Czech letters that Latin-1 lacks, such as ř, hence
    // fromUtf8 and not fromLatin1.
    for (const auto& [caption, value] : counts)
        lines << QString::fromUtf8(caption) + n(value);
    return lines;
}

// The accident database of level 10 as it is; the figures never create it.
IDaradDbFilePtr NehodyDb()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    // The cast gives null both for no database and for one of another kind, so a caller needs a
    // single test. A caller that does get a database closes it after reading.
    return app ? std::dynamic_pointer_cast<IDaradDbFile>(app->PrimaryWorkDatabase(cNehodaLevel, false, false))
               : nullptr;
}

// The length of the section's line in the active graphic file; 0 when the
// file holds no line of that identifier.
double ActiveLineLength(const TGrfIdt& Idt)
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    // The cast also turns an object that is not a line into null, which ends as length 0.
    const auto line = file ? std::dynamic_pointer_cast<IObjLine>(file->ObjectRead(Idt)) : nullptr;
    return line ? line->LineLength() : 0;
}

// The object takes the level as its style and the node numbers as its
// stores, which the map and the localisation read.
void MarkObject(IGrfObject* Obj, uint16_t Level, int32_t Store1, int32_t Store2)
{
    // The dialogs pass FObj.get(), which may be null; there is nothing to mark then.
    if (!Obj)
        return;
    // A node numbered 12 gets style "1" and stores 0 and 12; a section from 12 to 15 gets style
    // "2" and stores 12 and 15.
    Obj->SetStyle(0, QString::number(Level));
    Obj->SetStore1(Store1);
    Obj->SetStore2(Store2);
}

// A carried 0 means that there is nothing to take over, so it must not wipe a value the record
// already has.
void CarryNonZero(int32_t& Field, int32_t Value)
{
    if (Value != 0)
        Field = Value;
}

} // namespace

// The template's body stands here and not in the header, so it can be instantiated only for
// dialogs implemented in this source.
template <class TRec>
bool TRedNetMaskDlg<TRec>::CheckNodePair(QLineEdit* Number1, QLineEdit* Number2, int32_t& Red1, int32_t& Red2)
{
    // Both outputs are set even if a check fails below, so callers copy them into D only after a
    // result of true.
    Red1 = NodeNumber(Number1);
    Red2 = NodeNumber(Number2);
    // CheckFailed returns nothing; the comma operator lets the warning and the false result share
    // one statement. The first failure ends the checks: 0 and 0 reports the first edit, 12 and 0
    // the second, and 12 and 12 puts the warning about equal numbers on the second.
    if (Red1 == 0)
        return CheckFailed(cNodeRequired, Number1), false;
    if (Red2 == 0)
        return CheckFailed(cNodeRequired, Number2), false;
    if (Red1 == Red2)
        return CheckFailed(cNodesEqual, Number2), false;
    return true;
}

QString IntenzitaPercent(int32_t Value, int32_t Base)
{
    // Avoids a division by zero, for instance in a direction without slow vehicles, whose share
    // labels then stay empty.
    if (Base <= 0)
        return QString();
    // The cast comes before the division: 30 of 120 gives 25 percent, where integer division would
    // give 0.
    return FloatToStrGrouped(1, false, double(Value) / Base * 100) + QStringLiteral(" %");
}

// The intensity is taken from the node's record, all other figures from the sums.
QStringList UzelNehodyLines(const TUzelRec& Uzel, const TSumNehRec& Sums)
{
    return NehodyLines(Sums, true, QString::number(Uzel.IntenzitaCelkem()));
}

QStringList UsekNehodyLines(const TSumNehRec& Sums)
{
    return NehodyLines(Sums, false, QString());
}

// ---------------------------------------------------------------- node

TDbUzelDlg::TDbUzelDlg(QWidget* Owner) : TRedNetMaskDlg(cLevel, Owner)
{
    setObjectName(QStringLiteral("DbUzelDlg"));
    setWindowTitle(QStringLiteral("Uzel liniové sítě QXU"));
    auto* form = new QFormLayout(MainSth);
    DistrictEdi = NewReadOnlyEdit(MainSth, "DistrictEdi");
    form->addRow(QStringLiteral("Městská část"), DistrictEdi);
    CadasterEdi = NewReadOnlyEdit(MainSth, "CadasterEdi");
    form->addRow(QStringLiteral("Katastr"), CadasterEdi);
    // Created without text, because the wording depends on the installation; FormShow fills it in.
    lblUzel = Label(MainSth, "lblUzel");
    NumberEdi = NumberEdit(MainSth, "NumberEdi");
    form->addRow(lblUzel, NumberEdi);
    CrossingNumberEdi = NumberEdit(MainSth, "CrossingNumberEdi");
    form->addRow(QStringLiteral("Číslo uzlu liniové sítě"), CrossingNumberEdi);
    edtName1 = new QLineEdit(MainSth);
    edtName1->setObjectName(QStringLiteral("edtName1"));
    form->addRow(QStringLiteral("1. název uzlu"), edtName1);
    edtName2 = new QLineEdit(MainSth);
    edtName2->setObjectName(QStringLiteral("edtName2"));
    form->addRow(QStringLiteral("2. název uzlu"), edtName2);
    NehodyEdi = NehodyPage(PageControl, NehodySht);
    // Connected once NehodySht has been set, since the handler compares the current page with it.
    ShowFiguresWithPage(this);
}

void TDbUzelDlg::SetCarry(const TCarryRec& Carry)
{
    // GetCarry stores a node as a lap with 0 in the first place, so a first crossing of 0 marks a
    // carry that holds a single node. A lap of 0 and 57 sets CrossingNumber to 57; a lap of 56 and
    // 57 runs between two crossings and leaves it alone.
    if (Carry.Lap.Crossing1 == 0)
        CarryNonZero(D.CrossingNumber, Carry.Lap.Crossing2);
    CarryNonZero(D.District, Carry.District);
    CarryNonZero(D.Cadaster, Carry.Cadaster);
}

void TDbUzelDlg::GetCarry(TCarryRec& Carry)
{
    // The 0 in the first place is what SetCarry looks for. The reduced network numbers in the
    // carry are left untouched.
    Carry.Lap = TStreetLap{0, D.CrossingNumber};
    Carry.District = D.District;
    Carry.Cadaster = D.Cadaster;
}

void TDbUzelDlg::FormShow()
{
    TMaskDlg::FormShow();
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr;
    const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
    // These two edits only display names; a missing layer leaves them empty. OKBtnClick does not
    // read them, so the district and cadaster numbers in D stay as the record or the carry set
    // them.
    DistrictEdi->setText(dst ? dst->GetName(D.District, QString()) : QString());
    CadasterEdi->setText(cad ? cad->GetName(D.Cadaster, QString()) : QString());
    NumberEdi->setText(QString::number(D.Red));
    CrossingNumberEdi->setText(QString::number(D.CrossingNumber));
    edtName1->setText(D.NameCr1);
    edtName2->setText(D.NameCr2);
    lblUzel->setText(ReducedWording() ? QStringLiteral("Číslo uzlu redukované sítě")
                                      : QStringLiteral("Číslo uzlu sítě QXU"));
    const bool show = FAction == matShow;
    NumberEdi->setReadOnly(show);
    CrossingNumberEdi->setReadOnly(show);
}

void TDbUzelDlg::NehodyShtShow()
{
    // Cleared first, so that an early return leaves an empty page and not the figures of an
    // earlier visit.
    NehodyEdi->clear();
    // The number comes from D and not from the edit, so a number typed but not yet confirmed has
    // no effect on the figures.
    if (D.Red == 0)
        return;
    const IDaradDbFilePtr db = NehodyDb();
    if (!db)
        return;
    NehodyEdi->setPlainText(UzelNehodyLines(D, db->DataNehodyUzlu(D)).join(QLatin1Char('\n')));
    db->Close();
}

void TDbUzelDlg::OKBtnClick()
{
    const int32_t number = NodeNumber(NumberEdi);
    if (number == 0)
        return CheckFailed(cNodeRequired, NumberEdi);
    // Without an open FDb the duplicate tests are skipped and the other checks still apply.
    if (FDb && FDb->TestDuplicityQXUUzel(number, D.Idt.Number))
        return CheckFailed(cNodeUsed, NumberEdi);
    const int32_t crossing = NodeNumber(CrossingNumberEdi);
    // The crossing number is optional: 0 passes once the user confirms it, while any other number
    // must exist in the street layer and be unused.
    if (crossing != 0) {
        const std::shared_ptr<ILayerStn> stn = Streets();
        // Without a street layer the number cannot be confirmed, so it is refused like one that
        // does not exist.
        if (!stn || !stn->CrossingExists(crossing))
            return CheckFailed(QStringLiteral("Uzel liniové sítě neexistuje!"), CrossingNumberEdi);
        if (FDb && FDb->TestDuplicityCrossingNumber(crossing, D.Idt.Number))
            return CheckFailed(QStringLiteral("Číslo uzlu liniové je již použito!"), CrossingNumberEdi);
    } else if (!MessageQuestion(QStringLiteral("Číslo uzlu liniové sítě není zadáno!<br>Chcete přesto uložit data?"))) {
        // The question has already informed the user, so this branch does without CheckFailed and
        // its warning: it keeps the dialog open and puts the focus on the empty number.
        KeepOpen();
        PageControl->setCurrentWidget(MainSth);
        CrossingNumberEdi->setFocus();
        return;
    }
    // D changes only from here on. It has to be filled before the base call, because the base gets
    // the record's values from D through DataValues.
    D.Red = number;
    D.CrossingNumber = crossing;
    D.NameCr1 = edtName1->text();
    D.NameCr2 = edtName2->text();
    TMaskDlg::OKBtnClick();
    // A node has a single number, so the first store is 0 and the second holds it.
    MarkObject(FObj.get(), cLevel, 0, D.Red);
    // MarkObject tests the object for itself; the label needs its own test.
    if (FObj)
        FObj->SetLabelText(0, QString::number(D.Red));
}

// ---------------------------------------------------------------- section

namespace {

// One direction's page: the seven categories and "Celkem" with their shares,
// and the two nodes the direction runs between.
TIntenzitaControls IntenzitaPage(QWidget* Page, const QString& Prefix)
{
    // The order of both arrays has to match shown in ShowIntenzita, because the controls are found
    // there by index alone. The eight entries also match the size of Values, with "Celkem" last.
    static const char* const captions[] = {"Osobní", "Pomalá", "LNV", "TNV", "BUS", "Tram MHD", "Bus MHD", "Celkem"};
    static const char* const names[] = {"Osobni", "Pomala", "Lnv", "Tnv", "Bus", "TramMhd", "BusMhd", "Celkem"};
    // The braces set every pointer to null before the loop fills them.
    TIntenzitaControls c{};
    auto* grid = new QGridLayout(Page);
    // The prefix keeps the object names of the two pages apart: "Tam" gives edtUzelTam1,
    // TamOsobniEdi and TamOsobniPct. The temporary byte array lives until the call ends, and
    // NewReadOnlyEdit has copied the name by then.
    c.Uzel1 = NewReadOnlyEdit(Page, (QStringLiteral("edtUzel") + Prefix + QLatin1Char('1')).toLatin1().constData());
    c.Uzel2 = NewReadOnlyEdit(Page, (QStringLiteral("edtUzel") + Prefix + QLatin1Char('2')).toLatin1().constData());
    grid->addWidget(new QLabel(QStringLiteral("Směr"), Page), 0, 0);
    grid->addWidget(NewWidgetRow(Page, {c.Uzel1, c.Uzel2}), 0, 1, 1, 2);
    for (int i = 0; i < int(std::size(captions)); ++i) {
        const QString name = Prefix + QString::fromLatin1(names[i]);
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), Page), i + 1, 0);
        c.Values[i] = NewReadOnlyEdit(Page, (name + QStringLiteral("Edi")).toLatin1().constData());
        grid->addWidget(c.Values[i], i + 1, 1);
        // Percents has seven entries, so the eighth row, "Celkem", gets no share label.
        if (i < int(std::size(c.Percents))) {
            c.Percents[i] = Label(Page, (name + QStringLiteral("Pct")).toLatin1().constData());
            grid->addWidget(c.Percents[i], i + 1, 2);
        }
    }
    return c;
}

// The values of one direction: categories as counted, "Celkem" the cars and
// slow vehicles or, where nobody counted them, all vehicles; shares of
// all vehicles for cars, slow vehicles and public transport, of the slow
// vehicles for vans, lorries and buses.
void ShowIntenzita(const TIntenzitaControls& C, const TIntenzitaRec& R, int32_t From, int32_t To)
{
    const TIntenzitaType shown[] = {iOsobni, iPomala, iLnv, iTnv, iBus, iTramMhd, iBusMhd};
    for (int i = 0; i < int(std::size(shown)); ++i) {
        const TIntenzitaType t = shown[i];
        C.Values[i]->setText(QString::number(R[t]));
        // With 1000 vehicles, 200 of them slow and 50 of those iTnv, the slow vehicles show 20
        // percent of all, but iTnv shows 25 percent of the slow ones and not 5 percent of all.
        const bool ofSlow = t == iLnv || t == iTnv || t == iBus;
        C.Percents[i]->setText(IntenzitaPercent(R[t], ofSlow ? R[iPomala] : R[iVoz]));
    }
    // The size of shown is 7, the index of "Celkem" behind the seven categories.
    C.Values[std::size(shown)]->setText(QString::number(R.Intenzita()));
    C.Uzel1->setText(QString::number(From));
    C.Uzel2->setText(QString::number(To));
}

TcrEdit* StreetEdit(QWidget* Parent, const char* Name)
{
    auto* edit = new TcrEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->SetMaxLength(cMaxStreetText);
    // textEdited is emitted for the user's typing and not for setText, so the handler does not
    // call itself, and texts set by FormShow or a street button keep their case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& Text) {
        const QString upper = Text.toUpper();
        if (upper != Text) {
            // setText moves the cursor to the end; without restoring it, typing in the middle of a
            // name would jump after each lower-case letter.
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
    return edit;
}

} // namespace

TDbUsekDlg::TDbUsekDlg(QWidget* Owner) : TRedNetMaskDlg(cLevel, Owner)
{
    setObjectName(QStringLiteral("DbUsekDlg"));
    setWindowTitle(QStringLiteral("Úsek liniové sítě QXU"));
    auto* form = new QFormLayout(MainSth);
    lblUzel = Label(MainSth, "lblUzel");
    Number1Edi = NumberEdit(MainSth, "Number1Edi");
    Number2Edi = NumberEdit(MainSth, "Number2Edi");
    form->addRow(lblUzel, NewWidgetRow(MainSth, {Number1Edi, Number2Edi}));
    // Builds one street row and hands back both parts, the edit as the result and the button
    // through the reference.
    const auto street = [this, form](const char* Name, const char* Caption, int Tag, QToolButton*& Button) {
        TcrEdit* edit = StreetEdit(MainSth, Name);
        Button = new QToolButton(MainSth);
        Button->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Btn"));
        Button->setText(QStringLiteral("..."));
        Button->setProperty("Tag", Tag);
        // Tag is captured by value, because the parameter is long gone when the click arrives.
        connect(Button, &QToolButton::clicked, this, [this, Tag] { UliceEdiButtonClick(Tag); });
        form->addRow(QString::fromUtf8(Caption), NewWidgetRow(MainSth, {edit, Button}));
        return edit;
    };
    UliceEdi = street("UliceEdi", "Ulice", 1, UliceBtn);
    ZacatekEdi = street("ZacatekEdi", "Začátek", 2, ZacatekBtn);
    KonecEdi = street("KonecEdi", "Konec", 3, KonecBtn);
    LengthEdi = new TcrNumericEdit(MainSth);
    LengthEdi->setObjectName(QStringLiteral("LengthEdi"));
    LengthEdi->SetNumberType(ntInteger);
    LengthEdi->SetMinValue(qint64(0));
    LengthEdi->SetMaxValue(cMaxLength);
    // The "m" label is created without a parent; NewWidgetRow gives it to the row, which then owns
    // it.
    form->addRow(QStringLiteral("Délka"), NewWidgetRow(MainSth, {LengthEdi, new QLabel(QStringLiteral("m"))}));
    IntenzitaEdi = NewReadOnlyEdit(MainSth, "IntenzitaEdi");
    form->addRow(QStringLiteral("Intenzita"), IntenzitaEdi);
    UjeteVozkmEdi = NewReadOnlyEdit(MainSth, "UjeteVozkmEdi");
    form->addRow(QStringLiteral("Ujeté vozkm"), UjeteVozkmEdi);

    NehodyEdi = NehodyPage(PageControl, NehodySht);
    ForwardSht = new QWidget(PageControl);
    ForwardSht->setObjectName(QStringLiteral("ForwardSht"));
    // Indexes 2 and 3 count on "Nehody" having been inserted at 1 just before.
    PageControl->insertTab(2, ForwardSht, QStringLiteral("Tam"));
    BackwardDht = new QWidget(PageControl);
    BackwardDht->setObjectName(QStringLiteral("BackwardDht"));
    PageControl->insertTab(3, BackwardDht, QStringLiteral("Zpět"));
    Tam = IntenzitaPage(ForwardSht, QStringLiteral("Tam"));
    Zpet = IntenzitaPage(BackwardDht, QStringLiteral("Zpet"));

    ProfilBtn = new QToolButton(BtnPanel);
    ProfilBtn->setObjectName(QStringLiteral("ProfilBtn"));
    ProfilBtn->setText(QStringLiteral("Profil"));
    ProfilBtn->setToolTip(QStringLiteral("Prohlížení profilu"));
    // The cast is unchecked and relies on the base class giving BtnPanel a box layout. Index 0
    // puts the button in front of the others.
    static_cast<QBoxLayout*>(BtnPanel->layout())->insertWidget(0, ProfilBtn);
    connect(ProfilBtn, &QToolButton::clicked, this, [this] { ProfilBtnClick(); });
    ShowFiguresWithPage(this);
}

void TDbUsekDlg::SetCarry(const TCarryRec& Carry)
{
    CarryNonZero(D.Red1, Carry.Red1);
    CarryNonZero(D.Red2, Carry.Red2);
    CarryNonZero(D.Length, Carry.Length);
}

void TDbUsekDlg::GetCarry(TCarryRec& Carry)
{
    // Only the two nodes are handed on; SetCarry accepts a length as well, but this section's own
    // length is not passed to the next one.
    Carry.Red1 = D.Red1;
    Carry.Red2 = D.Red2;
}

void TDbUsekDlg::FormShow()
{
    TMaskDlg::FormShow();
    UliceEdi->setText(D.Ulice);
    ZacatekEdi->setText(D.Zacatek);
    KonecEdi->setText(D.Konec);
    Number1Edi->setText(QString::number(D.Red1));
    Number2Edi->setText(QString::number(D.Red2));
    // A section never measured shows its line's length; the record keeps 0
    // until the user saves.
    int64_t length = D.Length;
    // nearbyint follows the current rounding mode, by default half to even: 250.5 becomes 250 and
    // 251.5 becomes 252. Without a line in the active file the length stays 0.
    if (length == 0)
        length = int64_t(std::nearbyint(ActiveLineLength(D.Idt)));
    LengthEdi->SetValue(qint64(length));
    const int32_t intensity = D.IntenzitaCelkem();
    IntenzitaEdi->setText(QString::number(intensity));
    // Vehicles times metres over 1000 gives vehicle kilometres: 12000 vehicles on 250 m make 3000.
    // The conversion to double comes first, since 50000 times 50000 would already overflow 32
    // bits.
    UjeteVozkmEdi->setText(Grouped(double(intensity) * D.Length / 1000));
    ShowIntenzita(Tam, D.Tam, D.Red1, D.Red2);
    // The way back runs between the same nodes in reverse, hence the swapped numbers.
    ShowIntenzita(Zpet, D.Zpet, D.Red2, D.Red1);
    const bool show = FAction == matShow;
    // The list's type is spelled out because the edits are of different classes and share only the
    // base QLineEdit.
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{Number1Edi, Number2Edi, UliceEdi, ZacatekEdi, KonecEdi,
                                                             LengthEdi})
        edit->setReadOnly(show);
    for (QToolButton* button : {UliceBtn, ZacatekBtn, KonecBtn})
        button->setEnabled(!show);
    lblUzel->setText(ReducedWording() ? QStringLiteral("Čísla uzlů redukované sítě")
                                      : QStringLiteral("Čísla uzlů sítě QXU"));
    ProfilBtn->setVisible(AppVariantSlopeExport() && (FAction == matShow || FAction == matEdit));
}

void TDbUsekDlg::NehodyShtShow()
{
    NehodyEdi->clear();
    // A section is given by both of its ends, so one missing number is enough to leave the page
    // empty.
    if (D.Red1 == 0 || D.Red2 == 0)
        return;
    const IDaradDbFilePtr db = NehodyDb();
    if (!db)
        return;
    NehodyEdi->setPlainText(UsekNehodyLines(db->DataNehodyUseku(D)).join(QLatin1Char('\n')));
    db->Close();
}

void TDbUsekDlg::UliceEdiButtonClick(int Tag)
{
    const std::shared_ptr<ILayerStn> stn = Streets();
    int32_t street = 0;
    // If no street was selected, the edit keeps its text.
    if (!stn || !stn->SelectStreet(street))
        return;
    TcrEdit* edits[] = {UliceEdi, ZacatekEdi, KonecEdi};
    // Tags count from 1, so 2 fills ZacatekEdi at index 1; a tag outside 1 to 3 changes nothing.
    if (Tag >= 1 && Tag <= 3)
        edits[Tag - 1]->setText(stn->StreetName(street, QString()));
}

void TDbUsekDlg::ProfilBtnClick()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    // The callback holds only a weak pointer, so the profile form does not keep the application
    // interface alive, and a call after its end does nothing.
    const std::weak_ptr<IGrfAppInterface> weak = app;
    // Nodes and identifier come from D and not from the edits, so numbers typed but not yet
    // confirmed do not affect the profile.
    TfrmStreetLapProfile::Execute(
        TStreetLap{D.Red1, D.Red2}, layer ? layer->WorkDatabaseName() : QString(),
        [weak](int32_t Node) {
            if (const auto daradApp = std::dynamic_pointer_cast<IDaradGrfAppInterface>(weak.lock()))
                daradApp->LokalizaceUzluProFormularProfilu(Node);
        },
        ActiveLineLength(D.Idt));
}

// The checks on the entered texts come first and those that need the node database last, so a
// simple omission is reported without opening it.
void TDbUsekDlg::OKBtnClick()
{
    int32_t red1 = 0, red2 = 0;
    if (!CheckNodePair(Number1Edi, Number2Edi, red1, red2))
        return;
    const std::pair<TcrEdit*, const char*> texts[] = {{UliceEdi, "Ulice není uvedena !"},
                                                      {ZacatekEdi, "Začátek úseku není uveden !"},
                                                      {KonecEdi, "Konec úseku není uveden !"}};
    for (const auto& [edit, message] : texts)
        if (edit->text().trimmed().isEmpty())
            return CheckFailed(QString::fromUtf8(message), edit);
    if (FDb && FDb->TestDuplicityQXUUsek(red1, red2, D.Idt.Number))
        return CheckFailed(QStringLiteral("Tento úsek redukované sítě je již definován!"), Number1Edi);
    // A section may exist in one order only: with 12 to 15 defined, both 12 to 15 and 15 to 12 are
    // refused, each with its own message.
    if (FDb && FDb->TestDuplicityQXUUsek(red2, red1, D.Idt.Number))
        return CheckFailed(QStringLiteral("Tento úsek redukované sítě je již definován v obráceném pořadí!"),
                           Number1Edi);
    {
        const IDaradDbFilePtr nodes = LevelDb(cUzelLevel, false);
        // The database's opening has told the user why it is missing; the
        // old record must not be written as if the checks had passed.
        if (!nodes)
            return KeepOpen();
        // Both answers are collected before Close, so the database is already closed when a
        // warning appears. The second node is not looked up if the first is missing, since only
        // the first failure is reported.
        const bool first = nodes->UzelExists(red1);
        const bool second = first && nodes->UzelExists(red2);
        nodes->Close();
        if (!first)
            return CheckFailed(QStringLiteral("První uzel nenalezen!"), Number1Edi);
        if (!second)
            return CheckFailed(QStringLiteral("Druhý uzel nenalezen!"), Number2Edi);
    }
    D.Red1 = red1;
    D.Red2 = red2;
    D.Ulice = UliceEdi->text();
    D.Zacatek = ZacatekEdi->text();
    D.Konec = KonecEdi->text();
    // The edit's maximum of 9999999 keeps the value within the record's 32-bit field.
    D.Length = LengthEdi->AsInteger();
    TMaskDlg::OKBtnClick();
    MarkObject(FObj.get(), cLevel, D.Red1, D.Red2);
}

// ---------------------------------------------------------------- node area

TDbUzelLokDlg::TDbUzelLokDlg(QWidget* Owner) : TRedNetMaskDlg(cLevel, Owner)
{
    setObjectName(QStringLiteral("DbUzelLokDlg"));
    setWindowTitle(QStringLiteral("Lokalizační plocha uzlu QXU"));
    auto* form = new QFormLayout(MainSth);
    lblUzel = Label(MainSth, "lblUzel");
    NumberEdi = NumberEdit(MainSth, "NumberEdi");
    form->addRow(lblUzel, NumberEdi);
}

void TDbUzelLokDlg::SetCarry(const TCarryRec& Carry)
{
    // The node is taken from the second place, where GetCarry puts it; after a section from 12 to
    // 15 this dialog is offered 15.
    CarryNonZero(D.Red, Carry.Red2);
}

void TDbUzelLokDlg::GetCarry(TCarryRec& Carry)
{
    // The 0 clears an older first node. After the area of node 12 the carry holds 0 and 12, so a
    // section dialog takes 12 as its second node and leaves its first alone.
    Carry.Red1 = 0;
    Carry.Red2 = D.Red;
}

void TDbUzelLokDlg::FormShow()
{
    TMaskDlg::FormShow();
    NumberEdi->setText(QString::number(D.Red));
    lblUzel->setText(ReducedWording() ? QStringLiteral("Číslo uzlu redukované sítě ")
                                      : QStringLiteral("Číslo uzlů sítě QXU"));
    NumberEdi->setReadOnly(FAction == matShow);
}

void TDbUzelLokDlg::OKBtnClick()
{
    const int32_t number = NodeNumber(NumberEdi);
    if (number == 0)
        return CheckFailed(cNodeRequired, NumberEdi);
    if (FDb && FDb->TestDuplicityQXUUzel(number, D.Idt.Number))
        return CheckFailed(cNodeUsed, NumberEdi);
    {
        const IDaradDbFilePtr nodes = LevelDb(cUzelLevel, false);
        if (!nodes)
            return KeepOpen();
        // A record with a null identifier stands for a node that was not found.
        const bool exists = nodes->Uzel(number).Idt.NotNull();
        nodes->Close();
        if (!exists)
            return CheckFailed(QStringLiteral("Uzel redukované sítě neexistuje!"), NumberEdi);
    }
    D.Red = number;
    TMaskDlg::OKBtnClick();
    // The same stores as for the node itself, 0 and the number; only the style tells the two
    // objects apart.
    MarkObject(FObj.get(), cLevel, 0, D.Red);
}

// ---------------------------------------------------------------- section area

TDbUsekLokDlg::TDbUsekLokDlg(QWidget* Owner) : TRedNetMaskDlg(cLevel, Owner)
{
    setObjectName(QStringLiteral("DbUsekLokDlg"));
    setWindowTitle(QStringLiteral("Lokalizační plocha úseku QXU"));
    auto* form = new QFormLayout(MainSth);
    lblUzel = Label(MainSth, "lblUzel");
    Number1Edi = NumberEdit(MainSth, "Number1Edi");
    Number2Edi = NumberEdit(MainSth, "Number2Edi");
    form->addRow(lblUzel, NewWidgetRow(MainSth, {Number1Edi, Number2Edi}));
}

void TDbUsekLokDlg::SetCarry(const TCarryRec& Carry)
{
    CarryNonZero(D.Red1, Carry.Red1);
    CarryNonZero(D.Red2, Carry.Red2);
}

void TDbUsekLokDlg::GetCarry(TCarryRec& Carry)
{
    Carry.Red1 = D.Red1;
    Carry.Red2 = D.Red2;
}

void TDbUsekLokDlg::FormShow()
{
    TMaskDlg::FormShow();
    Number1Edi->setText(QString::number(D.Red1));
    Number2Edi->setText(QString::number(D.Red2));
    lblUzel->setText(ReducedWording() ? QStringLiteral("Čísla uzlů redukované sítě")
                                      : QStringLiteral("Čísla uzlů sítě QXU"));
    Number1Edi->setReadOnly(FAction == matShow);
    Number2Edi->setReadOnly(FAction == matShow);
}

void TDbUsekLokDlg::OKBtnClick()
{
    int32_t red1 = 0, red2 = 0;
    if (!CheckNodePair(Number1Edi, Number2Edi, red1, red2))
        return;
    // One direction only: the area of the reversed section is another one.
    if (FDb && FDb->TestDuplicityQXUUsek(red1, red2, D.Idt.Number))
        return CheckFailed(QStringLiteral("Loklalizační plocha tohoto úseku redukované sítě je již definována!"),
                           Number1Edi);
    {
        // The section dialog demands existing nodes itself, so here only the section is looked up.
        const IDaradDbFilePtr sections = LevelDb(cUsekLevel, false);
        if (!sections)
            return KeepOpen();
        // The nodes are passed in the order typed, in keeping with the one-way duplicate test
        // above.
        const bool exists = sections->Usek(red1, red2).Idt.NotNull();
        sections->Close();
        if (!exists)
            return CheckFailed(QStringLiteral("Úsek redukované sítě nenalezen!"), Number1Edi);
    }
    D.Red1 = red1;
    D.Red2 = red2;
    TMaskDlg::OKBtnClick();
    MarkObject(FObj.get(), cLevel, D.Red1, D.Red2);
}

void RegisterRedNetDlgs()
{
    // Registering creates no widgets: each factory builds a new dialog without an owner when it is
    // run. The level comes from the dialog's own cLevel, so the two cannot drift apart.
    RegisterMaskDlg(TDbUzelDlg::cLevel, [] { return std::make_unique<TDbUzelDlg>(); });
    RegisterMaskDlg(TDbUsekDlg::cLevel, [] { return std::make_unique<TDbUsekDlg>(); });
    RegisterMaskDlg(TDbUzelLokDlg::cLevel, [] { return std::make_unique<TDbUzelLokDlg>(); });
    RegisterMaskDlg(TDbUsekLokDlg::cLevel, [] { return std::make_unique<TDbUsekLokDlg>(); });
}
