/*
 * Creates, fills, reads and locks the item controls of the police accident dialogs, and holds the
 * table of vehicle items. An item is either a code book picker or a numeric edit;
 * NewPolItemControl decides which by the book name, and the other functions find out by
 * dynamic_cast. Values pass through as double, so that callers can handle both kinds alike.
 */
#include "accidents/dialogs/PolItems.h"

#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrEdits.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The record field is a template argument, so each table entry gets its own accessor from
// PolAccess and the field's type is checked at compile time.
template <auto M>
TVozidloItem VozItem(const char* Name, const char* Caption, const char* Book, bool SecondPage,
                     const char* Unit = nullptr)
{
    return {Name, Caption, Book, SecondPage, PolAccess<TDataVozidlo, M>(), Unit};
}

} // namespace

QWidget* NewPolItemControl(QWidget* Parent, const QString& Name, const char* Book, int Decimals, double Min,
                           double Max)
{
    QWidget* control = nullptr;
    // With a book the number arguments (Decimals, Min and Max) are ignored.
    if (Book) {
        auto* picker = new TcrCodeBook(Parent);
        picker->SetCodeBookName(QString::fromLatin1(Book));
        control = picker;
    } else {
        auto* edit = new TcrNumericEdit(Parent);
        // The type chosen here steers SetPolItemValue and PolItemValue later: 0 decimals makes an
        // integer edit, 2 a floating one.
        edit->SetNumberType(Decimals > 0 ? ntFloat : ntInt64);
        edit->SetDecimal(Decimals);
        edit->SetMinValue(Min);
        edit->SetMaxValue(Max);
        control = edit;
    }
    control->setObjectName(Name);
    return control;
}

// For a picker or an integer edit the fraction is cut off, not rounded: 3.7 is stored as 3. A
// control of another kind, or null, is left alone.
void SetPolItemValue(QWidget* Control, double Value)
{
    if (auto* picker = dynamic_cast<TcrCodeBook*>(Control))
        picker->SetCode(int64_t(Value));
    else if (auto* edit = dynamic_cast<TcrNumericEdit*>(Control))
        edit->SetValue(edit->NumberType() == ntFloat ? QVariant(Value) : QVariant(qint64(Value)));
}

double PolItemValue(QWidget* Control)
{
    if (auto* picker = dynamic_cast<TcrCodeBook*>(Control))
        return double(picker->Code());
    if (auto* edit = dynamic_cast<TcrNumericEdit*>(Control))
        return edit->NumberType() == ntFloat ? edit->AsDouble() : double(edit->AsInt64());
    // Neither kind of control, or null: the result cannot be told apart from a real value of 0.
    return 0;
}

void SetPolItemReadOnly(QWidget* Control, bool ReadOnly)
{
    if (auto* picker = dynamic_cast<TcrCodeBook*>(Control))
        picker->SetReadOnly(ReadOnly);
    else if (auto* edit = dynamic_cast<TcrNumericEdit*>(Control))
        edit->SetReadOnly(ReadOnly);
}

bool PolItemReadOnly(QWidget* Control)
{
    if (auto* picker = dynamic_cast<TcrCodeBook*>(Control))
        return picker->ReadOnly();
    if (auto* edit = dynamic_cast<TcrNumericEdit*>(Control))
        return edit->ReadOnly();
    // A control of another kind counts as editable.
    return false;
}

void AddPolItemRow(QFormLayout* Form, const QString& Caption, QWidget* Control, const char* Unit)
{
    if (!Unit) {
        Form->addRow(Caption, Control);
        return;
    }
    // The form takes one field widget per row, so the control and its unit share a container. The
    // control moves into it and is no longer a direct child of its former parent.
    auto* row = new QWidget(Control->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    Control->setParent(row);
    layout->addWidget(Control, 1);
    layout->addWidget(new QLabel(QString::fromUtf8(Unit), row));
    Form->addRow(Caption, row);
}

QWidget* AddPolReadOnlyItem(QWidget* Parent, QFormLayout* Form, const char* Name, const char* Caption,
                            const char* Book)
{
    // Numeric items shown this way are whole numbers from 0 to 65535, the range of uint16_t.
    QWidget* control =
        NewPolItemControl(Parent, QString::fromLatin1(Name), Book, 0, 0, std::numeric_limits<uint16_t>::max());
    // Captions hold Czech letters and are decoded as UTF-8, while object names are plain Latin-1.
    AddPolItemRow(Form, QString::fromUtf8(Caption), control);
    SetPolItemReadOnly(control, true);
    return control;
}

QPushButton* AddPolReturnButton(QDialog* Dialog, QBoxLayout* Layout)
{
    auto* button = new QPushButton(QStringLiteral("Návrat"), Dialog);
    button->setObjectName(QStringLiteral("btnNavrat"));
    // The button rejects the dialog, so Návrat never reports an accepted result.
    QObject::connect(button, &QPushButton::clicked, Dialog, &QDialog::reject);
    Layout->addWidget(button, 0, Qt::AlignRight);
    return button;
}

QString PolCodeText(const QString& Book, int64_t Code)
{
    // The manager is looked up through CodeBookThreadMgr on each call; when there is none, the
    // text is empty rather than an error.
    IReadCodeBookMgr* books = CodeBookThreadMgr.get();
    return books ? books->GetText(Book, Code) : QString();
}

const std::vector<TVozidloItem>& VozidloItems()
{
    // Built once, on the first call, and shared by all callers through the const reference. An
    // entry without a book, such as RokVyroby, is a number; SkodaNaVozidle also has a unit, which
    // AddPolItemRow can show beside the edit. The boolean puts an item on the second page, from
    // ZpusobVyprosteni on.
    static const std::vector<TVozidloItem> items = {
        VozItem<&TDataVozidlo::DruhVozidla>("DruhVozidlaEdi", "44-Druh vozidla", "p44", false),
        VozItem<&TDataVozidlo::VyrobniZnacka>("VyrobniZnackaEdi", "45a-výrobní značka motorového vozidla ", "p45a",
                                              false),
        VozItem<&TDataVozidlo::RokVyroby>("RokVyrobyEdi", "47-Rok výroby vozidla", nullptr, false),
        VozItem<&TDataVozidlo::Charakteristika>("CharakteristikaEdi", "48a - Charakterristika vozidla", "p48a",
                                                false),
        VozItem<&TDataVozidlo::Smyk>("SmykEdi", "49-Smyk", "p49", false),
        VozItem<&TDataVozidlo::PoNehode>("PoNehodeEdi", "50a-Vozidlo po nehodě", "p50a", false),
        VozItem<&TDataVozidlo::UnikHmot>("UnikHmotEdi", "50b-Únik provozních přepravních hmot", "p50b", false),
        VozItem<&TDataVozidlo::ZpusobVyprosteni>("ZpusobVyprosteniEdi", "51-Způsob vyproštění vozidla", "p51", true),
        VozItem<&TDataVozidlo::SmerJizdy>("SmerJizdyEdi", "52-Směr jízdy nebo postavení vozidla", "p52", true),
        VozItem<&TDataVozidlo::SkodaNaVozidle>("SkodaNaVozidleEdi", "53-Škoda na vozidle", nullptr, true, "Kč"),
        VozItem<&TDataVozidlo::KategorieRidice>("KategorieRidiceEdi", "55a-Kategorie řidiče", "p55a", true),
        VozItem<&TDataVozidlo::StavRidice>("StavRidiceEdi", "57-Stav řidiče", "p57", true),
        VozItem<&TDataVozidlo::VnejsiOvlivneni>("VnejsiOvlivnenEdi", "58-Vnější ovlivnění řidiče", "p58", true),
    };
    return items;
}
