/*
 * Shows one land registry parcel in tabs for the parcel, its building and its records, prints the
 * same data as an HTML extract and lists the parcels of an ownership sheet. DoOnShowFrame copies
 * the caller's record into FPar, and NaplnitParcelu fills the labels and owner views in a fixed
 * order, because NaplnitBudovu and NaplnitZapisy reuse what it stored: LVPar, StrPar, the rights
 * flags and the tab state. BuildExtract reads the finished labels and record lists, so it needs a
 * completed fill. DoOnHideFrame releases the record and the table.
 */
#include "kernel/layers/parcels/gui/IsknFrame.h"

#include "kernel/base/Messages.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/Xml.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknOwners.h"
#include "kernel/layers/parcels/IsknRecordRead.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/gui/ParInfoUrl.h"
#include "kernel/layers/parcels/ParRegistry.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// HTML folds a run of plain spaces into one, so the extract pads its columns with this entity
// instead.
const QString Nbsp = QStringLiteral("&nbsp;");
// Handed to SortVlaID by SortedRights, so that both owner views and the extract list the rights in
// one order.
const QString FirstRightType = QStringLiteral("30");
// Stands in the three area labels until their lookups succeed; NaplnitParcelu writes it first and
// then overwrites it level by level.
const QString Unknown = QStringLiteral(" ??");
// The owner views keep their text columns aligned only in a fixed font.
constexpr int OwnerFontSize = 10;
const QChar RuleChar(0x2014);
// Zero-based column where the identifier of an owner starts. The header in NaplnitVlastniky is
// built to match: the 15 characters of " Název a adresa" and 43 spaces make 58. Changing one
// without the other breaks the alignment.
constexpr int IdColumn = 58;
constexpr int PartnerIdColumn = 56;
// Length of an owner line up to the end of its share. In the header "Podíl" starts after 58 + 13 +
// 10 = 81 characters and ends at 86, so a share ends under its last letter.
constexpr int ShareEnd = 86;
// Counterpart of ShareEnd for the extract, counted without the one entity that TiskVlastniku puts
// before the finished line.
constexpr int HtmlShareEnd = 81;
// Least height of the upper pane on the records page; LoadConfiguration keeps the same amount free
// when it restores the lower pane.
constexpr int JpvMinSize = 112;

// Starting widths by column number. LoadConfiguration falls back on the current widths, so these
// two tables apply until a stored value replaces them.
const int JpvWidths[7] = {127, 199, 249, 250, 250, 221, 130};
const int ListWidths[7] = {127, 199, 249, 250, 255, 221, 132};
// The index is the column number used by the rest of the code: CellText picks the field by it and
// the configuration stores the width under it. Moving a heading needs the same move there and in
// TiskZapisu, which has its own list of headings.
const char* const GridHeaders[7] = {"Datum zápisu", "Předmět", "Název", "Popis", "Oprávnění pro",
                                    "Typ právního vztahu", "Řízení"};

QString U(const char* Text) { return QString::fromUtf8(Text); }
QString Esc(const QString& Text) { return EncodeXmlEntities(Text, false); }
QString Cut(const QString& Text, int Capacity) { return Text.left(Capacity); }

// Kinds 1 and 2 get their name line from SestavitJmenoOpSub, the others show Nazev with the ICO.
// Kind 1 differs once more further on: two partners follow its name in place of its own address.
bool IsPersonKind(uint8_t Kind) { return Kind == 1 || Kind == 2; }

// QFontInfo describes the font really matched, not the one asked for. If Courier New is missing
// and a proportional face replaces it, columns padded with spaces would drift, hence the fallback
// to the system's fixed font in the same size.
QFont OwnerFont()
{
    QFont f(QStringLiteral("Courier New"), OwnerFontSize);
    if (!QFontInfo(f).fixedPitch()) {
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSize(OwnerFontSize);
    }
    return f;
}

enum TLineStyle { lsRegular, lsItalic, lsBold, lsBoldBlue };

// One paragraph at the end of the view; the view counts the lines it was
// given, so that a first line holding only a blank is kept too.
void AddLine(QTextEdit* Edit, const QString& Text, TLineStyle Style)
{
    QTextCursor c(Edit->document());
    c.movePosition(QTextCursor::End);
    // The count lives on the widget as a dynamic property. An empty document already has one
    // block, so the first line goes into that block and only later lines insert a new one;
    // otherwise the view would open with an empty line.
    const int lines = Edit->property("karboLines").toInt();
    QTextCharFormat f;
    f.setFont(OwnerFont());
    f.setForeground(Style == lsBoldBlue ? QColor(Qt::blue) : QColor(Qt::black));
    f.setFontItalic(Style == lsItalic);
    f.setFontWeight(Style == lsBold || Style == lsBoldBlue ? QFont::Bold : QFont::Normal);
    if (lines > 0)
        c.insertBlock();
    c.setCharFormat(f);
    c.insertText(Text, f);
    Edit->setProperty("karboLines", lines + 1);
}

// To be used instead of a bare clear(). With an old count left in place the next AddLine would
// insert a block first and leave an empty line at the top.
void ClearLines(QTextEdit* Edit)
{
    Edit->clear();
    Edit->setProperty("karboLines", 0);
}

QTextEdit* OwnerView(QWidget* Parent, const char* Name)
{
    auto* e = new QTextEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->setReadOnly(true);
    // Wrapped lines would destroy the padded columns, so long ones scroll sideways.
    e->setLineWrapMode(QTextEdit::NoWrap);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setFont(OwnerFont());
    return e;
}

QLabel* Label(QWidget* Parent, const QString& Text, const char* Name = nullptr)
{
    auto* l = new QLabel(Text, Parent);
    if (Name)
        l->setObjectName(QString::fromLatin1(Name));
    return l;
}

// A grid of rows "caption : value"; the value labels are returned in order.
QList<QLabel*> CaptionRows(QGridLayout* Grid, QWidget* Parent, const QList<std::pair<const char*, const char*>>& Rows)
{
    // The callers pick the returned labels by index, so a row added in the middle of Rows shifts
    // the indexes of all rows after it.
    QList<QLabel*> values;
    int row = 0;
    for (const auto& [caption, name] : Rows) {
        Grid->addWidget(Label(Parent, U(caption)), row, 0);
        QLabel* v = Label(Parent, QString(), name);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Grid->addWidget(v, row, 1);
        values << v;
        ++row;
    }
    return values;
}

// Widths must have seven entries. The object name does more than identify the widget:
// LoadConfiguration and SaveConfiguration build their key from it, so a renamed grid no longer
// finds the widths stored under the old name.
QTableWidget* RecordGrid(QWidget* Parent, const char* Name, int Tag, const int* Widths)
{
    auto* g = new QTableWidget(1, 7, Parent);
    g->setObjectName(QString::fromLatin1(Name));
    g->setProperty("tag", Tag);
    g->verticalHeader()->hide();
    g->setWordWrap(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < 7; ++c) {
        auto* h = new QTableWidgetItem(U(GridHeaders[c]));
        h->setForeground(QColor(0, 0, 128));
        h->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        g->setHorizontalHeaderItem(c, h);
        g->setColumnWidth(c, Widths[c]);
    }
    return g;
}

// The link label reacts to any button.
class TUrlLabel : public QLabel
{
public:
    TUrlLabel(const QString& Text, QWidget* Parent, std::function<void()> OnPress)
        : QLabel(Text, Parent), FOnPress(std::move(OnPress))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (isEnabled() && FOnPress)
            FOnPress();
        // Accepting the event ends it here, so the press is not passed on to the parent widget.
        e->accept();
    }

private:
    std::function<void()> FOnPress;
};

using parregistry::ParLayer;

// Empty when there is no parcel layer or its configuration does not offer ILayerParCfg.
// DoOnShowFrame disables the link for an empty address.
QString InfoParUrl()
{
    const std::shared_ptr<ILayerPar> layer = ParLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerParCfg>(layer->Cfg()) : nullptr;
    return cfg ? cfg->GetInfoParURL() : QString();
}

// A date of zero counts as "not given" and yields an empty text instead of a formatted day zero.
QString DateText(TDateTime Date, const char* Format)
{
    return Date > 0 ? FormatDateTime(QString::fromLatin1(Format), Date) : QString();
}

// The whole share 1/1 and a share with a zero part give an empty text, and the callers then add no
// column at all. Nothing is reduced: 2/4 stays "2/4" and 2/2 is printed as "2/2".
QString ShareText(int64_t Num, int64_t Den)
{
    if (Num == 0 || Den == 0 || (Num == 1 && Den == 1))
        return QString();
    return QString::number(Num) + u'/' + QString::number(Den);
}

// A dash and at least three digits, so 7 becomes "-007". Zero means no supplement and adds
// nothing.
QString SupplementText(uint16_t Doplnek)
{
    return Doplnek != 0 ? u'-' + QStringLiteral("%1").arg(Doplnek, 3, 10, QChar(u'0')) : QString();
}

// Padded with zeros to eight digits: 12345 becomes "IČ: 00012345". The text is thus 12 characters
// long for numbers of up to eight digits.
QString IcoText(uint32_t Ico) { return QStringLiteral("IČ: %1").arg(Ico, 8, 10, QChar(u'0')); }

// Turns ň and Ň into plain n and N. DoplnBSM applies it to the partner lines of the view; the
// extract prints the names as they come.
QString NoSoftN(QString Text)
{
    Text.replace(QChar(0x0148), u'n');
    Text.replace(QChar(0x0147), u'N');
    return Text;
}

// The proceeding as "V-1234/2015-567".
QString ProceedingText(IidaDataSource& T, const void* Rec, TDateTime* Date)
{
    const iskn::TFieldReader f(T, Rec);
    tRizeni r;
    f.Read("ID", r.Id);
    f.Read("TYPRIZ_KOD", r.TypRiz_Kod);
    f.Read("PORADOVE_CISLO", r.Poradove_Cislo);
    f.Read("ROK", r.Rok);
    f.Read("DATUM", r.Datum);
    // The date is optional: DoplnListinu wants it for the document's proceeding and passes null
    // for the one of the record.
    if (Date)
        *Date = r.Datum;
    // ROK is read as a date, of which only the year is printed. The last part is the final three
    // characters of the ID; a shorter ID goes in whole.
    return r.TypRiz_Kod.trimmed() + u'-' + QString::number(r.Poradove_Cislo) + u'/' +
           FormatDateTime(QStringLiteral("yyyy"), r.Rok) + u'-' + r.Id.right(3);
}

QString ReadText(IidaDataSource& T, const void* Rec, const char* Field)
{
    QString s;
    iskn::TFieldReader(T, Rec).Read(Field, s);
    return s;
}

// The data cell of column Col; with Measure the person always joins its
// three parts with ", ".
QString CellText(const TfrIskn::tZapisRec& R, int Col, bool Measure)
{
    QString s;
    switch (Col) {
    case 0: s = DateText(R.Datum_Vzniku, "dd.mm.yyyy  hh:nn"); break;
    case 1: s = R.Predmet; break;
    case 2: s = R.Nazev; break;
    case 3: s = R.Popis; break;
    case 4: {
        const TfrIskn::tOpravneni& o = R.Opravneni;
        // Without a subject and an address the shown text is a blank and the ID, while the
        // measured one is ", , " and the ID. The measured text is never the shorter of the two.
        if (Measure)
            s = o.Subjekt + QStringLiteral(", ") + o.Adresa + QStringLiteral(", ") + o.ID;
        else
            s = o.Subjekt + (o.Subjekt.isEmpty() ? QString() : QStringLiteral(", ")) + o.Adresa +
                (o.Adresa.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", ")) + o.ID;
        break;
    }
    case 5: s = R.Listina; break;
    default: s = R.RizeniLst + (R.RizeniLst.isEmpty() ? QString() : QStringLiteral(", ")) + R.RizeniJpv; break;
    }
    // Each cell starts with a blank, and columns 0 to 3 end with one as well. SpocitatVysky
    // measures the text with these blanks.
    return u' ' + s + (Col <= 3 ? QStringLiteral(" ") : QString());
}

} // namespace

// Refuses when in doubt: without a map, its administration or a rights manager the answer is
// false, so what depends on the right stays disabled or hidden.
bool IsknUserHasRight(const QStringList& Parts)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Parts);
}

// ---------------------------------------------------------------- building the frame

TfrIskn::TfrIskn(QWidget* Owner) : TxFrame(Owner)
{
    setObjectName(QStringLiteral("frIskn"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(Label(top, QStringLiteral("Data ke dni :")));
    lblDataKeDni = Label(top, QString(), "lblDataKeDni");
    topRow->addWidget(lblDataKeDni);
    topRow->addStretch();
    layout->addWidget(top);

    pnlUzemi = new QGroupBox(U("Území"), this);
    pnlUzemi->setObjectName(QStringLiteral("pnlUzemi"));
    auto* area = new QGridLayout(pnlUzemi);
    const QList<QLabel*> areaLabels =
        CaptionRows(area, pnlUzemi, {{"Okres :", "lblOkres"}, {"Obec :", "lblObec"}, {"Katastr :", "lblKatastr"}});
    lblOkres = areaLabels[0];
    lblObec = areaLabels[1];
    lblKatastr = areaLabels[2];
    layout->addWidget(pnlUzemi);

    pgcData = new QTabWidget(this);
    pgcData->setObjectName(QStringLiteral("pgcData"));
    // All three pages are created at once, so the fill can write to their labels and grids without
    // asking whether they exist. Only the parcel page becomes a tab here; SetPageVisible inserts
    // the other two for parcels that have such data.
    sbxParcela = BuildParcelPage();
    sbxBudova = BuildBuildingPage();
    sbxJPV = BuildRecordsPage();
    pgcData->addTab(sbxParcela, QStringLiteral("Parcela"));
    // Connected after the first tab is in place, so adding that tab does not run the handler.
    connect(pgcData, &QTabWidget::currentChanged, this, [this](int Index) { pgcDataChanging(Index); });
    layout->addWidget(pgcData, 1);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttons = new QHBoxLayout(pnlButtons);
    sbtTisk = new QPushButton(U("Tisk výpisu parcely"), pnlButtons);
    sbtTisk->setObjectName(QStringLiteral("sbtTisk"));
    connect(sbtTisk, &QPushButton::clicked, this, [this] { sbtTiskClick(); });
    buttons->addWidget(sbtTisk);
    buttons->addStretch();
    // The anchor only gives the look of a link. The press is caught by TUrlLabel, which calls
    // urlRenMouseDown.
    urlRen = new TUrlLabel(U("<a href=\"#\">Katastr nemovitostí na internetu</a>"), pnlButtons,
                           [this] { urlRenMouseDown(); });
    urlRen->setObjectName(QStringLiteral("urlRen"));
    urlRen->setCursor(Qt::PointingHandCursor);
    urlRen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    urlRen->setTextInteractionFlags(Qt::NoTextInteraction);
    buttons->addWidget(urlRen);
    sbtZavrit = new QPushButton(U("Zavřít"), pnlButtons);
    sbtZavrit->setObjectName(QStringLiteral("sbtZavrit"));
    connect(sbtZavrit, &QPushButton::clicked, this, [this] { SetModalResult(1); });
    buttons->addWidget(sbtZavrit);
    layout->addWidget(pnlButtons);
}

// Covers a frame destroyed while still shown. DoOnHideFrame may run repeatedly, since a second
// call finds neither a table nor a buffer.
TfrIskn::~TfrIskn() { DoOnHideFrame(); }

QWidget* TfrIskn::BuildParcelPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("sbxParcela"));
    auto* v = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    const QList<QLabel*> values = CaptionRows(grid, page,
                                              {{"Číslo parcely :", "sttCisPar"},
                                               {"List mapy :", "sttList"},
                                               {"Druh pozemku :", "sttDruhPoz"},
                                               {"Ochrana :", "sttOchrana"},
                                               {"Využití pozemku :", "sttVyuziti"},
                                               {"Výměra :", "sttVymera"},
                                               {"Řízení vzniku :", "sttRizeni"}});
    sttCisPar = values[0];
    sttList = values[1];
    sttDruhPoz = values[2];
    sttOchrana = values[3];
    sttVyuziti = values[4];
    sttVymera = values[5];
    sttRizeni = values[6];
    lblDruhCisl = Label(page, QString(), "lblDruhCisl");
    lblDruhCisl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblDruhCisl, 0, 2);
    v->addLayout(grid);
    auto* owners = new QHBoxLayout;
    owners->addWidget(Label(page, U("Oprávněné osoby :")));
    lblListVl = Label(page, U("na listu vlastnictví "), "lblListVl");
    owners->addWidget(lblListVl);
    lblPocVlPar = Label(page, U("( vlastníků: 0 )"), "lblPocVlPar");
    owners->addWidget(lblPocVlPar);
    owners->addStretch();
    sbtLVPar = new QPushButton(U("Parcely listu vlastnictví"), page);
    sbtLVPar->setObjectName(QStringLiteral("sbtLVPar"));
    sbtLVPar->setProperty("tag", 1);
    // The number tells whose sheet is meant: 1 for the parcel's, 2 for the building's.
    connect(sbtLVPar, &QPushButton::clicked, this, [this] { sbtLVBud1Click(1); });
    owners->addWidget(sbtLVPar);
    v->addLayout(owners);
    redVlast = OwnerView(page, "redVlast");
    v->addWidget(redVlast, 1);
    return page;
}

QWidget* TfrIskn::BuildBuildingPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("sbxBudova"));
    // Until SetPageVisible puts it into a tab, the page is a direct child of the frame outside its
    // layout, and would be drawn over the other widgets if it were not hidden.
    page->hide();
    auto* v = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    const QList<QLabel*> values = CaptionRows(grid, page,
                                              {{"Část obce, budova :", "sttCastOb"},
                                               {"Využití budovy :", "sttVyuzBud"},
                                               {"Na parcele :", "sttParBud"},
                                               {"Typ budovy :", "sttTypBud"},
                                               {"Řízení vzniku :", "sttRizBud"},
                                               {"Ochrana :", "sttOchrBud"}});
    sttCastOb = values[0];
    sttVyuzBud = values[1];
    sttParBud = values[2];
    sttTypBud = values[3];
    sttRizBud = values[4];
    sttOchrBud = values[5];
    v->addLayout(grid);
    auto* owners = new QHBoxLayout;
    owners->addWidget(Label(page, U("Oprávněné osoby :")));
    lblVlBud = Label(page, U("na listu vlastnictví "), "lblVlBud");
    owners->addWidget(lblVlBud);
    lblPocVlBud = Label(page, U("( vlastníků: 0 )"), "lblPocVlBud");
    owners->addWidget(lblPocVlBud);
    owners->addStretch();
    sbtLVBud = new QPushButton(U("Parcely listu vlastnictví"), page);
    sbtLVBud->setObjectName(QStringLiteral("sbtLVBud"));
    sbtLVBud->setProperty("tag", 2);
    connect(sbtLVBud, &QPushButton::clicked, this, [this] { sbtLVBud1Click(2); });
    owners->addWidget(sbtLVBud);
    v->addLayout(owners);
    redBud = OwnerView(page, "redBud");
    v->addWidget(redBud, 1);
    return page;
}

QWidget* TfrIskn::BuildRecordsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("sbxJPV"));
    page->hide();
    auto* v = new QVBoxLayout(page);
    splJPV = new QSplitter(Qt::Vertical, page);
    splJPV->setObjectName(QStringLiteral("splJPV"));
    auto* upper = new QWidget(splJPV);
    upper->setObjectName(QStringLiteral("pnlJPV"));
    upper->setMinimumHeight(JpvMinSize);
    auto* uv = new QVBoxLayout(upper);
    uv->addWidget(Label(upper, U("Omezení vlastnického práva")));
    grdJPV = RecordGrid(upper, "grdJPV", 1, JpvWidths);
    uv->addWidget(grdJPV, 1);
    pnlJine = new QWidget(splJPV);
    pnlJine->setObjectName(QStringLiteral("pnlJine"));
    auto* lv = new QVBoxLayout(pnlJine);
    lv->addWidget(Label(pnlJine, U("Jiné zápisy")));
    grdList = RecordGrid(pnlJine, "grdList", 2, ListWidths);
    lv->addWidget(grdList, 1);
    // The order of the panes counts: LoadConfiguration and SaveConfiguration take the splitter
    // size at index 1 as the height of the lower one.
    splJPV->addWidget(upper);
    splJPV->addWidget(pnlJine);
    v->addWidget(splJPV);
    // A click on a heading measures the rows of that grid again. This is how row heights follow a
    // column the user has resized, since the resizing itself is not connected to anything.
    for (QTableWidget* g : {grdJPV, grdList})
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, g](int) { grdHeaderClicked(g); });
    return page;
}

// Whether a page is among the tabs also serves as the flag for "this parcel has a building";
// NaplnitBudovu and BuildExtract decide by it.
bool TfrIskn::PageVisible(QWidget* Page) const { return pgcData->indexOf(Page) >= 0; }

// Does nothing when the page is already in the wanted state, so refilling the frame neither
// doubles nor reorders tabs.
void TfrIskn::SetPageVisible(QWidget* Page, const QString& Caption, bool Visible)
{
    const int at = pgcData->indexOf(Page);
    if (Visible && at < 0) {
        // "Budova" stands before "Zápisy".
        const int pos = Page == sbxBudova ? 1 : pgcData->count();
        pgcData->insertTab(pos, Page, Caption);
    } else if (!Visible && at >= 0) {
        // removeTab takes away only the tab. The page object stays alive with its labels and grids
        // and can be inserted again for the next parcel.
        pgcData->removeTab(at);
        Page->hide();
    }
}

// ---------------------------------------------------------------- show and hide

void TfrIskn::DoOnShowFrame()
{
    // Starting on the parcel tab also means that the records tab is entered by a change of tab,
    // which is what makes pgcDataChanging measure the new rows.
    pgcData->setCurrentWidget(sbxParcela);
    sbtTisk->setEnabled(IsknUserHasRight({QStringLiteral("Tools"), QStringLiteral("PAR"), QStringLiteral("PrintPar")}));
    urlRen->setEnabled(!InfoParUrl().trimmed().isEmpty());
    {
        TScreenCursorScope hourglass(crHourGlass);
        // The table stays open until the frame is hidden, so a second show without a hide reuses
        // it.
        if (!FParTbl && Map && Map->GetIda()) {
            const std::shared_ptr<IidaManager> ida = Map->GetIda();
            FParTbl = ida->TableOpen(ida->GetDefaultSession(), IsknDatabaseName(), BlockTypeToStr(btPAR), QString());
        }
        if (FParTbl && FInPar) {
            // An empty FPar means that no record is held. A new buffer starts zeroed, while one
            // still in use is emptied by the table first, so that the copy does not land on top of
            // the former record's contents.
            if (FPar.empty())
                FPar.assign(size_t(FParTbl->GetRecordSize()), 0);
            else
                FParTbl->RecordNull(FPar.data());
            // A deep copy: the caller's buffer keeps its own strings.
            FParTbl->RecordCopy(FInPar, FPar.data(), true);
            NaplnitParcelu();
        }
    }
    // isVisibleTo asks whether the button itself would be shown within the frame, so the answer
    // does not depend on the frame being on screen already.
    if (sbtZavrit->isVisibleTo(this))
        sbtZavrit->setFocus();
}

void TfrIskn::DoOnHideFrame()
{
    // RecordNull must come first, while both the table and the buffer exist. Clearing the vector
    // alone would drop only the raw bytes, not the strings the deep copy made for this record.
    if (FParTbl && !FPar.empty())
        FParTbl->RecordNull(FPar.data());
    FPar.clear();
    FParTbl.reset();
}

void TfrIskn::DoOnDestroy() { DoOnHideFrame(); }

void TfrIskn::GetId(QString& Id) const
{
    Id.clear();
    if (FParTbl && !FPar.empty())
        Id = ParValue("Id").toString();
}

// Without a record or such a field the result is an invalid QVariant, which converts to 0 or an
// empty string. NaplnitParcelu relies on this and reads its fields without checking each one.
QVariant TfrIskn::ParValue(const char* Field) const
{
    if (!FParTbl || FPar.empty() || FParTbl->FieldIndex(QString::fromLatin1(Field)) < 0)
        return QVariant();
    return FParTbl->GetTrueValue(FPar.data(), QString::fromLatin1(Field));
}

// The owner lists print a type heading whenever TyPrav differs from the right before, so they
// depend on the order set here; unsorted rights could repeat a heading.
tVlaIds TfrIskn::SortedRights(const QString& TelId) const
{
    tVlaIds ids;
    tVlaParData::GetVlaIds(TelId, ids);
    tVlaParData::SortVlaID(ids, FirstRightType);
    return ids;
}

// ---------------------------------------------------------------- the fill

void TfrIskn::ResetParcelState()
{
    // Runs at the start of each fill, so that a failed lookup leaves an empty value and not one of
    // the former parcel. For example, sttVyuziti stays blank when the building record cannot be
    // read.
    Bud = tBud();
    LVPar = 0;
    LVBud = 0;
    Tel_Id.clear();
    BudTel_ID.clear();
    StrPar.clear();
    StrBud.clear();
    ZapisVla.clear();
    ZapisJiny.clear();
    HeightsJPV.clear();
    HeightsList.clear();
    ClearLines(redVlast);
    ClearLines(redBud);
    lblPocVlPar->setText(U("( vlastníků: 0 )"));
    lblPocVlBud->setText(U("( vlastníků: 0 )"));
    for (QLabel* l : {sttCisPar, sttList, sttDruhPoz, sttOchrana, sttVyuziti, sttVymera, sttRizeni, lblDruhCisl,
                      sttCastOb, sttVyuzBud, sttParBud, sttTypBud, sttRizBud, sttOchrBud})
        l->clear();
    // Asked anew for each fill, and before NaplnitZapisy, which loads no records without
    // FRightDoc. FRightRC goes to the calls that build names and identifiers.
    FRightRC = IsknUserHasRight({QStringLiteral("Tools"), QStringLiteral("Par"), QStringLiteral("Info"),
                                 QStringLiteral("RC")});
    FRightDoc = IsknUserHasRight({QStringLiteral("Tools"), QStringLiteral("Par"), QStringLiteral("Info"),
                                  QStringLiteral("Doc")});
}

// When the table or the code is not found, Rec keeps its defaults, and the caller recognises this
// by Kod being 0.
void TfrIskn::NacistKatastr(uint32_t Kod, tKatuze& Rec)
{
    Rec = tKatuze();
    const IidaTablePtr t = OpenIsknTable(btKATUZE, 0, false);
    if (!t)
        return;
    TidaRecordBuffer rec(t);
    if (tIsknCodebook::GetRecord(btKATUZE, t, Kod, rec.Data()))
        Rec = tIsknCodebook::GetKatuzeLogicRec(*t, rec.Data());
}

void TfrIskn::NaplnitParcelu()
{
    ResetParcelState();

    tKatuze area;
    NacistKatastr(ParValue("Katuze_Kod").toUInt(), area);
    // The three levels depend on each other: the cadastral area gives Obce_Kod, and the town gives
    // Okresy_Kod. The first lookup that fails leaves the mark in its own label and in those of the
    // larger units.
    lblKatastr->setText(Unknown);
    lblObec->setText(Unknown);
    lblOkres->setText(Unknown);
    if (area.Kod != 0) {
        lblKatastr->setText(QString::number(area.Kod) + QStringLiteral("  ") + area.Nazev);
        tObce town;
        const IidaTablePtr obce = OpenIsknTable(btOBCE, 0, false);
        bool townFound = false;
        if (obce) {
            TidaRecordBuffer rec(obce);
            if (tIsknCodebook::GetRecord(btOBCE, obce, area.Obce_Kod, rec.Data())) {
                const iskn::TFieldReader f(*obce, rec.Data());
                f.Read("KOD", town.Kod);
                f.Read("OKRESY_KOD", town.Okresy_Kod);
                f.Read("NAZEV", town.Nazev);
                townFound = true;
            }
        }
        if (townFound) {
            lblObec->setText(QString::number(town.Kod) + QStringLiteral("  ") + town.Nazev);
            const QString district = tIsknCodebook::GetText(btOKRESY, nullptr, town.Okresy_Kod, QString());
            // The code is right-aligned to six places, so 3702 is shown with two blanks before it.
            if (!district.isEmpty())
                lblOkres->setText(QString::number(town.Okresy_Kod).rightJustified(6, u' ') + QStringLiteral("  ") +
                                  district);
        }
    }

    sttCisPar->setText(ParNumberToStr(ParValue("Kmenove_Cislo_Par").toInt(),
                                      uint16_t(ParValue("Poddeleni_Cisla_Par").toUInt()),
                                      uint8_t(ParValue("Dil_Parcely").toUInt())));
    lblDruhCisl->setText(DruhCislovaniParToStr(tDruhCislovaniPar(ParValue("Druh_Cislovani_Par").toUInt())) +
                         u' ');
    // An area of 1250 reads "1250 m2"; a text found for Zpurvy_Kod follows after a comma.
    QString area_m2 = QString::number(ParValue("Vymera_Parcely").toLongLong()) + QStringLiteral(" m2");
    const QString how = tIsknCodebook::GetText(btZPURVY, nullptr, ParValue("Zpurvy_Kod"), QString());
    if (!how.isEmpty())
        area_m2 += QStringLiteral(", ") + how;
    sttVymera->setText(area_m2);
    sttDruhPoz->setText(tIsknCodebook::GetText(btDRUPOZ, nullptr, ParValue("DRUPOZ_KOD"), QString()));
    const QString id = ParValue("Id").toString();
    sttOchrana->setText(GetOchranaText(nullptr, id, false));
    // Tel_Id is the key of the sheet, used to find its owners and parcels. LVPar is the number of
    // the sheet, used for display and for the comparison with LVBud. It stays 0 if GetTelNumber
    // supplies nothing.
    Tel_Id = ParValue("Tel_Id").toString();
    uint32_t sheet = 0;
    GetTelNumber(nullptr, Tel_Id, sheet);
    LVPar = int32_t(sheet);

    const bool building = ParValue("Ident_Bud").toString() == QLatin1String("a");
    // Has to be settled before NaplnitBudovu is called, because that method returns at once when
    // the tab is not there.
    SetPageVisible(sbxBudova, QStringLiteral("Budova"), building);
    if (!building) {
        const uint32_t use = ParValue("ZpVypa_Kod").toUInt();
        sttVyuziti->setText(use != 0 ? tIsknCodebook::GetText(btZPVYPO, nullptr, use, QString())
                                     : QStringLiteral("-"));
    } else if (GetBudRec(nullptr, ParValue("Bud_Id").toString(), Bud)) {
        uint32_t budSheet = 0;
        GetTelNumber(nullptr, Bud.Tel_Id, budSheet);
        LVBud = int32_t(budSheet);
        BudTel_ID = Bud.Tel_Id;
        // With the parcel on sheet 340 and the building on 512 the label reads "budova na LV 512";
        // on a common sheet it is just a dash.
        sttVyuziti->setText(LVBud == LVPar ? QStringLiteral("-") : QStringLiteral("budova na LV ") +
                                                                       QString::number(LVBud));
    }
    sttList->setText(GetMapSheetName(nullptr, ParValue("Maplist_Kod").toString()));
    sttRizeni->setText(GetRizeniText(nullptr, ParValue("Rizeni_ID_Vzniku").toString()));
    lblListVl->setText(U("na listu vlastnictví ") + QString::number(LVPar));

    uint16_t count = 0;
    NaplnitVlastniky(redVlast, SortedRights(Tel_Id), count);
    lblPocVlPar->setText(U("( vlastníků: %1 )").arg(count));
    if (!redVlast->toPlainText().isEmpty()) {
        // Kept for NaplnitBudovu, which shows these owners again without reading them when the
        // building is on the same sheet.
        StrPar = redVlast->toHtml();
        redVlast->moveCursor(QTextCursor::Start);
    }

    // These two come last. The building page takes over the sheet numbers, StrPar, the owner count
    // label and the text of sttCisPar, all of them set above.
    NaplnitBudovu();
    NaplnitZapisy();
}

// Writes for each right a type heading where the type changes, a bold name line padded to the
// identifier and share columns, and the address or the partners below it. PocetVlas counts the
// rights whose subject was found, so a person holding two rights counts twice.
void TfrIskn::NaplnitVlastniky(QTextEdit* RichEdt, const tVlaIds& Ids, uint16_t& PocetVlas)
{
    PocetVlas = 0;
    FRightRC = IsknUserHasRight({QStringLiteral("Tools"), QStringLiteral("Par"), QStringLiteral("Info"),
                                 QStringLiteral("RC")});
    ClearLines(RichEdt);
    if (Ids.isEmpty())
        return;
    const QString header = QStringLiteral(" Název a adresa") + QString(43, u' ') + U("Identifikátor") +
                           QString(10, u' ') + U("Podíl ");
    AddLine(RichEdt, header, lsItalic);
    AddLine(RichEdt, QString(header.size() + 2, RuleChar), lsRegular);
    // Both tables are opened once for the whole loop and passed to the lookups.
    const IidaTablePtr types = OpenIsknTable(btTYPRAV, 0, false);
    const IidaTablePtr subjects = OpenIsknTable(btOPSUB, 0, false);
    QString previous;
    for (int i = 0; i < Ids.size(); ++i) {
        const tVlaId& right = Ids[i];
        if (i == 0 || right.TyPrav != previous) {
            const QString type = tIsknCodebook::GetText(btTYPRAV, types, right.TyPrav, QString());
            if (!type.isEmpty())
                AddLine(RichEdt, type, lsBoldBlue);
        }
        previous = right.TyPrav;
        tOpSubBase person;
        if (tVlaParData::GetOpSub(subjects, right.OpSub, person)) {
            QString line;
            if (IsPersonKind(person.CharOS_Kod)) {
                line = tVlaParData::SestavitJmenoOpSub(&person, false, FRightRC, false, true, false, false, true);
            } else {
                line = u' ' + person.Nazev;
                // A name of 20 characters makes 21 with the leading blank, and 37 spaces bring the
                // identifier to column 58. A name reaching past the column still gets two spaces,
                // and the rest of the line moves to the right.
                line += QString(std::max(2, IdColumn - int(line.size())), u' ') + IcoText(person.ICO);
            }
            line += SupplementText(person.Doplnek_ICO);
            const QString share = ShareText(right.PodilCit, right.PodilJme);
            // Aligns the share to the right: after a line of 70 characters "1/2" gets 86 - 70 - 3
            // = 13 spaces and ends at 86. At least one space separates it from an overlong line.
            if (!share.isEmpty())
                line += QString(std::max(1, ShareEnd - int(line.size()) - int(share.size())), u' ') + share;
            AddLine(RichEdt, line, lsBold);
            if (person.CharOS_Kod == 1) {
                // Both partners are named, but the address is printed once, below the second,
                // which is what the last argument selects.
                DoplnBSM(person.Id_je_1_partner_BSM, RichEdt, false);
                DoplnBSM(person.Id_je_2_partner_BSM, RichEdt, true);
            } else {
                const QString address = tVlaParData::SestavitAdresuOpSub(&person);
                if (!address.trimmed().isEmpty())
                    AddLine(RichEdt, QStringLiteral("    ") + address, lsRegular);
            }
            ++PocetVlas;
        }
        if (i + 1 < Ids.size())
            AddLine(RichEdt, QStringLiteral(" "), lsRegular);
    }
}

// A partner that cannot be found adds nothing, neither a name nor an address.
void TfrIskn::DoplnBSM(const QString& Id, QTextEdit* RichEdt, bool AddAdr)
{
    tOpSubBase partner;
    if (!tVlaParData::GetOpSub(Id, partner))
        return;
    const QString line = tVlaParData::SestavitJmenoOpSub(&partner, true, FRightRC, false, true, false, false, true);
    if (!line.trimmed().isEmpty())
        AddLine(RichEdt, QStringLiteral("   ") + NoSoftN(line), lsItalic);
    if (AddAdr) {
        const QString address = tVlaParData::SestavitAdresuOpSub(&partner);
        if (!address.isEmpty())
            AddLine(RichEdt, QStringLiteral("    ") + address, lsRegular);
    }
}

void TfrIskn::NaplnitBudovu()
{
    if (!PageVisible(sbxBudova))
        return;
    const QString part = Bud.CasObce_Kod != 0
                             ? tIsknCodebook::GetText(btCASOBC, nullptr, Bud.CasObce_Kod, QString())
                             : QString();
    // A part "Lhota" and house number 25 give "Lhota, č.p. 25"; without the part the number stands
    // alone. House number 0 means there is none and gives "bez čp/če".
    QString text = part;
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    text += Bud.Cislo_Domovni != 0 ? QStringLiteral("č.p. ") + QString::number(Bud.Cislo_Domovni)
                                   : U("bez čp/če");
    sttCastOb->setText(text);
    sttTypBud->setText(tIsknCodebook::GetText(btTYPBUD, nullptr, Bud.TypBud_Kod, QString()));
    sttVyuzBud->setText(tIsknCodebook::GetText(btZPVYBU, nullptr, Bud.ZpVybu_Kod, QString()));
    QString onParcel = sttCisPar->text();
    if (LVPar != LVBud)
        onParcel += QStringLiteral("  LV ") + QString::number(LVPar);
    sttParBud->setText(onParcel);
    sttOchrBud->setText(GetOchranaText(nullptr, Bud.Id, true));
    sttRizBud->setText(GetRizeniText(nullptr, Bud.Rizeni_ID_Vzniku));
    lblVlBud->setText(U("na listu vlastnictví ") + QString::number(LVBud));
    // Equal sheet numbers mean the same owners, so the finished text and count are copied. setHtml
    // leaves the line count at 0, so AddLine must not follow without ClearLines, which
    // NaplnitVlastniky calls first.
    if (LVPar == LVBud) {
        ClearLines(redBud);
        if (!StrPar.isEmpty())
            redBud->setHtml(StrPar);
        lblPocVlBud->setText(lblPocVlPar->text());
    } else {
        uint16_t count = 0;
        NaplnitVlastniky(redBud, SortedRights(Bud.Tel_Id), count);
        lblPocVlBud->setText(U("( vlastníků: %1 )").arg(count));
        if (!redBud->toPlainText().isEmpty())
            StrBud = redBud->toHtml();
    }
}

void TfrIskn::NaplnitZapisy()
{
    ZapisVla.clear();
    ZapisJiny.clear();
    HeightsJPV.clear();
    HeightsList.clear();
    tJPVBases recs;
    // Without FRightDoc the list stays empty, and with it the tab and the records section of the
    // extract disappear too.
    if (FRightDoc) {
        const QString id = ParValue("Id").toString();
        GetJpvRecs(nullptr, id, recs, 0);
        RemoveDuplicateJpv(recs);
        // The records added for the subjects can repeat those already loaded, so duplicates are
        // removed a second time. Sorting comes last so that the added records also fall into place
        // by date; grids and extract keep this order.
        AddSubjectJpvRecs(nullptr, recs);
        RemoveDuplicateJpv(recs);
        SortJpvByDate(recs);
    }
    const bool shown = FRightDoc && !recs.isEmpty();
    if (shown) {
        const IidaTablePtr opsub = OpenIsknTable(btOPSUB, 0, false);
        const IidaTablePtr typrav = OpenIsknTable(btTYPRAV, 0, false);
        const IidaTablePtr typpre = OpenIsknTable(btTYPPRE, 0, false);
        for (const tJPVBase& j : recs) {
            tZapisRec z;
            // The shortened code is also the key for GetTypJpv below, so its limit of four
            // characters affects the lookup and not just the display.
            z.TypRav_Kod = Cut(j.TypRav_Kod, 4);
            z.Datum_Vzniku = j.Datum_Vzniku;
            z.Popis = Cut(j.Popis_Pravniho_Vztahu, 200);
            DoplnOpravneni(opsub, j.OpSub_ID_Pro, z.Opravneni);
            DoplnListinu(j, z);
            if (typrav) {
                int subject = 0;
                QString name;
                // Must run before the Predmet text is looked up, because it supplies the
                // Predmet_Kod used there and for the choice of the grid.
                tIsknCodebook::GetTypJpv(typrav, z.TypRav_Kod, subject, name);
                z.Nazev = Cut(name, 60);
                z.Predmet_Kod = subject;
            }
            if (typpre)
                z.Predmet = Cut(tIsknCodebook::GetText(btTYPPRE, typpre, z.Predmet_Kod, QString()), 60);
            // Codes 3 to 18, both ends included, are limits on ownership and go to the upper grid.
            // A record with code 2 or 19 goes to the other one.
            if (z.Predmet_Kod >= 3 && z.Predmet_Kod <= 18)
                ZapisVla << z;
            else
                ZapisJiny << z;
        }
    }
    // The real heights are not known yet. The zeros only give each list the length of its records,
    // and a list that is not empty tells pgcDataChanging that there is something to measure.
    HeightsJPV.fill(0, ZapisVla.size());
    HeightsList.fill(0, ZapisJiny.size());
    FillGrid(grdJPV, ZapisVla);
    FillGrid(grdList, ZapisJiny);
    SetPageVisible(sbxJPV, U("Zápisy"), shown);
}

// Without an id, a table or a matching subject Rec stays empty. The name is built without FRightRC
// here, since the identifier has its own field and the right is applied there.
void TfrIskn::DoplnOpravneni(const IidaTablePtr& OpSub, const QString& Id, tOpravneni& Rec)
{
    if (Id.isEmpty() || !OpSub)
        return;
    tOpSubBase person;
    if (!tVlaParData::GetOpSub(OpSub, Id, person))
        return;
    Rec.Adresa = tVlaParData::SestavitAdresuOpSub(&person).trimmed();
    Rec.Subjekt = tVlaParData::SestavitJmenoOpSub(&person, false, false, false, false, false, true, true).trimmed();
    Rec.ID = GetOpSubIdentText(person, FRightRC).trimmed();
}

// Follows the keys from the record to its document: RL gives LISTIN_ID, LDU and DUL give the
// document's name, LISTIN and TYPLIS its type and date. Each step uses the first row found. Unless
// both name and type are known, Rec is left as it was, without the proceedings too.
void TfrIskn::DoplnListinu(const tJPVBase& Jpv, tZapisRec& Rec)
{
    const IidaTablePtr rl = OpenIsknTable(btRL, 0, false);
    if (!rl)
        return;
    TidaRecordBuffer link(rl);
    if (!iskn::FindFirst(*rl, QStringLiteral("JPV_ID"), Jpv.Id, link.Data()))
        return;
    const QString listinId = ReadText(*rl, link.Data(), "LISTIN_ID");
    if (listinId.isEmpty())
        return;
    QString docName;
    if (const IidaTablePtr ldu = OpenIsknTable(btLDU, 0, false)) {
        TidaRecordBuffer r(ldu);
        if (iskn::FindFirst(*ldu, QStringLiteral("LISTIN_ID"), listinId, r.Data())) {
            const QString dul = ReadText(*ldu, r.Data(), "DUL_KOD");
            const IidaTablePtr dulT = dul.isEmpty() ? nullptr : OpenIsknTable(btDUL, 0, false);
            if (dulT) {
                TidaRecordBuffer d(dulT);
                if (iskn::FindFirst(*dulT, QStringLiteral("KOD"), dul, d.Data()))
                    docName = ReadText(*dulT, d.Data(), "NAZEV");
            }
        }
    }
    QString docType;
    tListin doc;
    if (const IidaTablePtr listin = OpenIsknTable(btLISTIN, 0, false)) {
        TidaRecordBuffer r(listin);
        if (iskn::FindFirst(*listin, QStringLiteral("ID"), listinId, r.Data())) {
            const iskn::TFieldReader f(*listin, r.Data());
            f.Read("TYPLIST_KOD", doc.TypList_Kod);
            f.Read("DATUM_VYHOTOVENI", doc.Datum_Vyhotoveni);
            f.Read("RIZENI_ID", doc.Rizeni_ID);
            if (const IidaTablePtr typlis = OpenIsknTable(btTYPLIS, 0, false)) {
                TidaRecordBuffer t(typlis);
                if (iskn::FindFirst(*typlis, QStringLiteral("KOD"), doc.TypList_Kod, t.Data()))
                    docType = ReadText(*typlis, t.Data(), "NAZEV");
            }
        }
    }
    if (docName.isEmpty() || docType.isEmpty())
        return;
    TDateTime effect = 0;
    // The document's proceeding supplies a text and the date of effect, that of the record only a
    // text. Either may be missing; the last grid column joins them with a comma.
    if (const IidaTablePtr rizeni = OpenIsknTable(btRIZENI, 0, false)) {
        TidaRecordBuffer r(rizeni);
        if (iskn::FindFirst(*rizeni, QStringLiteral("ID"), doc.Rizeni_ID, r.Data()))
            Rec.RizeniLst = ProceedingText(*rizeni, r.Data(), &effect);
        TidaRecordBuffer v(rizeni);
        if (iskn::FindFirst(*rizeni, QStringLiteral("ID"), Jpv.Rizeni_ID_Vzniku, v.Data()))
            Rec.RizeniJpv = ProceedingText(*rizeni, v.Data(), nullptr);
    }
    // Type "Smlouva", name "kupní" and 3 May 2015 give "Smlouva kupní ze dne 3.5.2015." The second
    // sentence follows only if the document's proceeding was found and has a date.
    Rec.Listina = docType + u' ' + docName + QStringLiteral(" ze dne ") +
                  FormatDateTime(QStringLiteral("d.m.yyyy"), doc.Datum_Vyhotoveni) + u'.';
    if (effect > 0)
        Rec.Listina += U(" Právní účinky vkladu práva ke dni ") + FormatDateTime(QStringLiteral("d.m.yyyy"), effect) +
                       u'.';
}

// ---------------------------------------------------------------- record grids

void TfrIskn::FillGrid(QTableWidget* Grid, const tZapisRecs& Recs)
{
    Grid->clearContents();
    // A grid without records keeps one empty row. The old items were deleted by clearContents, and
    // the new ones belong to the grid once setItem has them.
    Grid->setRowCount(std::max<int>(1, int(Recs.size())));
    for (int r = 0; r < Recs.size(); ++r)
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(CellText(Recs[r], c, false));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            Grid->setItem(r, c, item);
        }
}

// Gives each row the height of its tallest wrapped cell at the current column widths. Row r of the
// grid must show Recs[r], so FillGrid has to have run with the same list.
void TfrIskn::SpocitatVysky(QVector<uint16_t>& Heights, const tZapisRecs& Recs, QTableWidget* Grid)
{
    Heights.fill(0, Recs.size());
    const QFontMetrics fm(Grid->font());
    for (int r = 0; r < Recs.size(); ++r) {
        int tallest = 0;
        for (int c = 0; c < 7; ++c) {
            // The box is practically unlimited in height, so only the column width decides where
            // the text wraps. The width is kept at 1 or more for a column narrowed to nothing.
            const QRect box = fm.boundingRect(QRect(0, 0, std::max(1, Grid->columnWidth(c)), 1 << 20),
                                              Qt::TextWordWrap, CellText(Recs[r], c, true));
            tallest = std::max(tallest, box.height());
        }
        // Adds four pixels of margin, so cells of 16 and 48 pixels give a row of 52. The cap keeps
        // the value within the 16 bits of Heights.
        Heights[r] = uint16_t(std::min(tallest + 4, 65535));
        Grid->setRowHeight(r, Heights[r]);
    }
    Grid->viewport()->update();
}

// Measuring waits until the records tab is entered, so it uses the column widths valid at that
// moment and not those at the time of the fill.
void TfrIskn::pgcDataChanging(int Index)
{
    if (pgcData->widget(Index) != sbxJPV)
        return;
    if (!HeightsJPV.isEmpty())
        SpocitatVysky(HeightsJPV, ZapisVla, grdJPV);
    if (!HeightsList.isEmpty())
        SpocitatVysky(HeightsList, ZapisJiny, grdList);
}

void TfrIskn::grdHeaderClicked(QTableWidget* Grid)
{
    if (Grid == grdJPV)
        SpocitatVysky(HeightsJPV, ZapisVla, grdJPV);
    else
        SpocitatVysky(HeightsList, ZapisJiny, grdList);
}

// ---------------------------------------------------------------- the sheet's parcels

void TfrIskn::sbtLVBud1Click(int Tag)
{
    // The building button uses the parcel's key too when both are on one sheet. BudTel_ID is taken
    // only when the sheet numbers differ.
    const QString body = Tag == 1 || LVPar == LVBud ? Tel_Id : BudTel_ID;
    const int32_t sheet = Tag == 1 ? LVPar : LVBud;
    BrowseSheetParcels(body, sheet);
}

// An empty result ends with a message, before any temporary table is made.
void BrowseSheetParcels(const QString& TelId, int32_t Sheet)
{
    const tLongIDs ids = GetTelParIds(nullptr, TelId);
    if (ids.isEmpty()) {
        MessageInfo(U("Na listu vlastnictví nebyly nalezeny parcely."));
        return;
    }
    BrowseParcelList(ids, U("Parcely listu vlastnictví:  ") + QString::number(Sheet), nullptr);
}

// Puts the ids into a temporary table, lets the parcel layer browse it and drops it again.
// BeforeBrowse may be empty; otherwise it runs once the table exists and before the browser opens.
void BrowseParcelList(const tLongIDs& Ids, const QString& Caption, const std::function<void()>& BeforeBrowse)
{
    QString table;
    bool made = false;
    {
        // The inner block ends the hourglass before a message box or the browser can appear.
        TScreenCursorScope hourglass(crHourGlass);
        made = MakeParTempTable(Ids, table);
    }
    if (!made) {
        MessageError(U("Chyba založení dočasného souboru parcel !"));
        return;
    }
    // Drops the table on each way out from here on, also when BeforeBrowse or the browser throws.
    // As this happens on return, BrowserIsknPlot has to be finished with the table when it comes
    // back. The map is checked again because it may be gone by then.
    const auto dropTable = qScopeGuard([&table] {
        if (!Map || !Map->GetIda())
            return;
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        const IidaSessionPtr session = ida->GetSession(ida->GetDefaultSession());
        const IidaDatabasePtr db = session ? session->DatabaseOpen(IsknDatabaseName()) : nullptr;
        if (db)
            db->TableDelete(table);
    });
    if (BeforeBrowse)
        BeforeBrowse();
    if (const std::shared_ptr<ILayerPar> layer = ParLayer())
        layer->BrowserIsknPlot(table, Caption);
}

// ---------------------------------------------------------------- viewer and configuration

void TfrIskn::urlRenMouseDown()
{
    // GetId leaves the id empty when no record is loaded.
    QString id;
    GetId(id);
    OpenParInfoUrl(InfoParUrl(), id);
}

void TfrIskn::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString jine = Section + QStringLiteral("\\pnlJine");
    // Each missing value falls back on the present state, so a first run without stored settings
    // changes nothing in the widths.
    const int height = Cfg->ReadInteger(jine, QStringLiteral("Height"), pnlJine->height());
    const QList<int> sizes = splJPV->sizes();
    if (sizes.size() == 2) {
        // The upper pane keeps at least JpvMinSize. With 300 pixels in total and a stored height
        // of 250 the total grows to 362, which splits into 112 and 250; with 500 it splits into
        // 250 and 250.
        const int total = std::max(sizes[0] + sizes[1], height + JpvMinSize);
        splJPV->setSizes({total - height, height});
    }
    // Remembered for SaveConfiguration, which needs it when the pane is not visible.
    pnlJine->setProperty("karboHeight", height);
    for (QTableWidget* g : {grdJPV, grdList}) {
        const QString key = Section + u'\\' + g->objectName();
        for (int c = 0; c < 7; ++c)
            g->setColumnWidth(c, Cfg->ReadInteger(key, QStringLiteral("HdrW%1").arg(c), g->columnWidth(c)));
    }
}

void TfrIskn::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // A splitter not yet laid out reports no sizes: the height loaded last
    // stands then.
    const QList<int> sizes = splJPV->sizes();
    int height = sizes.size() == 2 && sizes[1] > 0 ? sizes[1] : pnlJine->height();
    // True while the records page is out of the tabs or behind another one. The loaded height is
    // then written back instead of a size the pane has only by chance.
    if (!pnlJine->isVisibleTo(this) && pnlJine->property("karboHeight").isValid())
        height = pnlJine->property("karboHeight").toInt();
    Cfg->WriteInteger(Section + QStringLiteral("\\pnlJine"), QStringLiteral("Height"), height);
    for (QTableWidget* g : {grdJPV, grdList}) {
        // Keys and value names must match those in LoadConfiguration: the section, the grid's
        // object name, and HdrW0 to HdrW6.
        const QString key = Section + u'\\' + g->objectName();
        for (int c = 0; c < 7; ++c)
            Cfg->WriteInteger(key, QStringLiteral("HdrW%1").arg(c), g->columnWidth(c));
    }
}

// ---------------------------------------------------------------- the extract

namespace {

// The extract prints what the label shows, so it always agrees with the screen. The text is
// escaped after the padding is formed, since the entities must reach the report unchanged.
QString ValueLine(const QLabel* Control, int Entities)
{
    return QStringLiteral("<b>") + Nbsp.repeated(Entities) + Esc(Control->text()) + QStringLiteral("</b>");
}

void AddPairs(THtmlReport& R, const QList<std::tuple<const char*, const QLabel*, int>>& Pairs)
{
    // Expects the caller to have opened the first paragraph. Each pair closes the current one and
    // opens the next, except the last pair, so the tags stay balanced.
    for (int i = 0; i < Pairs.size(); ++i) {
        const auto& [label, control, entities] = Pairs[i];
        R.Add(U(label));
        R.Add(ValueLine(control, entities));
        R.Add(QStringLiteral("</p>"));
        if (i + 1 < Pairs.size())
            R.Add(QStringLiteral("<p>"));
    }
}

} // namespace

// The HTML form of NaplnitVlastniky, with the same order and grouping. It reads the subjects again
// but uses FRightRC as the last fill left it.
void TfrIskn::TiskVlastniku(THtmlReport& R, const tVlaIds& Ids)
{
    if (Ids.isEmpty())
        return;
    R.Add(QStringLiteral("<font face=\"courier new\">"));
    R.Add(QStringLiteral("<table>"));
    R.Add(QStringLiteral("<tr>"));
    R.Add(QStringLiteral("<font size=\"2\">"));
    R.Add(U("<th><i>Název a adresa") + Nbsp.repeated(53) + QStringLiteral("Identifikace") + Nbsp.repeated(8) +
          U("Podíl</i></th>"));
    R.Add(QStringLiteral("</font>"));
    R.Add(QStringLiteral("</tr>"));
    const IidaTablePtr types = OpenIsknTable(btTYPRAV, 0, false);
    const IidaTablePtr subjects = OpenIsknTable(btOPSUB, 0, false);
    QString previous;
    for (int i = 0; i < Ids.size(); ++i) {
        const tVlaId& right = Ids[i];
        R.Add(QStringLiteral("<tr>"));
        // Tells whether this row's cell has been opened, by the type heading or by the person.
        // Both share one cell, so it must be opened once and closed once.
        bool cellOpen = false;
        if (i == 0 || right.TyPrav != previous) {
            const QString type = tIsknCodebook::GetText(btTYPRAV, types, right.TyPrav, QString());
            if (!type.isEmpty()) {
                R.Add(QStringLiteral("<td>"));
                R.Add(QStringLiteral("<font color=\"#3300cc\">"));
                R.Add(QStringLiteral("<font size=\"2\">"));
                R.Add(QStringLiteral("<b>") + Esc(type) + QStringLiteral("</b><br>"));
                R.Add(QStringLiteral("</font>"));
                R.Add(QStringLiteral("</font>"));
                cellOpen = true;
            }
        }
        previous = right.TyPrav;
        tOpSubBase person;
        if (tVlaParData::GetOpSub(subjects, right.OpSub, person)) {
            if (!cellOpen)
                R.Add(QStringLiteral("<td>"));
            cellOpen = true;
            R.Add(QStringLiteral("<font color=\"#000000\"><b>"));
            R.Add(QStringLiteral("<font size=\"2\">"));
            QString line;
            if (IsPersonKind(person.CharOS_Kod)) {
                // The sixth argument is true here and false in the view. The result goes into the
                // report without Esc, so it has to arrive as finished HTML.
                line = tVlaParData::SestavitJmenoOpSub(&person, false, FRightRC, false, true, true, false, true);
            } else {
                // The padding is counted from the raw name, since escaping lengthens the text but
                // not its look: "A & B" has 5 characters and gets 53 entities, although its
                // escaped form has 9.
                line = Esc(person.Nazev) + Nbsp.repeated(std::max(2, IdColumn - int(person.Nazev.size()))) +
                       IcoText(person.ICO);
            }
            line += SupplementText(person.Doplnek_ICO);
            const QString share = ShareText(right.PodilCit, right.PodilJme);
            // The line already contains entities, so its length is taken after decoding. A visible
            // length of 70 and the share "1/2" leave 81 - 70 - 3 = 8 entities.
            if (!share.isEmpty())
                line += Nbsp.repeated(
                            std::max(1, HtmlShareEnd - int(DecodeXmlEntities(line).size()) - int(share.size()))) +
                        share;
            R.Add(Nbsp + line);
            R.Add(QStringLiteral("</font>"));
            R.Add(QStringLiteral("</b></font>"));
            // Both kinds open the size here, so that the closing tag below
            // always has its opening one.
            R.Add(QStringLiteral("<font size=\"2\">"));
            if (person.CharOS_Kod == 1) {
                // Holds the second partner beyond the loop, because the address is printed after
                // both names and comes from that partner, as in DoplnBSM.
                tOpSubBase second;
                for (const QString& partnerId : {person.Id_je_1_partner_BSM, person.Id_je_2_partner_BSM}) {
                    tOpSubBase partner;
                    if (!tVlaParData::GetOpSub(subjects, partnerId, partner))
                        continue;
                    R.Add(QStringLiteral("<br><i>") + Nbsp.repeated(4) +
                          tVlaParData::SestavitJmenoOpSub(&partner, true, FRightRC, false, true, true, false, true) +
                          QStringLiteral("</i>"));
                    if (partnerId == person.Id_je_2_partner_BSM)
                        second = partner;
                }
                const QString address = tVlaParData::SestavitAdresuOpSub(&second).trimmed();
                if (!address.isEmpty())
                    R.Add(QStringLiteral("<br>") + Nbsp.repeated(5) + Esc(address));
            } else {
                const QString address = tVlaParData::SestavitAdresuOpSub(&person).trimmed();
                if (!address.isEmpty())
                    R.Add(QStringLiteral("<br>") + Nbsp.repeated(5) + Esc(address));
            }
            R.Add(QStringLiteral("</font>"));
        }
        if (cellOpen)
            R.Add(QStringLiteral("</td>"));
        R.Add(QStringLiteral("</tr>"));
    }
    R.Add(QStringLiteral("</table>"));
    R.Add(QStringLiteral("</font>"));
}

void TfrIskn::TiskZapisu(THtmlReport& R, const tZapisRecs& Recs, const QString& Title)
{
    R.Add(QStringLiteral("<p>"));
    // Added without escaping, because the callers pass markup for the underlining. A title with
    // free text would have to be escaped first.
    R.Add(Title);
    R.Add(QStringLiteral("</p>"));
    R.Add(QStringLiteral("<table width=\"100%\" style=\"font-size: 13px\">"));
    R.Add(QStringLiteral("<tr>"));
    R.Add(U("<th width=\"110px\"><i>Datum zápisu</i></th>"));
    for (const char* h : {"Předmět", "Název", "Popis", "Oprávnění pro", "Typ právního vztahu", "Řízení"})
        R.Add(QStringLiteral("<th><i>") + U(h) + QStringLiteral("</i></th>"));
    R.Add(QStringLiteral("</tr>"));
    for (const tZapisRec& z : Recs) {
        R.Add(QStringLiteral("<tr>"));
        R.Add(QStringLiteral("<td>"));
        R.Add(Esc(DateText(z.Datum_Vzniku, "dd.mm.yyyy  hh:nn")));
        R.Add(QStringLiteral("</td>"));
        R.Add(QStringLiteral("<td>"));
        // Joined as CellText does for measuring, with both commas present even when a part is
        // empty.
        const QString person = z.Opravneni.Subjekt + QStringLiteral(", ") + z.Opravneni.Adresa + QStringLiteral(", ") +
                               z.Opravneni.ID;
        // Each pass fills the open cell, closes it and opens the next. The date cell, these five
        // and the proceedings written after the loop make seven, one for each heading.
        for (const QString& v : {z.Predmet, z.Nazev, z.Popis, person, z.Listina}) {
            R.Add(Esc(v));
            R.Add(QStringLiteral("</td>"));
            R.Add(QStringLiteral("<td>"));
        }
        R.Add(Esc(z.RizeniLst + (z.RizeniLst.isEmpty() ? QString() : QStringLiteral(", ")) + z.RizeniJpv));
        R.Add(QStringLiteral("</td>"));
        R.Add(QStringLiteral("</tr>"));
    }
    R.Add(QStringLiteral("</table>"));
}

// Builds the extract from the labels, the tab state and the record lists as the last fill left
// them; only the owners are read again. The number with each label is the count of entities before
// its value.
void TfrIskn::BuildExtract(THtmlReport& R)
{
    R.Add(QStringLiteral("<h1>Výpis parcely</h1>"));
    R.Add(QStringLiteral("<p>"));
    R.Add(U("<h2><u><b>Území</u></b></h2>"));
    R.Add(QStringLiteral("<hr>"));
    const QList<std::tuple<const char*, const QLabel*, int>> area = {
        {"Okres: ", lblOkres, 2}, {"Obec: ", lblObec, 4}, {"Katastr: ", lblKatastr, 2}};
    for (const auto& [label, control, entities] : area) {
        R.Add(QStringLiteral("<p>"));
        R.Add(U(label));
        R.Add(ValueLine(control, entities));
        R.Add(QStringLiteral("</p>"));
    }
    R.Add(QStringLiteral("<hr>"));
    R.Add(QStringLiteral("</p>"));
    R.Add(QStringLiteral("<p>"));
    R.Add(QStringLiteral("<h2><u><b>Parcela</u></b></h2>"));
    R.Add(QStringLiteral("<hr>"));
    R.Add(QStringLiteral("<p>"));
    AddPairs(R, {{"Číslo parcely: ", sttCisPar, 5},
                 {"Výměra: ", sttVymera, 12},
                 {"Druh pozemku: ", sttDruhPoz, 2},
                 {"Ochrana: ", sttOchrana, 12},
                 {"Využití pozemku: ", sttVyuziti, 2},
                 {"List mapy: ", sttList, 10},
                 {"Řízení vzniku: ", sttRizeni, 5}});
    R.Add(QStringLiteral("<br>"));
    R.Add(QStringLiteral("<p>"));
    R.Add(U("Oprávněné osoby: "));
    R.Add(ValueLine(lblListVl, 2));
    R.Add(QStringLiteral("</p>"));
    TiskVlastniku(R, SortedRights(Tel_Id));
    if (PageVisible(sbxBudova)) {
        R.Add(QStringLiteral("<hr>"));
        R.Add(QStringLiteral("<p>"));
        R.Add(QStringLiteral("<h2><u><b>Budova</u></b></h2>"));
        R.Add(QStringLiteral("<hr>"));
        R.Add(QStringLiteral("<p>"));
        AddPairs(R, {{"Část obce, budova: ", sttCastOb, 1},
                     {"Typ budovy: ", sttTypBud, 11},
                     {"Využití budovy: ", sttVyuzBud, 7},
                     {"Ochrana: ", sttOchrBud, 17},
                     {"Na parcele: ", sttParBud, 14},
                     {"Řízení vzniku: ", sttRizBud, 11}});
        R.Add(QStringLiteral("<br>"));
        R.Add(QStringLiteral("<p>"));
        R.Add(U("Oprávněné osoby: "));
        R.Add(ValueLine(lblVlBud, 2));
        R.Add(QStringLiteral("</p>"));
        // The same choice as on screen: the building's own key if the sheets differ, otherwise the
        // parcel's.
        TiskVlastniku(R, SortedRights(LVPar != LVBud ? Bud.Tel_Id : Tel_Id));
    }
    R.Add(QStringLiteral("<hr>"));
    R.Add(QStringLiteral("</p>"));
    // Both lists are empty when the user lacks the right to the records, so the extract then has
    // no such section.
    if (!ZapisVla.isEmpty() || !ZapisJiny.isEmpty()) {
        R.Add(QStringLiteral("<p>"));
        R.Add(U("<h2><u><b>Zápisy</u></b></h2>"));
        R.Add(QStringLiteral("<hr>"));
        R.Add(QStringLiteral("</p>"));
        if (!ZapisVla.isEmpty())
            TiskZapisu(R, ZapisVla, U("<u>Omezení vlastnického práva</u>"));
        if (!ZapisJiny.isEmpty()) {
            // The line break separates the two tables, so it is needed only when the first one was
            // printed.
            if (!ZapisVla.isEmpty())
                R.Add(QStringLiteral("<br>"));
            TiskZapisu(R, ZapisJiny, U("<u>Jiné zápisy</u>"));
        }
        R.Add(QStringLiteral("<hr>"));
    }
}

void TfrIskn::sbtTiskClick()
{
    THtmlReport report(QStringLiteral("Výpis parcely"));
    {
        // The hourglass covers only the building of the text and is gone when the report is shown.
        TScreenCursorScope hourglass(crHourGlass);
        BuildExtract(report);
    }
    report.Show();
}
