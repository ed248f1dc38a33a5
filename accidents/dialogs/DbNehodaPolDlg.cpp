/*
 * Shows and edits one police accident record, held in D, across tabs built from tables of items,
 * with lists for pedestrians, vehicles and injured persons in the "zefu" installation. The
 * constructor creates the controls once; FormShow then copies D into them and, for "zefu", reads
 * the detail rows for the accident's id. OKBtnClick runs its checks before it changes D, copies
 * the controls back, calls the base handler and refreshes the graphic object's label and style.
 * The item controls are matched to their fields by position alone, so building, showing and taking
 * must walk the same tables in the same order.
 */
#include "accidents/dialogs/DbNehodaPolDlg.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/AppVariants.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/dialogs/DialogParts.h"
#include "accidents/dialogs/NasledkyPolDlg.h"
#include "accidents/dialogs/PolItems.h"
#include "accidents/dialogs/VozidloPolDlg.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObject.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Stands in for a district, cadaster or street name, both when the layer finds none and when the
// layer itself is not there.
const QString cUnknown = QStringLiteral("???");
// Used by the pedestrian list for a code without a text in its code book; the vehicle and person
// lists leave such a cell blank.
const QString cNeurceno = QStringLiteral("neurčeno");
// The form's height in the "zefu" installation, whose lists need the room.
constexpr int cZefuMinHeight = 433;
// The node and section levels of the reduced network.
constexpr uint16_t cUzelLevel = 1;
constexpr uint16_t cUsekLevel = 2;

// The pages of the record items, in the order of the tabs after the main one.
enum TPage { pMain, pForward, pBackward, pPage1, pPage2, pVoz1, pVoz2 };

// One item of the accident row: its control, caption, code book (none: a
// number edit, or a heading row without a control) and value.
struct TItem
{
    // An index into the forms array of BuildPages, not a tab position: pVoz1 is 5 here while its
    // tab is inserted at 6, after the pedestrians' tab.
    TPage Page;
    const char* Name; // null: a heading
    const char* Caption;
    const char* Book;
    // Reads and writes the field in the record and also carries the Min and Max that limit its
    // control. In a heading it is empty and must not be called.
    TPolAccess<TNehodaPolRec> Field;
    int Decimals;
    const char* Unit;
};

// The member pointer is a template argument, so each table row gets an accessor made for exactly
// that field, and a misspelled field fails to compile.
template <auto M>
TItem Item(TPage Page, const char* Name, const char* Caption, const char* Book, int Decimals = 0,
           const char* Unit = nullptr)
{
    return {Page, Name, Caption, Book, PolAccess<TNehodaPolRec, M>(), Decimals, Unit};
}

TItem Heading(TPage Page, const char* Caption)
{
    // The null name is what marks a heading: BuildPages makes a plain label for it, and ShowItems
    // and TakeItems skip it, so it takes no place in FItemControls.
    return {Page, nullptr, Caption, nullptr, {}, 0, nullptr};
}

const std::vector<TItem>& Items()
{
    using R = TNehodaPolRec;
    // Built on the first call and shared by all instances of the dialog. The row order sets the
    // order on the pages and the positions in FItemControls. The heading shifts the two counts
    // apart: "UsmrcenoEdi" is row 10 of this table, counted from 0, but control 9. A new row needs
    // no other change as long as ShowItems, TakeItems and BuildPages keep looping over the whole
    // table.
    static const std::vector<TItem> items = {
        Item<&R::Lokalita>(pMain, "LokalitaEdi", "5a-Lokalita", "p5a"),
        Item<&R::KodObce>(pMain, "KodObceEdi", "5b-Kód obce", nullptr),
        Item<&R::DruhNehody>(pMain, "DruhNehodyEdi", "6-Druh nehody", "p6"),
        Item<&R::DruhSrazky>(pForward, "DruhSrazkyEdi", "7-Druh srážky jedoucích vozidel", "p7"),
        Item<&R::DruhPrekazky>(pForward, "DruhPrekazkyEdi", "8-Druh pevné překážky", "p8"),
        Item<&R::Charakter>(pForward, "CharakterEdi", "9-Charakter nehody", "p9"),
        Item<&R::Zavineni>(pForward, "ZavineniEdi", "10-Zavinění nehody", "p10"),
        Item<&R::Alkohol>(pForward, "AlkoholEdi", "11-Alkohol u viníka nehody přítomen", "p11"),
        Item<&R::HlavniPriciny>(pForward, "HlavniPricinyEdi", "12-Hlavní příčiny nehody", "p12"),
        Heading(pBackward, "13-Následky nehody"),
        Item<&R::Usmrceno>(pBackward, "UsmrcenoEdi", "usmrceno", nullptr),
        Item<&R::TezceZraneno>(pBackward, "TezceZranenoEdi", "těžce zraněno", nullptr),
        Item<&R::LehceZraneno>(pBackward, "LehceZranenoEdi", "lehce zraněno", nullptr),
        Item<&R::CelkovaSkoda>(pBackward, "CelkovaSkodaEdi", "14-Celková hmotná škoda", nullptr, 0, "Kč"),
        Item<&R::DruhPovrchu>(pBackward, "DruhPovrchuEdi", "15-Druh povrchu vozovky", "p15"),
        Item<&R::StavPovrchu>(pBackward, "StavPovrchuEdi", "16-Stav povrchu vozovky v době nehody", "p16"),
        Item<&R::StavKomunikace>(pBackward, "StavKomunikaceEdi", "17-Stav komunikace", "p17"),
        Item<&R::PovetrnostniPodminky>(pBackward, "PovetrnnostniPodminkyEdi",
                                       "18-Povětrnostní podmínky v době nehody", "p18"),
        Item<&R::Viditelnost>(pPage1, "ViditelnostEdi", "19-Viditelnost", "p19"),
        Item<&R::RozhledovePomery>(pPage1, "RozhledovePomeryEdi", "20-Rozhledové poměry", "p20"),
        Item<&R::DeleniKomunikace>(pPage1, "DeleniKomunikaceEdi", "21-Dělení komunikace", "p21"),
        Item<&R::SituovaniNehody>(pPage1, "SituovaniNehodyEdi", "22-Situování nehody na komunikaci", "p22"),
        Item<&R::RizeniProvozu>(pPage1, "RizeniProvozuEdi", "23-Řízení provozu v době nehody", "p23"),
        Item<&R::MistniUprava>(pPage1, "MistniUpravaEdi", "24-Místní úprava přednosti v jízdě", "p24"),
        Item<&R::SpecifickaMista>(pPage2, "SpecifickaMistaEdi", "27-Specifická místa a objekty v místě nehody",
                                  "p27"),
        Item<&R::SmerovePomery>(pPage2, "SmerovePomeryEdi", "28-Směrové poměry", "p28"),
        Item<&R::PocetVozidel>(pPage2, "PocetVozidelEdi", "34-Počet zůčastněných vozidel", nullptr),
        Item<&R::MistoNehody>(pPage2, "MistoNehodyEdi", "35-Místo dopravní nehody", "p35"),
        Item<&R::DruhKomunikace>(pPage2, "DruhKomunikaceEdi", "36-Druh pozemní komuniklace", "p36"),
        Item<&R::CisloKomunikace>(pPage2, "CisloKomunikaceEdi", "37-Číslo pozemní komunikace", nullptr),
        Item<&R::KilometrNehody>(pPage2, "KilometrNehodyEdi", "38-Kilometr nehody", nullptr, 3),
        Item<&R::DruhKrizKomunikace>(pPage2, "DruhKrizKomunikaceEdi", "39-Druh křižující komunikace", "p39"),
    };
    return items;
}

IGrfAppInterfacePtr App()
{
    // Without a graphic layer there is no application interface either; OKBtnClick tests for the
    // null and then leaves label and style as they are.
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    return layer ? layer->GetApp() : nullptr;
}

ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

// A list of the form: columns that can be resized and moved, one row
// focused and selected at a time.
TcrTreeView* NewList(QWidget* Parent, const char* Name, const QStringList& Captions)
{
    // The list belongs to Parent through Qt's ownership, so nobody deletes it by hand. The object
    // name matters beyond lookup: LoadWidths and FormClose build the keys of the saved column
    // widths from it.
    auto* tree = new TcrTreeView(Parent);
    tree->setObjectName(QString::fromLatin1(Name));
    TVirtualTreeColumns& columns = tree->Header().Columns();
    for (const QString& caption : Captions) {
        TVirtualTreeColumn* column = columns.Add();
        column->SetText(caption);
        column->SetWidth(90);
    }
    tree->Header().SetOptions(tree->Header().Options() + hoVisible + hoDrag);
    TStringTreeOptions& options = tree->TreeOptions();
    options.SetSelectionOptions(options.SelectionOptions() + toFullRowSelect);
    options.SetPaintOptions(options.PaintOptions() - toShowRoot - toShowTreeLines - toShowButtons);
    // Double click is taken off the tree's own expand action because the vehicle and person lists
    // use it to open the details of a row.
    options.SetMiscOptions(options.MiscOptions() - toEditOnClick - toToggleOnDblClick);
    return tree;
}

// The row's index into its array.
int RowIndex(TCustomVirtualStringTree* Tree, PVirtualNode Node)
{
    // Asks for an int, which is the type FillList stores. A different type on either side would
    // break the match between rows and records. The -1 covers a missing node or one without data,
    // and callers test for it before they index.
    const int* index = Tree->GetNodeData<int>(Node);
    return index ? *index : -1;
}

// Replaces all rows of a list. A row holds only an index into FChod, FVoz or FNasl, never the
// record, so those vectors must not be reordered or shortened without filling the list again. An
// empty Indexes just clears the list, which trvVozChange relies on.
void FillList(TcrTreeView* Tree, const std::vector<int>& Indexes)
{
    Tree->BeginUpdate();
    Tree->Clear();
    std::vector<std::any> data;
    for (int i : Indexes)
        data.emplace_back(i);
    if (!data.empty())
        Tree->AddChildren(nullptr, std::move(data));
    Tree->EndUpdate();
}

QString Number(int64_t Value)
{
    return QString::number(Value);
}

IMapCfgStoragePtr UserCfg()
{
    // Yields null as soon as the map, its configuration manager or the storage is missing; the
    // width methods then do nothing and the lists keep the widths they have.
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

} // namespace

TDbNehodaPolDlg::TDbNehodaPolDlg(QWidget* Owner) : TMaskDlg(cLevel, Owner)
{
    setObjectName(QStringLiteral("DbNehodaPolDlg"));
    setWindowTitle(QStringLiteral("Nehoda z policejního presidia"));
    // The section under which the column widths are read and written, so changing the object name
    // would lose the users' saved widths.
    FormStorage.Section = objectName();
    // Must come before BuildLists, which puts its layouts on the crChodci and crNasledky pages
    // made here.
    BuildPages();
    BuildLists();
    // The accident row has no comment.
    PageControl->setTabVisible(PageControl->indexOf(MemoSht), false);
    if (AppVariantZefu())
        setMinimumHeight(cZefuMinHeight);
}

TDbNehodaPolDlg::~TDbNehodaPolDlg() = default;

void TDbNehodaPolDlg::Register()
{
    // Hands over a factory, not a dialog: a new instance is made on each call and belongs to the
    // caller through the unique_ptr.
    RegisterMaskDlg(cLevel, [] { return std::make_unique<TDbNehodaPolDlg>(); });
}

void TDbNehodaPolDlg::BuildPages()
{
    // Tabs are inserted in rising order from 1, so the main page stays first and tabs that were
    // behind it move to the end. The captions are read as UTF-8 because narrow strings in this
    // form can hold Czech letters; object names are plain ASCII.
    const auto page = [this](int Index, const char* Name, const char* Caption) {
        auto* w = new QWidget(PageControl);
        w->setObjectName(QString::fromLatin1(Name));
        PageControl->insertTab(Index, w, QString::fromUtf8(Caption));
        return w;
    };
    ForwardSht = page(1, "ForwardSht", "7-12");
    BackwardDht = page(2, "BackwardDht", "13-18");
    crPage1 = page(3, "crPage1", "19-24");
    crPage2 = page(4, "crPage2", "27,28,34-39");
    crChodci = page(5, "crChodci", "29-33");
    crVoz1 = page(6, "crVoz1", "44-50");
    crVoz2 = page(7, "crVoz2", "51-58");
    crNasledky = page(8, "crNasledky", "44-59");

    // The order must follow TPage, since forms[item.Page] picks the layout by the enumerator's
    // value. The pedestrian and detail pages are left out because BuildLists gives them a layout
    // of their own, and a Qt widget accepts only one.
    QWidget* pages[] = {MainSth, ForwardSht, BackwardDht, crPage1, crPage2, crVoz1, crVoz2};
    QFormLayout* forms[std::size(pages)];
    for (size_t i = 0; i < std::size(pages); ++i)
        forms[i] = new QFormLayout(pages[i]);

    QFormLayout* main = forms[pMain];
    DistrictEdi = NewReadOnlyEdit(MainSth, "DistrictEdi");
    main->addRow(QStringLiteral("Městská část"), DistrictEdi);
    CadasterEdi = NewReadOnlyEdit(MainSth, "CadasterEdi");
    main->addRow(QStringLiteral("Katastr"), CadasterEdi);
    StreetEdi = NewReadOnlyEdit(MainSth, "StreetEdi");
    main->addRow(QStringLiteral("Ulice"), StreetEdi);
    Lap1Edi = NewReadOnlyEdit(MainSth, "Lap1Edi");
    Lap2Edi = NewReadOnlyEdit(MainSth, "Lap2Edi");
    main->addRow(QStringLiteral("Úsek"), NewWidgetRow(MainSth, {Lap1Edi, Lap2Edi}));

    // Makes one node edit and its pick button. The button goes out through the reference, while
    // the click handler captures the edit pointer by value, as the local variable is gone by the
    // time of a click.
    const auto nodeEdit = [this](const char* Name, QToolButton*& Button) {
        auto* edit = new QLineEdit(MainSth);
        edit->setObjectName(QString::fromLatin1(Name));
        Button = new QToolButton(MainSth);
        Button->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Btn"));
        Button->setText(QStringLiteral("..."));
        connect(Button, &QToolButton::clicked, this, [this, edit] { Qxu1EdiButtonClick(edit); });
        return edit;
    };
    Qxu1Edi = nodeEdit("Qxu1Edi", Qxu1EdiBtn);
    Qxu2Edi = nodeEdit("Qxu2Edi", Qxu2EdiBtn);
    btnRedLap = new QPushButton(QStringLiteral("Úsek"), MainSth);
    btnRedLap->setObjectName(QStringLiteral("btnRedLap"));
    btnRedLap->setToolTip(QStringLiteral("Volba úseku redukované sítě"));
    connect(btnRedLap, &QPushButton::clicked, this, [this] { btnRedLapClick(); });
    QxuLbl = new QLabel(QStringLiteral("Čísla uzlů redukované sítě"), MainSth);
    QxuLbl->setObjectName(QStringLiteral("QxuLbl"));
    main->addRow(QxuLbl, NewWidgetRow(MainSth, {Qxu1Edi, Qxu1EdiBtn, Qxu2Edi, Qxu2EdiBtn, btnRedLap}));
    main->addRow(QString(), new QLabel(QStringLiteral("(0 v prvním uzlu = křižovatka)"), MainSth));

    IdEdi = new QLineEdit(MainSth);
    IdEdi->setObjectName(QStringLiteral("IdEdi"));
    IdEdi->setMaxLength(cNehodaIdLength);
    main->addRow(QStringLiteral("1-Identifikační číslo"), IdEdi);
    CasDateEdi = new TcrDateEdit(MainSth);
    CasDateEdi->setObjectName(QStringLiteral("CasDateEdi"));
    CasTimeEdi = new TcrTimeEdit(MainSth);
    CasTimeEdi->setObjectName(QStringLiteral("CasTimeEdi"));
    main->addRow(QStringLiteral("2-Datum a čas"), NewWidgetRow(MainSth, {CasDateEdi, CasTimeEdi}));

    // Adds one control to its page and appends it to FItemControls. That append fixes the position
    // by which ShowItems and TakeItems find the control later, so item controls must be made only
    // through here and in table order.
    const auto add = [this, &forms](TPage Page, const char* Name, const char* Caption, const char* Book,
                                    int Decimals, double Min, double Max, const char* Unit) {
        QWidget* parent = forms[Page]->parentWidget();
        QWidget* control =
            NewPolItemControl(parent, QString::fromLatin1(Name), Book, Decimals, Min, Max);
        AddPolItemRow(forms[Page], QString::fromUtf8(Caption), control, Unit);
        FItemControls << control;
        return control;
    };
    for (const TItem& item : Items()) {
        if (!item.Name) {
            forms[item.Page]->addRow(new QLabel(QString::fromUtf8(item.Caption), forms[item.Page]->parentWidget()));
            continue;
        }
        QWidget* control = add(item.Page, item.Name, item.Caption, item.Book, item.Decimals, item.Field.Min,
                               item.Field.Max, item.Unit);
        // CheckNodes needs the road kind while the user is still editing, so this one control is
        // remembered. It is found by its name in the table; after a rename there without one here,
        // the pointer would no longer be set. The cast depends on the item having a code book,
        // "p36".
        if (QLatin1String(item.Name) == QLatin1String("DruhKomunikaceEdi"))
            DruhKomunikaceEdi = static_cast<TcrCodeBook*>(control);
    }
    // Vehicle items follow all accident items. The accident table makes 31 controls, at 0 to 30,
    // so the first vehicle item is control 31.
    for (const TVozidloItem& item : VozidloItems())
        add(item.SecondPage ? pVoz2 : pVoz1, item.Name, item.Caption, item.Book, 0, item.Field.Min, item.Field.Max,
            item.Unit);
}

void TDbNehodaPolDlg::BuildLists()
{
    // Pedestrians and the person data of the selected one.
    auto* chodci = new QVBoxLayout(crChodci);
    // The position of a caption is the Column number in OnGetText and also part of the key of the
    // saved width. Inserting a column therefore means renumbering the cases, and widths saved
    // earlier then apply to other columns.
    trvChod = NewList(crChodci, "trvChod",
                      {QStringLiteral("ID"), QStringLiteral("29-kategorie"), QStringLiteral("30-stav"),
                       QStringLiteral("31-chování"), QStringLiteral("32-situace")});
    chodci->addWidget(new QLabel(QStringLiteral("Kategorie chodci"), crChodci));
    chodci->addWidget(trvChod, 1);
    auto* person = new QFormLayout();
    chodci->addLayout(person);
    // These controls are read-only and show the pedestrian selected in the list above. They stay
    // out of FItemControls, so TakeItems never reads them back.
    const auto personItem = [this, person](const char* Name, const char* Caption, const char* Book) {
        return AddPolReadOnlyItem(crChodci, person, Name, Caption, Book);
    };
    crbP33c = static_cast<TcrCodeBook*>(personItem("crbP33c", "33c-Pohlaví osoby :", "p33c"));
    edt33D = static_cast<TcrNumericEdit*>(personItem("edt33D", "33d-Rok narození :", nullptr));
    crbP33e = static_cast<TcrCodeBook*>(personItem("crbP33e", "33e-Státní příslušnost :", "p33e"));
    crbP33f = static_cast<TcrCodeBook*>(personItem("crbP33f", "33f-Poskytnutí první pomoci :", "p33f"));
    crbP33g = static_cast<TcrCodeBook*>(personItem("crbP33g", "33g-Následky :", "p33g"));
    trvChod->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                                QString& CellText) {
        const int i = RowIndex(Sender, Node);
        // Guards against a row whose index no longer fits the vector; the cell text is then left
        // as it came in.
        if (i < 0 || size_t(i) >= FChod.size())
            return;
        const TChodciNeh& c = FChod[size_t(i)];
        const auto code = [](const char* Book, int16_t Code) {
            const QString text = PolCodeText(QString::fromLatin1(Book), Code);
            return text.isEmpty() ? cNeurceno : text;
        };
        switch (Column) {
        case 0: CellText = Number(c.Id_Chod); break;
        case 1: CellText = code("p29", c.KategorieChod); break;
        case 2: CellText = code("p30", c.StavChodce); break;
        case 3: CellText = code("p31", c.ChovaniChodce); break;
        case 4: CellText = code("p32", c.SituaceNeh); break;
        default: break;
        }
    };
    trvChod->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { trvChodChange(); };
    // A click refreshes the panel too, even if the focus does not move. Running the handler twice
    // for one click does no harm, as it only shows the focused row again.
    connect(trvChod, &QAbstractItemView::clicked, this, [this] { trvChodChange(); });

    // Vehicles and the persons of the selected one.
    auto* nasledky = new QVBoxLayout(crNasledky);
    trvVoz = NewList(crNasledky, "trvVoz",
                     {QStringLiteral("ID"), QStringLiteral("44-druh vozidla"), QStringLiteral("47-rok výroby"),
                      QStringLiteral("48a-charakteristika"), QStringLiteral("49-smyk"),
                      QStringLiteral("50a-po nehodě"), QStringLiteral("50b-únik hmot"),
                      QStringLiteral("51-způsob vyproštění"), QStringLiteral("52-směr jízdy"),
                      QStringLiteral("53-škoda [Kč]"), QStringLiteral("55a-kategorie řidiče"),
                      QStringLiteral("57-stav řidiče"), QStringLiteral("58-ovlivnění řidiče")});
    trvNasl = NewList(crNasledky, "trvNasl",
                      {QStringLiteral("ID"), QStringLiteral("59a-označení osoby"),
                       QStringLiteral("59b-bližší označení"), QStringLiteral("59c-pohlaví"),
                       QStringLiteral("59d-rok narození"), QStringLiteral("59e-příslušnost"),
                       QStringLiteral("59f-první pomoc"), QStringLiteral("59g-následky")});
    lblVozID = new QLabel(crNasledky);
    lblVozID->setObjectName(QStringLiteral("lblVozID"));
    btnInfoVoz = new QPushButton(QStringLiteral("Podrobnosti o vozidle"), crNasledky);
    btnInfoVoz->setObjectName(QStringLiteral("btnInfoVoz"));
    // Both detail buttons start disabled and are switched on by the data: this one in ReadDetails
    // when there are vehicles, the other in trvVozChange when the selected vehicle has persons.
    btnInfoVoz->setEnabled(false);
    btnInfoNasl = new QPushButton(QStringLiteral("Podrobnosti o následcích"), crNasledky);
    btnInfoNasl->setObjectName(QStringLiteral("btnInfoNasl"));
    btnInfoNasl->setEnabled(false);
    nasledky->addWidget(new QLabel(QStringLiteral("Vozidla"), crNasledky));
    nasledky->addWidget(trvVoz, 1);
    nasledky->addWidget(btnInfoVoz, 0, Qt::AlignLeft);
    auto* naslHead = new QHBoxLayout();
    naslHead->addWidget(new QLabel(QStringLiteral("Následky"), crNasledky));
    naslHead->addWidget(lblVozID, 1);
    nasledky->addLayout(naslHead);
    nasledky->addWidget(trvNasl, 1);
    nasledky->addWidget(btnInfoNasl, 0, Qt::AlignLeft);

    // The case numbers follow the 13 captions of trvVoz, 0 to 12. Year of manufacture and damage
    // are shown as plain numbers, the other columns after the ID as texts from their code books.
    trvVoz->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                               QString& CellText) {
        const int i = RowIndex(Sender, Node);
        if (i < 0 || size_t(i) >= FVoz.size())
            return;
        const TVozidloNeh& v = FVoz[size_t(i)];
        const TDataVozidlo& d = v.DataVozidlo;
        const auto code = [](const char* Book, int16_t Code) { return PolCodeText(QString::fromLatin1(Book), Code); };
        switch (Column) {
        case 0: CellText = Number(v.ID_Vozidla); break;
        case 1: CellText = code("p44", d.DruhVozidla); break;
        case 2: CellText = Number(d.RokVyroby); break;
        case 3: CellText = code("p48a", d.Charakteristika); break;
        case 4: CellText = code("p49", d.Smyk); break;
        case 5: CellText = code("p50a", d.PoNehode); break;
        case 6: CellText = code("p50b", d.UnikHmot); break;
        case 7: CellText = code("p51", d.ZpusobVyprosteni); break;
        case 8: CellText = code("p52", d.SmerJizdy); break;
        case 9: CellText = Number(d.SkodaNaVozidle); break; // in Kč as stored
        case 10: CellText = code("p55a", d.KategorieRidice); break;
        case 11: CellText = code("p57", d.StavRidice); break;
        case 12: CellText = code("p58", d.VnejsiOvlivneni); break;
        default: break;
        }
    };
    trvVoz->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { trvVozChange(); };
    connect(trvVoz, &QAbstractItemView::clicked, this, [this] { trvVozChange(); });
    connect(trvVoz, &QAbstractItemView::doubleClicked, this, [this] { btnInfoVozClick(); });
    connect(btnInfoVoz, &QPushButton::clicked, this, [this] { btnInfoVozClick(); });

    trvNasl->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                                QString& CellText) {
        const int i = RowIndex(Sender, Node);
        if (i < 0 || size_t(i) >= FNasl.size())
            return;
        const TNasledkyNeh& n = FNasl[size_t(i)];
        const auto code = [](const char* Book, int16_t Code) { return PolCodeText(QString::fromLatin1(Book), Code); };
        switch (Column) {
        case 0: CellText = Number(n.ID_Nasl); break;
        case 1: CellText = code("p59a", n.OznacOsoby); break;
        case 2: CellText = code("p59b", n.BlizsiOznacOsoby); break;
        // Sex, nationality, first aid and consequences share the p33 code books with the
        // pedestrian's person panel, although the captions here number them 59c to 59g.
        case 3: CellText = code("p33c", n.Osoba.Pohlavi); break;
        case 4: CellText = Number(n.Osoba.RokNarozeni); break;
        case 5: CellText = code("p33e", n.Osoba.StatniPrislus); break;
        case 6: CellText = code("p33f", n.Osoba.PoskytnutiPomoci); break;
        case 7: CellText = code("p33g", n.Osoba.Nasledky); break;
        default: break;
        }
    };
    connect(trvNasl, &QAbstractItemView::doubleClicked, this, [this] { btnInfoNaslClick(); });
    connect(btnInfoNasl, &QPushButton::clicked, this, [this] { btnInfoNaslClick(); });
}

// Takes over values carried from another record. Zero means nothing to carry, so it never clears a
// field: with D.Red1 at 120 and D.Red2 at 0, a carry of 0 and 135 gives 120 and 135. The edits are
// not touched here; FormShow reads D into them.
void TDbNehodaPolDlg::SetCarry(const TCarryRec& Carry)
{
    const auto carry = [](int32_t& Field, int32_t Value) {
        if (Value != 0)
            Field = Value;
    };
    carry(D.Red1, Carry.Red1);
    carry(D.Red2, Carry.Red2);
    carry(D.StreetLap.Crossing1, Carry.Lap.Crossing1);
    carry(D.StreetLap.Crossing2, Carry.Lap.Crossing2);
    carry(D.Street, Carry.Street);
    carry(D.District, Carry.District);
    carry(D.Cadaster, Carry.Cadaster);
}

// Copies zeros as well, since SetCarry is the side that ignores them. The values come from D, so
// node numbers typed into the form count only after OKBtnClick has stored them there.
void TDbNehodaPolDlg::GetCarry(TCarryRec& Carry)
{
    Carry.Red1 = D.Red1;
    Carry.Red2 = D.Red2;
    Carry.Lap = D.StreetLap;
    Carry.Street = D.Street;
    Carry.District = D.District;
    Carry.Cadaster = D.Cadaster;
}

void TDbNehodaPolDlg::FormShow()
{
    TMaskDlg::FormShow();
    // Set before anything below, because it decides which pages are visible, whether the detail
    // rows are read and whether widths are loaded. FormClose uses it as well.
    FZefu = AppVariantZefu();
    QxuLbl->setText(FZefu ? QStringLiteral("Čísla uzlů redukované sítě") : QStringLiteral("Čísla uzlů QXU"));
    // The two kinds of vehicle display exclude each other: "zefu" shows the lists of pedestrians,
    // vehicles and persons, other installations the single vehicle stored inside the accident
    // record.
    PageControl->setTabVisible(PageControl->indexOf(crVoz1), !FZefu);
    PageControl->setTabVisible(PageControl->indexOf(crVoz2), !FZefu);
    PageControl->setTabVisible(PageControl->indexOf(crChodci), FZefu);
    PageControl->setTabVisible(PageControl->indexOf(crNasledky), FZefu);

    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr;
    const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    DistrictEdi->setText(dst ? dst->GetName(D.District, cUnknown) : cUnknown);
    CadasterEdi->setText(cad ? cad->GetName(D.Cadaster, cUnknown) : cUnknown);
    StreetEdi->setText(stn ? stn->StreetName(D.Street, cUnknown) : cUnknown);
    Lap1Edi->setText(Number(D.StreetLap.Crossing1));
    Lap2Edi->setText(Number(D.StreetLap.Crossing2));
    Qxu1Edi->setText(Number(D.Red1));
    Qxu2Edi->setText(Number(D.Red2));

    IdEdi->setText(D.Id);
    // Cas holds the day in its whole part and the time of day in its fraction: 45000.75 splits
    // into day 45000 and 0.75, which is 18:00. OKBtnClick puts the two together again by adding
    // them.
    const double day = std::floor(D.Cas);
    CasDateEdi->SetDate(day);
    // When the time is known only to the day, the edit stays blank, so that no midnight is shown
    // that nobody recorded.
    if (D.CasPresnost == cpDen)
        CasTimeEdi->setText(QString());
    else
        CasTimeEdi->SetTime(D.Cas - day);
    ShowItems();
    if (FZefu)
        ReadDetails();

    // Showing a record locks every input. The item controls go through a helper since they are of
    // different types; the node buttons are disabled but the section button is hidden.
    const bool show = FAction == matShow;
    for (QWidget* control : FItemControls)
        SetPolItemReadOnly(control, show);
    for (QLineEdit* edit : {Qxu1Edi, Qxu2Edi, IdEdi})
        edit->setReadOnly(show);
    CasDateEdi->setReadOnly(show);
    CasTimeEdi->setReadOnly(show);
    Qxu1EdiBtn->setEnabled(!show);
    Qxu2EdiBtn->setEnabled(!show);
    btnRedLap->setVisible(!show);
    if (FZefu)
        LoadWidths();
}

void TDbNehodaPolDlg::ShowItems()
{
    int i = 0;
    // The counter moves only for items that have a control. Raising it for a heading too would put
    // every later value into the wrong control.
    for (const TItem& item : Items())
        if (item.Name)
            SetPolItemValue(FItemControls[i++], item.Field.Get(D));
    for (const TVozidloItem& item : VozidloItems())
        SetPolItemValue(FItemControls[i++], item.Field.Get(D.Vozidlo));
}

// The mirror of ShowItems and bound to the same order. It also reads controls on hidden pages, so
// in "zefu" the vehicle fields of D pass through controls the user does not see; they must have
// been filled by ShowItems first.
void TDbNehodaPolDlg::TakeItems()
{
    int i = 0;
    for (const TItem& item : Items())
        if (item.Name)
            item.Field.Set(D, PolItemValue(FItemControls[i++]));
    for (const TVozidloItem& item : VozidloItems())
        item.Field.Set(D.Vozidlo, PolItemValue(FItemControls[i++]));
}

void TDbNehodaPolDlg::ReadDetails()
{
    FChod.clear();
    FVoz.clear();
    FNasl.clear();
    // One reader for three kinds of row. The row type is taken from the target vector, and
    // std::get_if passes over rows of any other type, so Kind and Into must belong together. If
    // the table does not open, the vector stays empty and the list shows no rows.
    const auto read = [this](tSouboryPol Kind, auto& Into) {
        using TRow = typename std::remove_reference_t<decltype(Into)>::value_type;
        TIdaError error;
        const INehodaPolPtr table = TNehodaPol::Open(Kind, false, error);
        if (!table)
            return;
        for (const TSouborPolRow& row : table->GetRecords(Kind, D.Id, 0))
            if (const auto* rec = std::get_if<TRow>(&row))
                Into.push_back(*rec);
        table->Close();
    };
    read(spChodci, FChod);
    read(spVozidla, FVoz);
    read(spNasledky, FNasl);

    std::vector<int> rows;
    for (size_t i = 0; i < FChod.size(); ++i)
        rows.push_back(int(i));
    FillList(trvChod, rows);
    rows.clear();
    for (size_t i = 0; i < FVoz.size(); ++i)
        rows.push_back(int(i));
    FillList(trvVoz, rows);
    // The first row is focused so that its details appear at once. The change handlers are called
    // directly as well, because with an empty list there is no focus change and the old person or
    // vehicle text would stay. trvVozChange needs FNasl, so all three reads come first.
    if (!FChod.empty())
        trvChod->SetFocusedNode(trvChod->GetFirst());
    trvChodChange();
    if (!FVoz.empty())
        trvVoz->SetFocusedNode(trvVoz->GetFirst());
    trvVozChange();
    btnInfoVoz->setEnabled(!FVoz.empty());
}

void TDbNehodaPolDlg::ShowPerson(const TOsobaNeh* Osoba)
{
    // With no pedestrian selected the codes come from a default record, but the birth year gets an
    // empty value, as a number there would look like a recorded year.
    const TOsobaNeh none;
    const TOsobaNeh& o = Osoba ? *Osoba : none;
    crbP33c->SetCode(o.Pohlavi);
    if (Osoba)
        edt33D->SetValue(qint64(o.RokNarozeni));
    else
        edt33D->SetValue(QVariant());
    crbP33e->SetCode(o.StatniPrislus);
    crbP33f->SetCode(o.PoskytnutiPomoci);
    crbP33g->SetCode(o.Nasledky);
}

void TDbNehodaPolDlg::trvChodChange()
{
    const int i = RowIndex(trvChod, trvChod->FocusedNode());
    ShowPerson(i >= 0 && size_t(i) < FChod.size() ? &FChod[size_t(i)].Osoba : nullptr);
}

void TDbNehodaPolDlg::trvVozChange()
{
    // The persons are cleared and their button disabled before the vehicle is looked up, so the
    // early return for no selection cannot leave the previous vehicle's persons on show.
    FillList(trvNasl, {});
    btnInfoNasl->setEnabled(false);
    const int i = RowIndex(trvVoz, trvVoz->FocusedNode());
    if (i < 0 || size_t(i) >= FVoz.size()) {
        lblVozID->clear();
        return;
    }
    const uint8_t vozidlo = FVoz[size_t(i)].ID_Vozidla;
    // The ID is a uint8_t; the cast makes it an ordinary number for the %d.
    lblVozID->setText(Format(QStringLiteral("(číslo vozidla: %d)"), {int(vozidlo)}));
    std::vector<int> rows;
    // The rows keep indexes into the whole of FNasl, not positions in the shown list. With persons
    // of vehicles 1, 2 and 1, selecting vehicle 1 gives rows 0 and 2, and btnInfoNaslClick can use
    // them directly.
    for (size_t n = 0; n < FNasl.size(); ++n)
        if (FNasl[n].ID_Vozidla == vozidlo)
            rows.push_back(int(n));
    FillList(trvNasl, rows);
    btnInfoNasl->setEnabled(!rows.empty());
}

// Serves both the button and a double click. The message appears only if the list has rows but
// none is selected; with an empty list nothing happens.
void TDbNehodaPolDlg::btnInfoVozClick()
{
    const int i = RowIndex(trvVoz, trvVoz->FocusedNode());
    if (i >= 0 && size_t(i) < FVoz.size())
        TfrmVozidlo::Execute(FVoz[size_t(i)]);
    else if (trvVoz->RootNodeCount() > 0)
        MessageInfo(QStringLiteral("Záznam není vybrán."));
}

void TDbNehodaPolDlg::btnInfoNaslClick()
{
    const int i = RowIndex(trvNasl, trvNasl->FocusedNode());
    if (i >= 0 && size_t(i) < FNasl.size())
        TfrmNasl::Execute(FNasl[size_t(i)]);
    else if (trvNasl->RootNodeCount() > 0)
        MessageInfo(QStringLiteral("Záznam není vybrán."));
}

void TDbNehodaPolDlg::Qxu1EdiButtonClick(QLineEdit* Edit)
{
    const QVariantList picked =
        PickFromLevel(cUzelLevel, {QStringLiteral("Red")}, QStringLiteral("TDbNehodaPolDlg.QxuSelect"));
    // An empty result leaves the edit as it was. The picked number goes only into the edit and
    // reaches D when OK is pressed.
    if (!picked.isEmpty())
        Edit->setText(Number(picked[0].toLongLong()));
}

void TDbNehodaPolDlg::btnRedLapClick()
{
    const QVariantList picked = PickFromLevel(cUsekLevel, {QStringLiteral("Red1"), QStringLiteral("Red2")},
                                              QStringLiteral("TDbNehodaPolDlg.QxuSelect"));
    // Takes both ends of the section or neither, so a short result cannot pair a new first node
    // with an old second one.
    if (picked.size() < 2)
        return;
    Qxu1Edi->setText(Number(picked[0].toLongLong()));
    Qxu2Edi->setText(Number(picked[1].toLongLong()));
}

// A blank or invalid time counts as 0, the same value as midnight, so the result can be added to
// the date without a further test.
double TDbNehodaPolDlg::TimeValue() const
{
    return CasTimeEdi->ValidTime() ? CasTimeEdi->Time() : 0;
}

bool TDbNehodaPolDlg::CheckNodes()
{
    // In the "zefu" installation a first node alone on a road that is no
    // local or special one is a node of its own, not half a section.
    const int64_t druh = DruhKomunikaceEdi ? DruhKomunikaceEdi->Code() : 0;
    // For example, in "zefu" nodes 120 and 0 make this true with road kind 3 and false with kind 4
    // or 5. Without the control druh is 0, which counts as neither. The kind is read from the
    // control, since D still holds the old value at this point.
    return CheckRedNodes(Qxu1Edi, Qxu2Edi, [this, druh](int32_t Qxu1, int32_t Qxu2) {
        return FZefu && druh != 4 && druh != 5 && Qxu1 > 0 && Qxu2 == 0;
    });
}

void TDbNehodaPolDlg::OKBtnClick()
{
    FZefu = AppVariantZefu();
    const QString id = IdEdi->text().trimmed();
    if (id.isEmpty())
        return CheckFailed(QStringLiteral("Identifikační číslo musí být zadáno!"), IdEdi);
    if (FDb && FDb->TestDuplicityNehody(id, D.Idt.Number))
        return CheckFailed(QStringLiteral("Toto identifikační číslo nehody je již použito!"), IdEdi);
    const double time = TimeValue();
    const double date = CasDateEdi->text().trimmed().isEmpty() ? 0 : CasDateEdi->Date();
    // Without a date the sum below would be a bare fraction, for example 0.5 for noon on day 0.
    // Both edits blank pass this check and give a Cas of 0.
    if (time > 0 && date == 0)
        return CheckFailed(QStringLiteral("Datum nehody není zadán !"), CasDateEdi);
    if (!CheckNodes())
        return;

    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
    // Records whether the active graphic file holds an object for this record; without an active
    // file it is false.
    D.GrfObj = active && active->ObjectExists(D.Idt);
    D.Id = id;
    D.Red1 = NodeNumber(Qxu1Edi);
    D.Red2 = NodeNumber(Qxu2Edi);
    D.Cas = date + time;
    TakeItems();
    // Called only after D has all its new values. The code below runs after it and works from D,
    // so it must not move in front of TakeItems.
    TMaskDlg::OKBtnClick();

    const IGrfAppInterfacePtr app = App();
    const IidaDataSourcePtr table = FDb ? FDb->GetDataSource() : nullptr;
    if (!app || !FObj || !table)
        return;
    TidaRecordBuffer buffer(table);
    // Label and style are worked out from a row in the table's own layout, so D is written into a
    // temporary buffer first. If that fails, the object keeps its present label and style.
    if (!WriteRowValues(table->GetFieldList(), D.Values(), buffer.Data()))
        return;
    FObj->SetLabelText(0, app->LabelFromDb(D.Idt, 0, buffer.Data()));
    FObj->SetStyle(0, app->StyleFromDb(D.Idt, 0, buffer.Data()));
}

// Restores widths saved under keys made of list name and column index, "trvVoz0" to "trvVoz12" for
// the vehicles. The current width is the default, so a column without a saved value stays as
// NewList made it.
void TDbNehodaPolDlg::LoadWidths()
{
    const IMapCfgStoragePtr cfg = UserCfg();
    if (!cfg)
        return;
    for (TcrTreeView* tree : {trvVoz, trvChod, trvNasl}) {
        TVirtualTreeColumns& columns = tree->Header().Columns();
        for (int i = 0; i < columns.Count(); ++i)
            columns[i]->SetWidth(
                cfg->ReadInteger(FormStorage.Section, tree->objectName() + QString::number(i), columns[i]->Width()));
    }
}

void TDbNehodaPolDlg::FormClose()
{
    // Elsewhere the lists are hidden and their widths were never loaded, so saving them would
    // overwrite stored values with the initial ones.
    if (!FZefu)
        return;
    const IMapCfgStoragePtr cfg = UserCfg();
    if (!cfg)
        return;
    for (TcrTreeView* tree : {trvVoz, trvChod, trvNasl}) {
        TVirtualTreeColumns& columns = tree->Header().Columns();
        for (int i = 0; i < columns.Count(); ++i)
            cfg->WriteInteger(FormStorage.Section, tree->objectName() + QString::number(i), columns[i]->Width());
    }
}

// QDialog sends both accept() and reject() through done(), so the widths are saved whichever way
// the dialog ends. Saving comes before the base call, while the dialog is still open.
void TDbNehodaPolDlg::done(int r)
{
    FormClose();
    TMaskDlg::done(r);
}
