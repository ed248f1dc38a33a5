/*
 * Builds the group of three radios and translates between the checked one and a TNewIdtMethod; two
 * free functions do the same for collision radios that the caller owns. The enum value doubles as
 * the index into FRadios, so the order of the choices in the constructor must stay that of
 * nimUnique, nimRandom and nimFree. The constructor does not look at the user's right: until Load
 * has run, the third radio is enabled for everybody.
 */
#include "kernel/exchange/import/NewIdtMethodBox.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrEdits.h"

#include <QGroupBox>
#include <QVBoxLayout>
#include <algorithm>

const QStringList TNewIdtMethodBox::FreeRightPath = NewIdtFreeRightPath();

TNewIdtMethodBox::TNewIdtMethodBox(QWidget* Parent, const QString& Caption)
{
    FBox = new QGroupBox(Caption, Parent);
    FBox->setToolTip(QStringLiteral("Způsob přidělení nového identifikátoru při přidávání objektů"));
    auto* layout = new QVBoxLayout(FBox);
    const struct
    {
        const char* Name;
        QString Caption;
        QString Hint;
    } choices[] = {
        {"NewIdtMethod0Edi", QStringLiteral("Přidělit unikátní identifikátor"),
         QStringLiteral("Přidělí první volné číslo v řadě a při sync. otestuje ununikátnost na serveru (pomalé pro "
                        "velké množství)")},
        {"NewIdtMethod1Edi", QStringLiteral("Přidělit náhodné číslo"),
         QStringLiteral("Vygeneruje náhodné (záporné) číslo a ověří, že v souboru neexistuje (vždy rychlé)")},
        {"NewIdtMethod2Edi", QStringLiteral("Přidělit další číslo volné v pořadí"),
         QStringLiteral("Přidělí první volné číslo v řadě a unikátnost netestuje (za unikátnost ručí uživatel)")},
    };
    for (int i = 0; i < 3; ++i) {
        auto* r = new TcrRadioButton(choices[i].Caption, FBox);
        r->setObjectName(QString::fromLatin1(choices[i].Name));
        r->setToolTip(choices[i].Hint);
        layout->addWidget(r);
        FRadios[i] = r;
    }
    FRadios[nimUnique]->setChecked(true);
}

bool TNewIdtMethodBox::MayNumberFreely()
{
    return ::MayNumberFreely();
}

void TNewIdtMethodBox::Load(TNewIdtMethod Method)
{
    // A value past nimFree, such as 7, selects nimUnique and so cannot index outside FRadios.
    FRadios[Method <= nimFree ? Method : nimUnique]->setChecked(true);
    const bool mayFree = MayNumberFreely();
    FRadios[nimFree]->setEnabled(mayFree);
    // Disabling a radio does not uncheck it; without this step Checked would still answer nimFree.
    if (!mayFree && FRadios[nimFree]->isChecked())
        FRadios[nimUnique]->setChecked(true);
}

TNewIdtMethod TNewIdtMethodBox::Checked() const
{
    return FRadios[nimRandom]->isChecked() ? nimRandom : FRadios[nimFree]->isChecked() ? nimFree : nimUnique;
}

void CheckCollisionPreset(const std::array<TcrRadioButton*, 4>& Radios, TTriStateCollision Preset)
{
    // The clamp keeps the index inside the array: a preset of 9 checks radio 3, a negative one
    // radio 0.
    Radios[std::clamp(int(Preset), 0, 3)]->setChecked(true);
}

TTriStateCollision CheckedCollisionPreset(const std::array<TcrRadioButton*, 4>& Radios)
{
    return Radios[1]->isChecked()   ? gcsOverwriteAll
           : Radios[2]->isChecked() ? gcsSkipAll
           : Radios[3]->isChecked() ? gcsInsertAll
                                    : gcsRequest;
}
