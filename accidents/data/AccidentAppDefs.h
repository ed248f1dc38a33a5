#pragma once
// What the accident application tells the graphic-file layer about itself:
// its level section, the levels of its graphic file in the three variants,
// the code books of the police accident items with the fixed items of one of
// them, its two database actions and the short names of the intensity
// categories. Constant tables; the application interface registers them at
// activation. QtCore only.
#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfAppLevel.h"

#include <QList>
#include <QString>
#include <array>

// The section that every accident level belongs to.
extern const QString cAccidentSection; // "Nehody"
TGrfAppLevelSectionRec AccidentLevelSection();

// The level sets: A for the "zefu" variant, B for "rzv", C otherwise.
enum TAccidentLevelSet : uint8_t { alsA, alsB, alsC };
TGrfAppLevelRecs AccidentLevels(TAccidentLevelSet Set);
// The set the application variables select now ("zefu" before "rzv").
TAccidentLevelSet AccidentLevelSetNow();

// The 47 code books, and the fixed items of "pZraneni".
QList<TGrfAppCodeBookRec> AccidentCodeBooks();
QList<TGrfAppCodeFixedItemRec> AccidentCodeFixItems();

// The application's database actions, registered in this order so that
// they become dbaApp1 (A_QxuLap) and dbaApp2 (A_QxuSelect).
QList<TDbActionRec> AccidentDbActions();
inline constexpr TDBAction dbaQxuLap = dbaApp1;
inline constexpr TDBAction dbaQxuSelect = dbaApp2;

// Traffic-intensity categories of nodes and sections, in their stored order.
enum TIntenzitaType : uint8_t { iOsobni, iPomala, iLnv, iTnv, iBus, iTramMhd, iBusMhd, iVoz };
inline constexpr int IntenzitaTypeCount = iVoz + 1;
// Their short names for the configuration and the labels.
extern const std::array<QString, IntenzitaTypeCount> IntenzitaShortNames;
