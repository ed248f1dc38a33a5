#pragma once
// The tables of the reduced network beside the accident graphic file: nodes
// (points on level 1), sections between two nodes (lines on level 2) and the
// localisation areas of nodes and sections (areas on levels 3 and 4), with
// the analysis copies of the node and section tables that carry the accident
// sums of the statistics. Each table is handed out as fresh arrays of field,
// index and browser-column definitions (the caller owns them) by a class
// without instances; versions and record sizes are what the database layer
// tests on open.
//
// Without the "zefu" or "rzv" variant the network is the QXU network of the
// older installations, and the captions of the node numbers say so. The
// field and index functions ask the application variables once per call
// (AppVariants.h), so they belong to the main thread.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/Records.h"

#include <QString>

// Suffixes of the tables' names after the graphic file's table name.
extern const QString cUzelSuffix;    // "_Uzel"
extern const QString cUsekSuffix;    // "_Usek"
extern const QString cUzelLokSuffix; // "_UzelLok"
extern const QString cUsekLokSuffix; // "_UsekLok"

inline constexpr TVersion cUzelVersion{4, 1};     // 1.4
inline constexpr TVersion cUsekVersion{6, 1};     // 1.6
inline constexpr TVersion cUzelLokVersion{1, 1};  // 1.1
inline constexpr TVersion cUsekLokVersion{2, 1};  // 1.2
inline constexpr TVersion cUzelAnalVersion{2, 1}; // 1.2
inline constexpr TVersion cUsekAnalVersion{2, 1}; // 1.2
// The version of the section definitions that the application compares the
// stored section table with once it is active.
inline constexpr TVersion cUsekDefVersion{2, 1}; // 1.2

// Bytes of a row in memory, a text counting as one 4-byte reference.
inline constexpr int cUzelRecordSize = 95;
inline constexpr int cUsekRecordSize = 127;
inline constexpr int cUzelLokRecordSize = 43;
inline constexpr int cUsekLokRecordSize = 47;
// The accident sums (27 integers, 3 doubles) and the two 16-bit counts.
inline constexpr int cAnalExtraSize = 27 * 4 + 3 * 8 + 2 * 2;
inline constexpr int cUzelAnalRecordSize = cUzelRecordSize + cAnalExtraSize;
inline constexpr int cUsekAnalRecordSize = cUsekRecordSize + cAnalExtraSize;

// The field of intensity count Type (a TIntenzitaType) of a node (Suffix ""),
// or of a section's direction ("1" forward, "2" backward); empty for no type.
QString IntensityFieldName(int Type, const char* Suffix);

// Nodes: 27 fields, 5 indexes, 27 columns; the analysis copy 59, 9, 59.
struct tUzelDef
{
    static TidaFields UzelFieldDef();
    static TidaIndices UzelIndexDef();
    static TWizardFields UzelWizardDef();
    static TidaFields UzelFieldDefAnal();
    static TidaIndices UzelIndexDefAnal();
    static TWizardFields UzelWizardDefAnal();
};

// Sections: 34 fields, 4 indexes, 34 columns; the analysis copy 66, 8, 66.
struct tUsekDef
{
    static TidaFields UsekFieldDef();
    static TidaIndices UsekIndexDef();
    static TWizardFields UsekWizardDef();
    static TidaFields UsekFieldDefAnal();
    static TidaIndices UsekIndexDefAnal();
    static TWizardFields UsekWizardDefAnal();
};

// Node localisation areas: 13 fields, 2 indexes, 13 columns.
struct tUzelLokDef
{
    static TidaFields UzelFieldDef();
    static TidaIndices UzelIndexDef();
    static TWizardFields UzelWizardDef();
};

// Section localisation areas: 14 fields, 3 indexes, 14 columns.
struct tUsekLokDef
{
    static TidaFields UsekFieldDef();
    static TidaIndices UsekIndexDef();
    static TWizardFields UsekWizardDef();
};
