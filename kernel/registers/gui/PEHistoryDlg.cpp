/*
 * Lets the user create, edit or view one event of the asset register in a tabbed form. The form
 * works on its own copy of the record, D: Execute puts the record in, BeforeExecute opens the code
 * books, sets which fields may change and fills the widgets, and Confirm checks the input before
 * store writes the widgets back to D. A coded value sits in a number or code field beside a
 * read-only text, and the pick buttons and presets set both together. The execution date and the
 * description can be carried from one dialog to the next through a clipboard held for the whole
 * process.
 */
#include "kernel/registers/gui/PEHistoryDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/PERoutines.h"
#include "kernel/registers/gui/PECodeFileBrw.h"
#include "kernel/users/gui/UsersBrowsers.h"

#include <QKeyEvent>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <limits>

namespace {

// Names of the code books, used as keys both for reading an entry by its code and for opening the
// picker. EntryText compares against them too, so a further book shows its raw content until it
// gets a branch there.
const QString Book_KodPohybu = QStringLiteral("KodPohybu");
const QString Book_TypDokl = QStringLiteral("TypDokl");
const QString Book_SkupMaj = QStringLiteral("SkupMaj");
const QString Book_DruhMaj = QStringLiteral("DruhMaj");
const QString Book_CzCC = QStringLiteral("CzCC");
const QString Book_EvidStred = QStringLiteral("EvidStred");
const QString Book_TypOdpisu = QStringLiteral("TypOdpisu");
// Identifier that Confirm hands to ShowOptionalQuestion, separate from the text of the question.
const QString IdReqQuestionId = QStringLiteral("PE - Evidence majetku\\Generovat automaticky unikátní ID požadavku");
// Upper bound on the entries fillList puts into one combo box; lines past it are not offered, and
// a stored number among them stays unselected and is kept by listNumber.
constexpr int CodeListLimit = 100;

// The clipboard of the execution date and the description, for the whole run.
struct TClipboard
{
    // Stays false until the first CopyClick; setupMode uses it to decide whether pasting is
    // offered.
    bool Filled = false;
    // A whole record, but CopyClick sets only FinishDate and Popis, so the other fields hold
    // nothing that was copied.
    TPEHistoryRec Rec;
};
TClipboard& Clip()
{
    // A function-local static is built on first use, so it does not depend on the initialisation
    // order of other globals, and all dialogs of the process share it.
    static TClipboard clip;
    return clip;
}

// How each code book shows an entry.
QString EntryText(const QString& Book, const QString& Content)
{
    // Each book keeps its code and its name in different parts of the content. For Book_KodPohybu,
    // parts "12", "3", "x", "Nákup" give "12 - Nákup": part 0 is the code and part 3 the name.
    const auto part = [&](int i) { return PECodePart(Content, i); };
    const QString dash = QStringLiteral(" - ");
    if (Book == Book_KodPohybu)
        return part(0).trimmed() + dash + part(3);
    if (Book == Book_TypDokl)
        return part(0).trimmed() + dash + part(1);
    if (Book == Book_DruhMaj)
        return part(0).trimmed() + dash + part(2);
    if (Book == Book_SkupMaj)
        return part(0).trimmed() + dash + PECodeRest(Content);
    if (Book == Book_CzCC || Book == Book_TypOdpisu)
        return part(0) + dash + part(2);
    // The code of this book is in part 1, not part 0; PickClick takes the same part for
    // edtEvidStredCode, and the two must stay in step.
    if (Book == Book_EvidStred)
        return part(1) + dash + part(2);
    // A book without a rule of its own shows its content unchanged.
    return Content;
}

// Creates a named line edit. A MaxLength of 0 means that no limit is set here. Where there is a
// limit, QLineEdit also cuts texts set from code, so a longer value from the record is shown, and
// later stored, shortened.
QLineEdit* Line(const char* Name, int MaxLength, QWidget* Parent)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    if (MaxLength > 0)
        e->setMaxLength(MaxLength);
    return e;
}

// Creates a named spin box. setValue clamps to the range given here, so a value outside it appears
// as the nearest bound; the narrowing casts in store rely on these ranges.
QSpinBox* Number(const char* Name, int Min, int Max, QWidget* Parent)
{
    auto* s = new QSpinBox(Parent);
    s->setObjectName(QString::fromLatin1(Name));
    s->setRange(Min, Max);
    return s;
}

// Creates a date field in which the minimum stands for "no date", since QDateTimeEdit has no empty
// state of its own. DateOf and SetDate translate between that minimum and the record's 0, so the
// minimum must not be changed on its own.
QDateTimeEdit* Date(const char* Name, QWidget* Parent)
{
    auto* d = new QDateTimeEdit(Parent);
    d->setObjectName(QString::fromLatin1(Name));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    d->setMinimumDateTime(DateTimeToQDateTime(0));
    return d;
}

// Hint is read as UTF-8 because the callers pass Czech literals; object names are plain ASCII, and
// so Latin-1 is enough for them.
QToolButton* Tool(const char* Name, const char* Hint, QWidget* Parent)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(QString::fromUtf8(Hint));
    b->setText(QStringLiteral("…"));
    return b;
}

// Creates an amount field with two decimals, so a value set from the record is rounded to
// hundredths. Min is 0 for amounts that may not be negative and -1e12 for those that may. The
// caller gives it its object name.
QDoubleSpinBox* Money(QWidget* Parent, double Min)
{
    auto* s = new QDoubleSpinBox(Parent);
    s->setDecimals(2);
    s->setRange(Min, 1e12);
    return s;
}

// The label is created without a parent and gets one from the grid's widget in addWidget, so Grid
// must already be installed on a widget.
QLabel* Label(QGridLayout* Grid, const QString& Text, int Row, int Column, QWidget* Buddy)
{
    auto* l = new QLabel(Text);
    l->setBuddy(Buddy);
    Grid->addWidget(l, Row, Column);
    return l;
}

// Reads a date field, giving 0 when it stands at its minimum. The fields must therefore be read
// through here, because a plain conversion would not tell an unset date apart.
TDateTime DateOf(const QDateTimeEdit* Edit)
{
    return Edit->dateTime() == Edit->minimumDateTime() ? 0 : QDateTimeToDateTime(Edit->dateTime());
}

// The counterpart of DateOf: a record date of 0 puts the field at its minimum, and reading it back
// gives 0 again.
void SetDate(QDateTimeEdit* Edit, TDateTime Value)
{
    Edit->setDateTime(Value == 0 ? Edit->minimumDateTime() : DateTimeToQDateTime(Value));
}

} // namespace

TPEHistoryDlg::TPEHistoryDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("PEHistoryDlg"));
    setWindowTitle(QStringLiteral("Záznam události majetkové evidence"));
    // Default way to reach the history file. It is only stored here and is called by Confirm when
    // an ID has to be checked, so building or viewing the form does not open the file through it.
    OpenHistory = [] {
        TIdaError error;
        return TPEHistoryFile::Open(PEHistoryCheckOptions(), error);
    };
    build();
}

TPEHistoryDlg::~TPEHistoryDlg() = default;

// Lets code outside ask about the clipboard, which is otherwise hidden in this source file.
bool TPEHistoryDlg::ClipboardFilled()
{
    return Clip().Filled;
}

// ---------------------------------------------------------------- layout

void TPEHistoryDlg::build()
{
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    auto* idBox = new QGroupBox(this);
    auto* idGrid = new QGridLayout(idBox);
    // The limits passed to Line in this method cap what the user can type and what fill can show,
    // so a longer field in the record needs a change here as well.
    edtIdt = Line("edtIdt", 50, idBox);
    edtIdt->setReadOnly(true);
    Label(idGrid, QStringLiteral("Id objektu :"), 0, 0, edtIdt);
    idGrid->addWidget(edtIdt, 0, 1);
    edtOrder = Line("edtOrder", 0, idBox);
    edtOrder->setReadOnly(true);
    lblOrder = Label(idGrid, QStringLiteral("Pořadí :"), 1, 0, edtOrder);
    idGrid->addWidget(edtOrder, 1, 1);
    top->addWidget(idBox);

    auto* eventBox = new QGroupBox(this);
    auto* eventGrid = new QGridLayout(eventBox);
    dtFinish = Date("dtFinish", eventBox);
    Label(eventGrid, QStringLiteral("Datum provedení : "), 0, 0, dtFinish);
    eventGrid->addWidget(dtFinish, 0, 1);
    edtIdReq = Line("edtIdReq", 50, eventBox);
    Label(eventGrid, QStringLiteral("ID požadavku :"), 1, 0, edtIdReq);
    eventGrid->addWidget(edtIdReq, 1, 1);
    btnGenerate = Tool("btnGenerate", "Generování unikátního ID požadavku", eventBox);
    eventGrid->addWidget(btnGenerate, 1, 2);
    // The row index is used directly as the event type: BeforeExecute adds the captions in the
    // order of PETypeNames, fill selects row PEType and store reads the row back. The rows must
    // not be sorted or filtered.
    lbType = new QListWidget(eventBox);
    lbType->setObjectName(QStringLiteral("lbType"));
    lbType->setFixedHeight(5 * 18);
    Label(eventGrid, QStringLiteral("Typ události :"), 2, 0, lbType);
    eventGrid->addWidget(lbType, 2, 1);
    top->addWidget(eventBox);

    auto* buttons = new QVBoxLayout;
    btnReturn = new QPushButton(QStringLiteral("Návrat"), this);
    btnReturn->setObjectName(QStringLiteral("btnReturn"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCopy = Tool("btnCopy", "Uložení obsahu do schránky", this);
    btnPaste = Tool("btnPaste", "Přenesení obsahu ze schránky", this);
    for (QWidget* w : std::initializer_list<QWidget*>{btnOK, btnReturn, btnCopy, btnPaste})
        buttons->addWidget(w);
    top->addLayout(buttons);

    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    root->addWidget(pcPages);

    // Page "Identifikace, doklad".
    auto* p1 = new QWidget;
    auto* g1 = new QGridLayout(p1);
    edtPopis = Line("edtPopis", 50, p1);
    Label(g1, QStringLiteral("Popis :"), 0, 0, edtPopis);
    g1->addWidget(edtPopis, 0, 1, 1, 3);
    edtIC = Line("edtIC", 10, p1);
    Label(g1, QStringLiteral("IČ : "), 1, 0, edtIC);
    g1->addWidget(edtIC, 1, 1);
    btnPickIC = Tool("btnPickIC", "Výběr z číselníku", p1);
    g1->addWidget(btnPickIC, 1, 2);
    edtNks = Line("edtNks", 15, p1);
    Label(g1, QStringLiteral("Nákladové středisko : "), 2, 0, edtNks);
    g1->addWidget(edtNks, 2, 1);
    btnPickNks = Tool("btnPickNks", "Výběr z číselníku", p1);
    g1->addWidget(btnPickNks, 2, 2);
    edtUcs = Line("edtUcs", 15, p1);
    Label(g1, QStringLiteral("Účetní středisko :"), 3, 0, edtUcs);
    g1->addWidget(edtUcs, 3, 1);
    spnRok = Number("spnRok", 1980, 2500, p1);
    Label(g1, QStringLiteral("Rok : "), 4, 0, spnRok);
    g1->addWidget(spnRok, 4, 1);
    btnStandard = Tool("btnStandard", "Standardní ekonomické parametry", p1);
    g1->addWidget(btnStandard, 4, 2);
    edtPrijal = Line("edtPrijal", 0, p1);
    edtPrijal->setReadOnly(true);
    Label(g1, QStringLiteral("Přijal :"), 5, 0, edtPrijal);
    g1->addWidget(edtPrijal, 5, 1);
    btnPrijal = Tool("btnPrijal", "Výběr uživatele", p1);
    g1->addWidget(btnPrijal, 5, 2);
    // The field is read-only and would ignore the delete keys, so eventFilter watches it and turns
    // them into clearing the user.
    edtPrijal->installEventFilter(this);
    edtTypDokladu = Line("edtTypDokladu", 0, p1);
    // Document type, like the other coded values, has two fields: the text for the reader and the
    // number that store writes to the record.
    spnTypDokladu = Number("spnTypDokladu", 0, std::numeric_limits<int>::max(), p1);
    Label(g1, QStringLiteral("Typ dokladu : "), 6, 0, edtTypDokladu);
    g1->addWidget(edtTypDokladu, 6, 1);
    g1->addWidget(spnTypDokladu, 6, 2);
    edtKodPohybu = Line("edtKodPohybu", 0, p1);
    spnKodPohybu = Number("spnKodPohybu", 0, std::numeric_limits<int>::max(), p1);
    Label(g1, QStringLiteral("Kód pohybu : "), 7, 0, edtKodPohybu);
    g1->addWidget(edtKodPohybu, 7, 1);
    g1->addWidget(spnKodPohybu, 7, 2);
    btnPickKodPohybu = Tool("btnPickKodPohybu", "Výběr z číselníku", p1);
    g1->addWidget(btnPickKodPohybu, 7, 3);
    btnNewAsset = new QPushButton(QStringLiteral("Nový majetek"), p1);
    btnNewAsset->setObjectName(QStringLiteral("btnNewAsset"));
    btnDecrease = new QPushButton(QStringLiteral("Snížení ceny"), p1);
    btnDecrease->setObjectName(QStringLiteral("btnDecrease"));
    btnIncrease = new QPushButton(QStringLiteral("Navýšení ceny"), p1);
    btnIncrease->setObjectName(QStringLiteral("btnIncrease"));
    auto* presets = new QHBoxLayout;
    for (QPushButton* b : {btnNewAsset, btnDecrease, btnIncrease})
        presets->addWidget(b);
    g1->addLayout(presets, 8, 1, 1, 3);
    edtSkupina = Line("edtSkupina", 0, p1);
    spnSkupina = Number("spnSkupina", 0, std::numeric_limits<int>::max(), p1);
    Label(g1, QStringLiteral("Skupina majetku : "), 9, 0, edtSkupina);
    g1->addWidget(edtSkupina, 9, 1);
    g1->addWidget(spnSkupina, 9, 2);
    btnPickSkupina = Tool("btnPickSkupina", "Výběr z číselníku", p1);
    g1->addWidget(btnPickSkupina, 9, 3);
    // Builds one acquisition title box. Kind and Title are references to member pointers, so the
    // call itself assigns cmbKind1 or edtTitle1; both must be called before anything uses those
    // members.
    const auto level = [&](const QString& Caption, QComboBox*& Kind, QLineEdit*& Title, const char* KindName,
                           const char* TitleName, int Row) {
        auto* box = new QGroupBox(Caption, p1);
        auto* g = new QGridLayout(box);
        Kind = new QComboBox(box);
        Kind->setObjectName(QString::fromLatin1(KindName));
        Label(g, QStringLiteral("Druh nabývacího titulu :"), 0, 0, Kind);
        g->addWidget(Kind, 0, 1);
        Title = Line(TitleName, 20, box);
        Label(g, QStringLiteral("Nabývací titul : "), 1, 0, Title);
        g->addWidget(Title, 1, 1);
        g1->addWidget(box, Row, 0, 1, 4);
    };
    level(QStringLiteral("1. úroveň"), cmbKind1, edtTitle1, "cmbKind1", "edtTitle1", 10);
    level(QStringLiteral("2. úroveň"), cmbKind2, edtTitle2, "cmbKind2", "edtTitle2", 11);
    pcPages->addTab(p1, QStringLiteral("Identifikace, doklad"));

    // Page "Karta majetku I.".
    auto* p2 = new QWidget;
    auto* g2 = new QGridLayout(p2);
    edtEvidStred = Line("edtEvidStred", 0, p2);
    edtEvidStredCode = Line("edtEvidStredCode", 20, p2);
    Label(g2, QStringLiteral("Středisko (oddělení) :"), 0, 0, edtEvidStred);
    g2->addWidget(edtEvidStred, 0, 1);
    g2->addWidget(edtEvidStredCode, 0, 2);
    btnPickEvidStred = Tool("btnPickEvidStred", "Výběr z číselníku", p2);
    g2->addWidget(btnPickEvidStred, 0, 3);
    dtPorizeni = Date("dtPorizeni", p2);
    Label(g2, QStringLiteral("Datum pořízení :"), 1, 0, dtPorizeni);
    g2->addWidget(dtPorizeni, 1, 1);
    edtTechNazev = Line("edtTechNazev", 100, p2);
    Label(g2, QStringLiteral("Název majetku :"), 2, 0, edtTechNazev);
    g2->addWidget(edtTechNazev, 2, 1, 1, 2);
    edtKlasifikace = Line("edtKlasifikace", 0, p2);
    edtKlasifikaceCode = Line("edtKlasifikaceCode", 20, p2);
    Label(g2, QStringLiteral("Klasifikace : "), 3, 0, edtKlasifikace);
    g2->addWidget(edtKlasifikace, 3, 1);
    g2->addWidget(edtKlasifikaceCode, 3, 2);
    btnPickKlasifikace = Tool("btnPickKlasifikace", "Výběr z číselníku", p2);
    g2->addWidget(btnPickKlasifikace, 3, 3);
    edtDruh = Line("edtDruh", 0, p2);
    spnDruh = Number("spnDruh", 0, std::numeric_limits<int>::max(), p2);
    Label(g2, QStringLiteral("Druh majetku : "), 4, 0, edtDruh);
    g2->addWidget(edtDruh, 4, 1);
    g2->addWidget(spnDruh, 4, 2);
    btnPickDruh = Tool("btnPickDruh", "Výběr z číselníku", p2);
    g2->addWidget(btnPickDruh, 4, 3);
    edtInvCislo = Line("edtInvCislo", 20, p2);
    Label(g2, QStringLiteral("Inventární  číslo :"), 5, 0, edtInvCislo);
    g2->addWidget(edtInvCislo, 5, 1);
    edtEvidCislo = Line("edtEvidCislo", 20, p2);
    Label(g2, QStringLiteral("Evidenční  číslo :"), 6, 0, edtEvidCislo);
    g2->addWidget(edtEvidCislo, 6, 1);
    edtSuAu = Line("edtSuAu", 20, p2);
    Label(g2, QStringLiteral("SU - AU :"), 7, 0, edtSuAu);
    g2->addWidget(edtSuAu, 7, 1);
    dtZarazeni = Date("dtZarazeni", p2);
    Label(g2, QStringLiteral("Datum zařazení :"), 8, 0, dtZarazeni);
    g2->addWidget(dtZarazeni, 8, 1);
    pcPages->addTab(p2, QStringLiteral("Karta majetku I."));

    // Page "Karta majetku II.".
    auto* p3 = new QWidget;
    auto* g3 = new QGridLayout(p3);
    spnZbDoba = Number("spnZbDoba", 0, 2500, p3);
    Label(g3, QStringLiteral("Zbývající doba užití : "), 0, 0, spnZbDoba);
    g3->addWidget(spnZbDoba, 0, 1);
    g3->addWidget(new QLabel(QStringLiteral("[ roky ]")), 0, 2);
    spnDoba = Number("spnDoba", 0, 2500, p3);
    Label(g3, QStringLiteral("Doba užití majetku : "), 1, 0, spnDoba);
    g3->addWidget(spnDoba, 1, 1);
    g3->addWidget(new QLabel(QStringLiteral("[ roky ]")), 1, 2);
    edtOdpisSkupina = Line("edtOdpisSkupina", 4, p3);
    Label(g3, QStringLiteral("Odpisová skupina :"), 2, 0, edtOdpisSkupina);
    g3->addWidget(edtOdpisSkupina, 2, 1);
    edtZpusob = Line("edtZpusob", 0, p3);
    spnZpusob = Number("spnZpusob", 0, std::numeric_limits<int>::max(), p3);
    Label(g3, QStringLiteral("Způsob odpisu :"), 3, 0, edtZpusob);
    g3->addWidget(edtZpusob, 3, 1);
    g3->addWidget(spnZpusob, 3, 2);
    btnPickZpusob = Tool("btnPickZpusob", "Výběr z číselníku", p3);
    g3->addWidget(btnPickZpusob, 3, 3);
    spnZpRok = Number("spnZpRok", 0, 2500, p3);
    Label(g3, QStringLiteral("Rok platnosti\r\nzpůsobu odpisu :"), 4, 0, spnZpRok);
    g3->addWidget(spnZpRok, 4, 1);
    auto* prices = new QGroupBox(p3);
    auto* gp = new QGridLayout(prices);
    lblOriginal = new QLabel(QStringLiteral("Původní hodnota"));
    lblChange = new QLabel(QStringLiteral("Změnová hodnota"));
    lblNew = new QLabel(QStringLiteral("Nová hodnota"));
    gp->addWidget(lblOriginal, 0, 1);
    gp->addWidget(lblChange, 0, 2);
    gp->addWidget(lblNew, 0, 3);
    // The row order is fixed by fill and store, which use row 0 for Cena_poriz, 1 for Cena_zustat,
    // 2 for Zbytkova_hod and 3 for CenaOpravky. Moving a caption means moving those indexes too.
    const char* const rows[] = {"Cena pořizovací :", "Účetní zůstatková :", "Účetní zbytková hodnota :",
                                "Účetní oprávka :"};
    for (int r = 0; r < 4; ++r) {
        gp->addWidget(new QLabel(QString::fromUtf8(rows[r])), r + 1, 0);
        // Column 0 is the stored value, column 1 the change and column 2 their sum. Grid row and
        // column 0 hold the captions, hence the offsets of one; the field at r = 1, c = 2 is named
        // "edtPrice12".
        for (int c = 0; c < 3; ++c) {
            // Only the stored purchase price is kept from going below zero. The change must allow
            // negative numbers to express a decrease, and so must the sum.
            edtPrice[r][c] = Money(prices, r == 0 && c == 0 ? 0 : -1e12);
            edtPrice[r][c]->setObjectName(QStringLiteral("edtPrice%1%2").arg(r).arg(c));
            gp->addWidget(edtPrice[r][c], r + 1, c + 1);
        }
        gp->addWidget(new QLabel(QStringLiteral("[ Kč ]")), r + 1, 4);
    }
    g3->addWidget(prices, 5, 0, 1, 3);
    auto* transfer = new QGroupBox(p3);
    auto* gt = new QGridLayout(transfer);
    cmbTransfer = new QComboBox(transfer);
    cmbTransfer->setObjectName(QStringLiteral("cmbTransfer"));
    Label(gt, QStringLiteral("Druh transferu :"), 0, 0, cmbTransfer);
    gt->addWidget(cmbTransfer, 0, 1);
    for (int c = 0; c < 3; ++c) {
        // As with the prices, the stored amount starts at 0 while the change and the sum may be
        // negative.
        edtTransfer[c] = Money(transfer, c == 0 ? 0 : -1e12);
        edtTransfer[c]->setObjectName(QStringLiteral("edtTransfer%1").arg(c));
        gt->addWidget(edtTransfer[c], 1, c + 1);
    }
    Label(gt, QStringLiteral("Cena transferu :"), 1, 0, edtTransfer[0]);
    gt->addWidget(new QLabel(QStringLiteral("[ Kč ]")), 1, 4);
    g3->addWidget(transfer, 6, 0, 1, 3);
    pcPages->addTab(p3, QStringLiteral("Karta majetku II."));

    // Page "Poznámka".
    memComment = new QPlainTextEdit;
    memComment->setObjectName(QStringLiteral("memComment"));
    pcPages->addTab(memComment, QStringLiteral("Poznámka"));

    // Page "Historie".
    auto* p5 = new QWidget;
    auto* g5 = new QGridLayout(p5);
    edtZalozil = Line("edtZalozil", 0, p5);
    edtDatZal = Line("edtDatZal", 0, p5);
    edtZmenil = Line("edtZmenil", 0, p5);
    edtDatZmena = Line("edtDatZmena", 0, p5);
    Label(g5, QStringLiteral("Založil"), 0, 0, edtZalozil);
    Label(g5, QStringLiteral("Datum založení"), 1, 0, edtDatZal);
    Label(g5, QStringLiteral("Změnil"), 2, 0, edtZmenil);
    Label(g5, QStringLiteral("Datum změny"), 3, 0, edtDatZmena);
    int row = 0;
    for (QLineEdit* e : {edtZalozil, edtDatZal, edtZmenil, edtDatZmena}) {
        e->setReadOnly(true);
        g5->addWidget(e, row++, 1);
    }
    g5->setRowStretch(4, 1);
    pcPages->addTab(p5, QStringLiteral("Historie"));

    // Leaving this way skips Confirm and store, so D keeps the values it was opened with.
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog closes only when Confirm succeeds; after a refusal it stays open with the user's
    // input intact.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Confirm())
            accept();
    });
    connect(btnGenerate, &QToolButton::clicked, this, [this] { GenerateClick(); });
    connect(btnStandard, &QToolButton::clicked, this, [this] { StandardClick(); });
    connect(btnCopy, &QToolButton::clicked, this, [this] { CopyClick(); });
    connect(btnPrijal, &QToolButton::clicked, this, [this] { PrijalClick(); });
    // Book and Field are captured by value because the inner handler runs long after this lambda's
    // parameters are gone. Field also tells PickClick which widgets to fill.
    const auto pick = [this](QToolButton* Button, const QString& Book, QWidget* Field) {
        connect(Button, &QToolButton::clicked, this, [this, Book, Field] { PickClick(Book, Field); });
    };
    pick(btnPickKodPohybu, Book_KodPohybu, edtKodPohybu);
    pick(btnPickSkupina, Book_SkupMaj, edtSkupina);
    pick(btnPickDruh, Book_DruhMaj, edtDruh);
    pick(btnPickKlasifikace, Book_CzCC, edtKlasifikace);
    pick(btnPickZpusob, Book_TypOdpisu, edtZpusob);
    pick(btnPickEvidStred, Book_EvidStred, edtEvidStred);
    // These two buttons open the same book as btnPickEvidStred, so the book alone does not
    // identify the target; PickClick decides by the field instead.
    pick(btnPickIC, Book_EvidStred, edtIC);
    pick(btnPickNks, Book_EvidStred, edtNks);
    connect(btnPaste, &QToolButton::clicked, this, [this] { PasteClick(); });
    connect(btnNewAsset, &QPushButton::clicked, this, [this] { PresetClick(PEPresetNewAsset); });
    connect(btnDecrease, &QPushButton::clicked, this, [this] { PresetClick(PEPresetPriceDecrease); });
    connect(btnIncrease, &QPushButton::clicked, this, [this] { PresetClick(PEPresetPriceIncrease); });
    // Only columns 0 and 1 are connected. Column 2 is written by updateNewValues itself, and
    // connecting it would make the handler call itself.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            connect(edtPrice[r][c], &QDoubleSpinBox::valueChanged, this, [this] { updateNewValues(); });
    for (int c = 0; c < 2; ++c)
        connect(edtTransfer[c], &QDoubleSpinBox::valueChanged, this, [this] { updateNewValues(); });
}

// ---------------------------------------------------------------- running

bool TPEHistoryDlg::Execute(TPEHistoryRec& Rec, TWCEMaskActionType aAction)
{
    // The first function hands the record and the mode to the form before it runs, because
    // BeforeExecute reads both. The second copies D back to the caller's record, which is the only
    // way the edited values get out.
    return ExecuteWith<TPEHistoryDlg>(
        [&](TPEHistoryDlg& Form) {
            Form.D = Rec;
            Form.FAction = aAction;
        },
        [&](TPEHistoryDlg& Form) { Rec = Form.D; });
}

// BeforeExecute must come before the dialog is shown, as it loads the books and fills the widgets;
// the modal result then goes through ExecuteResult.
bool TPEHistoryDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// Prepares the form from D and FAction. The order matters: the type list must have its rows before
// fill selects one, and the code files must be open before fill looks up texts and loads the combo
// boxes.
void TPEHistoryDlg::BeforeExecute()
{
    TxForm::BeforeExecute();
    pcPages->setCurrentIndex(0);
    // Indexed by the numeric value of FAction: 0 and 1 take the first two suffixes, and 2 or more
    // takes the last. The suffix is added to the present title, so each call lengthens it.
    static const char* const suffixes[] = {" - zakládání", " - editace", " - prohlížení"};
    setWindowTitle(windowTitle() + QString::fromUtf8(suffixes[std::min<int>(FAction, 2)]));
    lbType->clear();
    for (const QString& caption : PETypeNames)
        lbType->addItem(caption);
    openCodes();
    setupMode();
    fill();
}

// Viewing reports false however the window was closed, so it never counts as a confirmed change.
bool TPEHistoryDlg::ExecuteResult(int ModalResult)
{
    return FAction != wcematShow && TxForm::ExecuteResult(ModalResult);
}

void TPEHistoryDlg::openCodes()
{
    PEOpenCodeFiles(FPECodeFile, FTitleDeedFile);
}

// Sets what may be changed in each mode. Read-only and disabled widgets still accept values from
// code, which is how fill, the pick buttons and the presets work on fields the user cannot type
// into.
void TPEHistoryDlg::setupMode()
{
    const bool create = FAction == wcematCreate;
    const bool view = FAction == wcematShow;
    lblOrder->setVisible(!create);
    edtOrder->setVisible(!create);
    // The type comes with the record from the caller and is only displayed here, in every mode.
    lbType->setEnabled(false);
    // Codes are read-only even when creating, so that number and text cannot drift apart; they
    // change together through PickClick or PresetClick.
    for (QSpinBox* s : {spnTypDokladu, spnKodPohybu, spnSkupina, spnDruh, spnZpusob, spnZpRok})
        s->setReadOnly(true);
    for (QLineEdit* e : {edtTypDokladu, edtKodPohybu, edtSkupina, edtEvidStred, edtEvidStredCode, edtKlasifikace,
                         edtKlasifikaceCode, edtDruh, edtZpusob})
        e->setReadOnly(true);
    // The request ID and the execution date can be typed only while creating; in an existing event
    // the user cannot edit them directly.
    edtIdReq->setReadOnly(!create);
    dtFinish->setReadOnly(!create);
    btnGenerate->setEnabled(create);
    for (QLineEdit* e : {edtPopis, edtIC, edtNks, edtUcs, edtTitle1, edtTitle2, edtTechNazev, edtInvCislo,
                         edtEvidCislo, edtSuAu, edtOdpisSkupina})
        e->setReadOnly(view);
    for (QSpinBox* s : {spnRok, spnZbDoba, spnDoba})
        s->setReadOnly(view);
    for (QDateTimeEdit* d : {dtPorizeni, dtZarazeni})
        d->setReadOnly(view);
    for (QComboBox* c : {cmbKind1, cmbKind2, cmbTransfer})
        c->setEnabled(!view);
    memComment->setReadOnly(view);
    btnStandard->setEnabled(!view);
    for (QToolButton* b : {btnPrijal, btnPickIC, btnPickNks, btnPickKodPohybu, btnPickSkupina, btnPickEvidStred,
                           btnPickKlasifikace, btnPickDruh, btnPickZpusob})
        b->setEnabled(!view);
    for (QPushButton* b : {btnNewAsset, btnDecrease, btnIncrease})
        b->setEnabled(create);
    // Copying changes nothing in the record, so it is offered even when viewing.
    btnCopy->setEnabled(true);
    btnPaste->setEnabled(Clip().Filled && !view);
    btnOK->setVisible(!view);
    if (view)
        btnReturn->setText(QStringLiteral("Zavřít"));
}

// Moves D into the widgets. The steps depend on each other: the code numbers go in before
// showCodeTexts, which reads them back from the widgets, and the type row is set before
// showTypeParts, which reads it at the end.
void TPEHistoryDlg::fill()
{
    // A new event starts at the present moment, whatever date the caller's record carried.
    if (FAction == wcematCreate)
        D.FinishDate = Now();
    // Kept so that Confirm can tell a changed ID from the one the record came with.
    FStoredIdReq = D.IdReq;
    // The user's number is held apart because edtPrijal shows only a name, from which the number
    // could not be recovered.
    FPrijal = D.Prijal;
    edtIdt->setText(GrfIdtToStr(D.Idt));
    edtOrder->setText(QString::number(D.Order));
    SetDate(dtFinish, D.FinishDate);
    edtIdReq->setText(D.IdReq);
    // A type without a caption selects no row. With five captions, types 0 to 4 select their rows
    // and type 7 gives -1.
    lbType->setCurrentRow(D.PEType < PETypeNames.size() ? D.PEType : -1);
    edtPopis->setText(D.Popis);
    edtIC->setText(D.IC);
    edtNks->setText(D.Nks);
    edtUcs->setText(D.Ucs);
    spnRok->setValue(D.Rok);
    // Without a map or an administration service the names are left blank, and the rest of the
    // form is still filled.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    edtPrijal->setText(admin && D.Prijal ? admin->GetUserName(D.Prijal) : QString());
    spnTypDokladu->setValue(int(D.Typ_dokladu));
    spnKodPohybu->setValue(int(D.Kod_pohybu));
    spnSkupina->setValue(int(D.Skupina_majetku));
    edtTitle1->setText(D.TitleDeed1);
    edtTitle2->setText(D.TitleDeed2);
    edtEvidStredCode->setText(D.Evid_stred);
    SetDate(dtPorizeni, D.Datum_porizeni);
    edtTechNazev->setText(D.Tech_nazev);
    edtKlasifikaceCode->setText(D.Klasifikace);
    spnDruh->setValue(int(D.Druh_majetku));
    edtInvCislo->setText(D.Inv_cislo);
    edtEvidCislo->setText(D.Evid_cislo);
    edtSuAu->setText(D.SU_AU);
    SetDate(dtZarazeni, D.Datum_zarazeni);
    spnZbDoba->setValue(D.Zb_Doba_Uziti);
    spnDoba->setValue(D.Doba_uziti);
    edtOdpisSkupina->setText(D.Odpis_skupina);
    spnZpusob->setValue(int(D.Zpusob_odpisu));
    spnZpRok->setValue(D.Zp_odpisu_rok);
    const double stored[] = {D.Cena_poriz, D.Cena_zustat, D.Zbytkova_hod, D.CenaOpravky};
    for (int r = 0; r < 4; ++r) {
        edtPrice[r][0]->setValue(stored[r]);
        // The change always starts at zero, so at first the new value equals the stored one.
        edtPrice[r][1]->setValue(0);
    }
    edtTransfer[0]->setValue(D.CenaTransferu);
    edtTransfer[1]->setValue(0);
    memComment->setPlainText(D.Comment);
    // Comes after the record's values were set, because it replaces IC, Nks, Ucs and the year with
    // the standard ones.
    if (FAction == wcematCreate)
        StandardClick();
    showCodeTexts();
    fillList(cmbKind1, PEKindTitleDeedList, D.KindTitleDeed1);
    fillList(cmbKind2, PEKindTitleDeedList, D.KindTitleDeed2);
    fillList(cmbTransfer, PETransferList, D.DruhTransferu);
    edtZalozil->setText(admin ? admin->GetUserName(D.History.CreationUser) : QString());
    edtZmenil->setText(admin ? admin->GetUserName(D.History.UpdateUser) : QString());
    // A time of 0 means no stamp and is shown as blank instead of as the date that zero converts
    // to.
    edtDatZal->setText(D.History.CreationTime ? DateTimeToQDateTime(D.History.CreationTime).toString(
                                                    QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                                              : QString());
    edtDatZmena->setText(D.History.UpdateTime ? DateTimeToQDateTime(D.History.UpdateTime).toString(
                                                    QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                                              : QString());
    showTypeParts();
}

// Looks up the text of a code. With no code file open, or with no such entry, it returns the code
// itself, so the user still sees what is stored.
QString TPEHistoryDlg::codeText(const QString& Book, const QString& Code)
{
    TPECodeFileRec rec;
    if (FPECodeFile && FPECodeFile->Read(Book, Code, rec))
        return EntryText(Book, rec.Content);
    return Code;
}

// Refreshes all the texts from the number and code fields, not from D, so those fields must be up
// to date first.
void TPEHistoryDlg::showCodeTexts()
{
    edtKodPohybu->setText(codeText(Book_KodPohybu, QString::number(spnKodPohybu->value())));
    edtTypDokladu->setText(codeText(Book_TypDokl, QString::number(spnTypDokladu->value())));
    edtSkupina->setText(codeText(Book_SkupMaj, QString::number(spnSkupina->value())));
    edtDruh->setText(codeText(Book_DruhMaj, QString::number(spnDruh->value())));
    edtKlasifikace->setText(codeText(Book_CzCC, edtKlasifikaceCode->text()));
    edtEvidStred->setText(codeText(Book_EvidStred, edtEvidStredCode->text()));
    edtZpusob->setText(codeText(Book_TypOdpisu, QString::number(spnZpusob->value())));
}

// Fills a combo box from lines of the form "number=text". "3=Smlouva" becomes the item "Smlouva"
// with the data 3, and it is selected when Selected is 3. A number not in the list leaves the
// combo box without a selection.
void TPEHistoryDlg::fillList(QComboBox* Combo, const QString& List, int32_t Selected)
{
    Combo->clear();
    // The combo box stays empty with index -1, and listNumber then keeps the record's number.
    if (!FTitleDeedFile)
        return;
    QStringList lines;
    FTitleDeedFile->List(List, lines, true);
    int selected = -1;
    for (int i = 0; i < lines.size() && i < CodeListLimit; ++i) {
        // Splits at the first equals sign, so the text itself may contain others: "3=a=b" gives 3
        // and "a=b".
        const qsizetype eq = lines[i].indexOf(u'=');
        const int32_t number = lines[i].left(eq).toInt();
        Combo->addItem(lines[i].mid(eq + 1), number);
        if (number == Selected)
            selected = i;
    }
    Combo->setCurrentIndex(selected);
}

// Having no selection means that the stored number was not on offer, not that it was cleared, so
// the record's value is passed through instead of being lost on OK.
int32_t TPEHistoryDlg::listNumber(const QComboBox* Combo, int32_t Unchanged)
{
    return Combo->currentIndex() < 0 ? Unchanged : Combo->currentData().toInt();
}

// Fits the price part and the presets to the event type in lbType. The change and sum columns are
// active only for tpe_ZmenaCeny and tpe_TechZh; for other types the first column is all there is
// to enter.
void TPEHistoryDlg::showTypeParts()
{
    const int type = lbType->currentRow();
    const bool changes = type == tpe_ZmenaCeny || type == tpe_TechZh;
    const bool view = FAction == wcematShow;
    lblOriginal->setText(type == tpe_Prijem || type == tpe_Vydej ? QStringLiteral("Výchozí hodnota")
                                                                 : QStringLiteral("Původní hodnota"));
    lblChange->setEnabled(changes);
    lblNew->setEnabled(changes);
    for (int r = 0; r < 4; ++r) {
        edtPrice[r][0]->setReadOnly(view);
        edtPrice[r][1]->setEnabled(changes);
        edtPrice[r][1]->setReadOnly(view);
        edtPrice[r][2]->setEnabled(changes);
        edtPrice[r][2]->setReadOnly(true);
    }
    edtTransfer[0]->setReadOnly(view);
    edtTransfer[1]->setEnabled(changes);
    edtTransfer[1]->setReadOnly(view);
    edtTransfer[2]->setEnabled(changes);
    edtTransfer[2]->setReadOnly(true);
    // Visibility depends on the type while setupMode enables the presets only for creating, so a
    // button is usable only when both agree.
    btnNewAsset->setVisible(type == tpe_Prijem);
    btnDecrease->setVisible(type == tpe_ZmenaCeny);
    btnIncrease->setVisible(type == tpe_ZmenaCeny);
    // Called explicitly because valueChanged is not emitted when fill sets a value the field
    // already has.
    updateNewValues();
}

// Adds the change to the stored value in each row: 1000.00 and -250.00 show 750.00. A sum beyond
// the field's range is clamped to its bound.
void TPEHistoryDlg::updateNewValues()
{
    // Shown only: the record keeps the first column.
    for (int r = 0; r < 4; ++r)
        edtPrice[r][2]->setValue(edtPrice[r][0]->value() + edtPrice[r][1]->value());
    edtTransfer[2]->setValue(edtTransfer[0]->value() + edtTransfer[1]->value());
}

// ---------------------------------------------------------------- handlers

void TPEHistoryDlg::StandardClick()
{
    const TPEStandardParams p = PEStandardParams();
    edtIC->setText(p.IC);
    edtNks->setText(p.Nks);
    edtUcs->setText(p.Ucs);
    spnRok->setValue(DateTimeToQDate(Now()).year());
}

// Joins the configured prefix and a unique number. edtIdReq holds 50 characters, so a prefix long
// enough to pass that limit would cost the number its last digits.
void TPEHistoryDlg::GenerateClick()
{
    edtIdReq->setText(PERequestPrefix() + QString::number(GetUniqueNumber(0)));
}

// Sets the movement code and document type with their texts. As with the other handlers, D is
// untouched until store runs.
void TPEHistoryDlg::PresetClick(const TPEMovementPreset& Preset)
{
    spnKodPohybu->setValue(int(Preset.KodPohybu));
    spnTypDokladu->setValue(int(Preset.TypDokladu));
    edtKodPohybu->setText(codeText(Book_KodPohybu, QString::number(Preset.KodPohybu)));
    edtTypDokladu->setText(codeText(Book_TypDokl, QString::number(Preset.TypDokladu)));
}

// Lets the user choose an entry of Book and spreads its parts over the widgets belonging to Field.
// Cancelling the picker changes nothing.
void TPEHistoryDlg::PickClick(const QString& Book, QWidget* Field)
{
    int32_t number = 0;
    QString content;
    if (!TBrwPECodeFile::Vyber(Book, number, content))
        return;
    const auto part = [&](int i) { return PECodePart(content, i); };
    // Used only by the fields with a numeric code. Text that is not a number gives 0.
    const int value = part(0).trimmed().toInt();
    // These two have no separate text, so the trimmed code goes straight into the editable field.
    if (Field == edtIC || Field == edtNks) {
        static_cast<QLineEdit*>(Field)->setText(part(0).trimmed());
    } else if (Field == edtKodPohybu) {
        edtKodPohybu->setText(EntryText(Book, content));
        spnKodPohybu->setValue(value);
        // The movement entry names its document type in part 1, so one choice sets both codes. If
        // part 0 is "12" and part 1 is "3", the movement becomes 12 and entry "3" is looked up for
        // the document type.
        TPECodeFileRec doc;
        if (FPECodeFile && FPECodeFile->Read(Book_TypDokl, part(1), doc)) {
            edtTypDokladu->setText(EntryText(Book_TypDokl, doc.Content));
            spnTypDokladu->setValue(PECodePart(doc.Content, 0).trimmed().toInt());
        } else {
            // The document type is not in its book, so its bare code serves as the text and the
            // number still follows the movement.
            edtTypDokladu->setText(part(1));
            spnTypDokladu->setValue(part(1).trimmed().toInt());
        }
    } else if (Field == edtSkupina) {
        edtSkupina->setText(EntryText(Book, content));
        spnSkupina->setValue(value);
    } else if (Field == edtDruh) {
        edtDruh->setText(EntryText(Book, content));
        spnDruh->setValue(value);
    } else if (Field == edtKlasifikace) {
        edtKlasifikace->setText(EntryText(Book, content));
        // This code is kept as text and goes to the record as such, without conversion to a
        // number.
        edtKlasifikaceCode->setText(part(0));
    } else if (Field == edtEvidStred) {
        edtEvidStred->setText(EntryText(Book, content));
        edtEvidStredCode->setText(part(1));
    } else if (Field == edtZpusob) {
        edtZpusob->setText(EntryText(Book, content));
        spnZpusob->setValue(value);
        // The year of validity belongs to the chosen entry. spnZpRok is read-only, so this is the
        // only place where it changes after fill.
        spnZpRok->setValue(part(1).trimmed().toInt());
    }
}

void TPEHistoryDlg::PrijalClick()
{
    // Works on a copy, so that cancelling the selection leaves FPrijal as it was.
    uint32_t user = FPrijal;
    if (!TbrwUsers::Select(user))
        return;
    FPrijal = user;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    // Without the administration service the number is shown, so that the choice remains visible.
    edtPrijal->setText(admin ? admin->GetUserName(user) : QString::number(user));
}

// Turns Delete and Backspace in edtPrijal into removing the user. The number and the shown name
// are cleared together, because store writes FPrijal and not the text.
bool TPEHistoryDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == edtPrijal && Event->type() == QEvent::KeyPress && FAction != wcematShow) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            FPrijal = 0;
            edtPrijal->clear();
            // The key is consumed here; all other events go on to the base class.
            return true;
        }
    }
    return TxForm::eventFilter(Watched, Event);
}

// Copies what the widgets show at the moment, including changes not yet confirmed. An unset date
// is copied as 0 and pastes as unset again.
void TPEHistoryDlg::CopyClick()
{
    Clip().Rec.FinishDate = DateOf(dtFinish);
    Clip().Rec.Popis = edtPopis->text();
    Clip().Filled = true;
    btnPaste->setEnabled(FAction != wcematShow);
}

// Replaces the date and the description in the widgets only; D takes them over if the user
// confirms.
void TPEHistoryDlg::PasteClick()
{
    if (!Clip().Filled)
        return;
    SetDate(dtFinish, Clip().Rec.FinishDate);
    edtPopis->setText(Clip().Rec.Popis);
}

// Checks the input and, only when everything passes, calls store. A false result leaves D
// unchanged, though an ID generated on the way stays in its field for the next attempt.
bool TPEHistoryDlg::Confirm()
{
    if (edtIdReq->text().isEmpty()) {
        if (!ShowOptionalQuestion(IdReqQuestionId,
                                  QStringLiteral("Není zadáno ID požadavku!\rPožadujete vygenerovat unikátní ID?"),
                                  false))
            return false;
        GenerateClick();
    }
    if (DateOf(dtFinish) == 0) {
        MessageWarning(QStringLiteral("Není zadán datum provedení!"));
        pcPages->setCurrentIndex(0);
        dtFinish->setFocus();
        return false;
    }
    // An edited event is checked only if its ID differs from the stored one, since the unchanged
    // ID would find the event itself. Although the field is read-only when editing, an event
    // stored without an ID can still get one from the question above.
    const bool check = FAction == wcematCreate || (FAction == wcematEdit && edtIdReq->text() != FStoredIdReq);
    if (check) {
        // Opened at the first check and kept, so that further attempts to confirm use the same
        // file.
        if (!DB && OpenHistory)
            DB = OpenHistory();
        if (DB) {
            // Counts the queries made, so skipped checks can be told from performed ones.
            ++FIdReqQueries;
            if (DB->ExistIdReq(edtIdReq->text())) {
                MessageWarning(QStringLiteral("Záznam se zadaným ID požadavku již existuje !\rZměňte Id požadavku !"));
                pcPages->setCurrentIndex(0);
                edtIdReq->setFocus();
                return false;
            }
        }
    }
    store();
    return true;
}

// Writes the widgets back to D. Fields without an editable widget, such as Idt and Order, keep the
// values the record came with. It does no checks of its own, so it must run after those in
// Confirm.
void TPEHistoryDlg::store()
{
    // With no row selected the index is -1, which a plain cast would turn into 255; it is raised
    // to 0 first.
    D.PEType = uint8_t(std::max(lbType->currentRow(), 0));
    D.FinishDate = DateOf(dtFinish);
    D.IdReq = edtIdReq->text();
    D.Popis = edtPopis->text();
    D.IC = edtIC->text();
    D.Nks = edtNks->text();
    D.Ucs = edtUcs->text();
    // Fits into 16 bits because the spin box ends at 2500; the same holds for the other years and
    // durations below.
    D.Rok = uint16_t(spnRok->value());
    D.Prijal = FPrijal;
    D.Typ_dokladu = uint32_t(spnTypDokladu->value());
    D.Kod_pohybu = uint32_t(spnKodPohybu->value());
    D.Skupina_majetku = uint32_t(spnSkupina->value());
    // The present value is passed as the fallback, so a number missing from the list survives the
    // edit.
    D.KindTitleDeed1 = listNumber(cmbKind1, D.KindTitleDeed1);
    D.TitleDeed1 = edtTitle1->text();
    D.KindTitleDeed2 = listNumber(cmbKind2, D.KindTitleDeed2);
    D.TitleDeed2 = edtTitle2->text();
    D.Evid_stred = edtEvidStredCode->text();
    D.Datum_porizeni = DateOf(dtPorizeni);
    D.Tech_nazev = edtTechNazev->text();
    D.Klasifikace = edtKlasifikaceCode->text();
    D.Druh_majetku = uint32_t(spnDruh->value());
    D.Inv_cislo = edtInvCislo->text();
    D.Evid_cislo = edtEvidCislo->text();
    D.SU_AU = edtSuAu->text();
    D.Datum_zarazeni = DateOf(dtZarazeni);
    D.Zb_Doba_Uziti = uint16_t(spnZbDoba->value());
    D.Doba_uziti = uint16_t(spnDoba->value());
    D.Odpis_skupina = edtOdpisSkupina->text();
    D.Zpusob_odpisu = uint32_t(spnZpusob->value());
    D.Zp_odpisu_rok = uint16_t(spnZpRok->value());
    D.Cena_poriz = edtPrice[0][0]->value();
    D.Cena_zustat = edtPrice[1][0]->value();
    D.Zbytkova_hod = edtPrice[2][0]->value();
    D.CenaOpravky = edtPrice[3][0]->value();
    D.DruhTransferu = listNumber(cmbTransfer, D.DruhTransferu);
    D.CenaTransferu = edtTransfer[0]->value();
    D.Comment = memComment->toPlainText();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    // Without the administration service the stamps carry user 0.
    const uint32_t user = admin ? admin->GetActiveUserRec().Common.UserID : 0;
    // Taken once, so that a new record gets exactly the same creation and update time.
    const TDateTime now = Now();
    D.History.UpdateUser = user;
    D.History.UpdateTime = now;
    // A creation time of 0 marks a record that has not been stamped yet. Later edits find it set
    // and change only the update stamp, so the original creator is kept.
    if (D.History.CreationTime == 0) {
        D.History.CreationUser = user;
        D.History.CreationTime = now;
    }
}
