#pragma once
// The choice of how imported objects get their new numbers, as the import
// wizards offer it on their collision page: a group of three radio buttons
// ("NewIdtMethod0Edi" to "NewIdtMethod2Edi") for nimUnique, nimRandom and
// nimFree. The third is for users with the right to number objects
// themselves. Main thread only.
#include "kernel/exchange/import/ImportTypes.h"

#include <QString>
#include <array>

class QGroupBox;
class QWidget;
class TcrRadioButton;

class TNewIdtMethodBox
{
public:
    // The right that enables nimFree.
    static const QStringList FreeRightPath; // "Tools", "Grf", "ActiveFile", "Import", "AddNewIdt"

    // The group (with its hint) and its radios, nimUnique checked.
    TNewIdtMethodBox(QWidget* Parent, const QString& Caption);

    QGroupBox* Box() const { return FBox; }
    TcrRadioButton* Radio(TNewIdtMethod Method) const { return FRadios[Method]; }
    // Checks Method's radio; nimFree is enabled only with FreeRightPath
    // granted, and when it is not but was Method, nimUnique is checked.
    void Load(TNewIdtMethod Method);
    // The method of the checked radio.
    TNewIdtMethod Checked() const;
    // Whether the logged-in user holds FreeRightPath.
    static bool MayNumberFreely();

private:
    QGroupBox* FBox = nullptr;
    std::array<TcrRadioButton*, 3> FRadios{};
};

// The radios of the definition collisions beside the box, for gcsRequest,
// gcsOverwriteAll, gcsSkipAll and gcsInsertAll in this order: the preset's
// radio checked, and the preset of the checked one (gcsRequest when none is).
void CheckCollisionPreset(const std::array<TcrRadioButton*, 4>& Radios, TTriStateCollision Preset);
TTriStateCollision CheckedCollisionPreset(const std::array<TcrRadioButton*, 4>& Radios);
