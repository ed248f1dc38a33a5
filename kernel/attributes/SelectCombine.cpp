/*
 * Builds the controls that selection dialogs share and translates the radio buttons into a
 * TSelectCombine value. The buttons are made by one overload of NewSelectCombineRadios; the other
 * adds only the copying into a dialog's own fields. EnableSelectCombine is meant for the moment a
 * dialog is shown, as it looks at the selection current at that time.
 */
#include "kernel/attributes/SelectCombine.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/grffiles/SelectFile.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

TSelectCombineRadios NewSelectCombineRadios(QWidget* Parent, const QString& PanelName, const QString& Prefix,
                                            const QString& Suffix)
{
    TSelectCombineRadios r;
    r.Panel = new QWidget(Parent);
    r.Panel->setObjectName(PanelName);
    auto* row = new QHBoxLayout(r.Panel);
    // Each button is a child of the panel, and Qt makes radio buttons with the same parent
    // exclusive. Buttons placed on another panel of the dialog therefore do not disturb this
    // choice.
    const auto button = [&](const char* Name, const QString& Caption, const QString& Hint) {
        auto* b = new QRadioButton(Caption, r.Panel);
        b->setObjectName(Prefix + QString::fromLatin1(Name) + Suffix);
        b->setToolTip(Hint);
        row->addWidget(b);
        return b;
    };
    r.New = button("New", QStringLiteral("Vytvořit nový výběr"),
                   QStringLiteral("Vytvoří se nový výběr podle zadaných kriterií a původní výběr zanikne"));
    r.Disjunction = button("Disjunction", QStringLiteral("Přidat k výběru"),
                           QStringLiteral("Nově vybrané objekty se přidají k původnímu výběru (sjednocení)"));
    r.Conjunction = button(
        "Conjunction", QStringLiteral("Průnik s výběrem"),
        QStringLiteral("Do nového výběru se dostanou pouze ty objekty, které byly již v původním výběru (průnik)"));
    r.New->setChecked(true);
    return r;
}

// The references are filled from the returned struct, so the fields and the result point to the
// same widgets, which Parent owns through the panel.
TSelectCombineRadios NewSelectCombineRadios(QWidget* Parent, const QString& PanelName, const QString& Prefix,
                                            const QString& Suffix, QWidget*& Panel, QRadioButton*& New,
                                            QRadioButton*& Disjunction, QRadioButton*& Conjunction)
{
    const TSelectCombineRadios r = NewSelectCombineRadios(Parent, PanelName, Prefix, Suffix);
    Panel = r.Panel;
    New = r.New;
    Disjunction = r.Disjunction;
    Conjunction = r.Conjunction;
    return r;
}

// Either pointer may be null and then counts as not ticked. When neither button is ticked the
// answer is scNew, which is why the New button need not be passed.
TSelectCombine SelectCombineOf(const QRadioButton* Disjunction, const QRadioButton* Conjunction)
{
    return Disjunction && Disjunction->isChecked()   ? scDisjunction
           : Conjunction && Conjunction->isChecked() ? scConjunction
                                                     : scNew;
}

void EnableSelectCombine(const TSelectCombineRadios& Radios, bool SelectionHoldsObjects)
{
    Radios.Conjunction->setEnabled(SelectionHoldsObjects);
    Radios.Disjunction->setEnabled(SelectionHoldsObjects);
    // Ticking New also clears a disabled button that was ticked before. When the selection holds
    // objects, the present choice is left alone.
    if (!SelectionHoldsObjects)
        Radios.New->setChecked(true);
}

// A missing layer, a missing selection and an empty one are all treated as holding nothing. The
// panel is passed as null because the other overload touches only the buttons.
void EnableSelectCombine(QRadioButton* New, QRadioButton* Disjunction, QRadioButton* Conjunction)
{
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr current = layer ? layer->SelectFile() : nullptr;
    EnableSelectCombine(TSelectCombineRadios{nullptr, New, Disjunction, Conjunction}, current && current->Count() > 0);
}

// Ok is the default button, so Enter presses it. Only Cancel is connected here; the caller must
// connect Ok after this call, once the reference is filled. The stretch added first pushes both
// buttons to the right.
void NewOkCancelPanel(QDialog& Owner, QWidget*& Panel, QPushButton*& Ok, QPushButton*& Cancel)
{
    Panel = new QWidget(&Owner);
    Panel->setObjectName(QStringLiteral("Panel1"));
    auto* buttons = new QHBoxLayout(Panel);
    buttons->addStretch(1);
    Ok = new QPushButton(QStringLiteral("Ok"), Panel);
    Ok->setObjectName(QStringLiteral("OkBtn"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Návrat"), Panel);
    Cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    QObject::connect(Cancel, &QPushButton::clicked, &Owner, &QDialog::reject);
}
