/*
 * Adds the options of the intensity import to the first page of the general import wizard and
 * carries them to the controller. The constructor places the controls under the source file name,
 * FormShown marks the destination as known, and SaveOptions checks the two total columns and
 * copies every choice through IImportIntenzity. The controls hold the choices until then, so the
 * controller sees none of them before SaveOptions has passed. Register makes the wizard available
 * by name, behind a check of the user's right.
 */
#include "accidents/import/ImportIntenzityDlg.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/forms/ClassCreators.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

const QString TImportIntenzityDlg::Caption = QStringLiteral("Import ze souboru dopravních intenzit");
const QString TImportIntenzityDlg::MsgSameColumns = QStringLiteral("Čísla sloupců obou směrů nemohou být stejná.");

namespace {

template <class T>
T* named(T* Widget, const char* Name)
{
    // Returns the widget, so that it can be created, named and assigned in one expression.
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// The largest column number a byte holds.
constexpr int cMaxColumn = 255;

// The range of 0 to 255 is what lets SaveOptions narrow the number to uint8_t without loss. The
// initial 0 stands for no such column.
TcrNumericEdit* columnEdit(QWidget* Parent, const char* Name)
{
    auto* e = named(new TcrNumericEdit(Parent), Name);
    e->SetNumberType(ntInteger);
    e->SetMinValue(0);
    e->SetMaxValue(cMaxColumn);
    e->SetValue(0);
    e->setToolTip(QStringLiteral("Sloupce číslovány od 1"));
    return e;
}

} // namespace

TImportIntenzityDlg::TImportIntenzityDlg(QWidget* Owner) : TfrmImport(Owner)
{
    setWindowTitle(Caption);
    QWidget* page = crPage1->widget();
    // The page of the base form must have a QVBoxLayout: the cast gives null for another kind, and
    // the options are inserted through this pointer.
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    auto* box = new QVBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Doplnit z importovaných dat:"), page), "Label1");
    chbUlice = named(new TcrCheckBox(QStringLiteral("ulici"), page), "chbUlice");
    chbZac = named(new TcrCheckBox(QStringLiteral("začátek"), page), "chbZac");
    chbKonec = named(new TcrCheckBox(QStringLiteral("konec"), page), "chbKonec");
    chbDelka = named(new TcrCheckBox(QStringLiteral("délku"), page), "chbDelka");
    EmptyBtn = named(new TcrCheckBox(QStringLiteral("vyprázdnit původní hodnoty intenzit"), page), "EmptyBtn");
    Label2 = named(new QLabel(QStringLiteral("Sloupce dat intenzit:"), page), "Label2");
    box->addWidget(Label1);
    for (QWidget* w : {static_cast<QWidget*>(chbUlice), static_cast<QWidget*>(chbZac),
                       static_cast<QWidget*>(chbKonec), static_cast<QWidget*>(chbDelka),
                       static_cast<QWidget*>(EmptyBtn), static_cast<QWidget*>(Label2)})
        box->addWidget(w);
    auto* grid = new QGridLayout;
    Label3 = named(new QLabel(QStringLiteral("Vozidla celkem (směr tam) - číslo sloupce: "), page), "Label3");
    edtVozTam = columnEdit(page, "edtVozTam");
    Label4 = named(new QLabel(QStringLiteral("Vozidla celkem (směr zpět) - číslo sloupce: "), page), "Label4");
    edtVozZpet = columnEdit(page, "edtVozZpet");
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(edtVozTam, 0, 1);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(edtVozZpet, 1, 1);
    box->addLayout(grid);
    // Puts the options directly below the source file name. Were that control not in this layout,
    // indexOf would give -1 and the box would go to the top.
    layout->insertLayout(layout->indexOf(cbeSourceFileName) + 1, box);

    opdSourceFile->setWindowTitle(QStringLiteral("Zdroj dat"));
    opdSourceFile->SetFilter(QStringLiteral("Soubor CSV (*.csv)|*.csv|Vše soubory (*.*)|*.*"));
}

TImportIntenzityDlg::~TImportIntenzityDlg() = default;

bool TImportIntenzityDlg::Execute()
{
    return TfrmImport::Execute<TImportIntenzityDlg>(ltGrf, QString(), QString());
}

void TImportIntenzityDlg::Register()
{
    // Whoever runs the wizard by its name needs the right its command asks.
    RegisterClassCreator(QString::fromLatin1(ClassName), [](QVariantMap&) {
        // The right is checked first, and without it the dialog is not opened and the creator
        // returns false.
        return ExchangeRightHeld(QStringLiteral("Tools\\Grf\\Import\\Intenzity"), Caption) && Execute();
    });
}

TImportControllerClass TImportIntenzityDlg::ControllerClass() const
{
    return ImportControllerClassOf<TImportIntenzity>();
}

void TImportIntenzityDlg::FormShown()
{
    // The destination is the active graphic file: the wizard ends here.
    FKnownDestFileName = true;
    // The flag must be set before this call, so that the buttons are worked out with the
    // destination already known.
    UpdateButtons();
    TfrmImport::FormShown();
}

bool TImportIntenzityDlg::SaveOptions(int PageIndex, bool GoForward)
{
    // The base class goes first; when it refuses the page, nothing is copied to the controller.
    if (!TfrmImport::SaveOptions(PageIndex, GoForward))
        return false;
    const int tam = edtVozTam->AsInteger();
    const int zpet = edtVozZpet->AsInteger();
    // Only two equal columns above 0 are refused: 13 and 13 would read one column as both totals,
    // while 0 and 0 merely means that no totals are given. Refusing keeps the user on the page
    // with the controller's options unchanged.
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1) && tam > 0 && tam == zpet) {
        MessageWarning(MsgSameColumns);
        return false;
    }
    // The options are reached through the interface, not the concrete class. A controller without
    // it is left alone and the page still passes.
    if (auto* c = dynamic_cast<IImportIntenzity*>(FController.get())) {
        c->SetUlice(chbUlice->isChecked());
        c->SetZacatek(chbZac->isChecked());
        c->SetKonec(chbKonec->isChecked());
        c->SetDelka(chbDelka->isChecked());
        c->SetEmpty(EmptyBtn->isChecked());
        c->SetVozTam(uint8_t(tam));
        c->SetVozZpet(uint8_t(zpet));
    }
    return true;
}
