#include "kernel/attributes/SelectCombine.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QWidget>

TSelectCombineRadios NewSelectCombineRadios(QWidget* Parent, const QString& PanelName, const QString& Prefix,
                                            const QString& Suffix)
{
    TSelectCombineRadios r;
    r.Panel = new QWidget(Parent);
    r.Panel->setObjectName(PanelName);
    auto* row = new QHBoxLayout(r.Panel);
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
    if (!SelectionHoldsObjects)
        Radios.New->setChecked(true);
}
