#pragma once
// The kinds of component a database mask holds, and the names its two XML
// documents are known by. Shared by the mask's design classes, its viewer
// controls and the page control that holds either.
#include <QString>

enum TmwComponentType {
    mwctNone,
    mwctLabel,
    mwctEdit,
    mwctSpinEdit,
    mwctCheckBox,
    mwctDate,
    mwctTime,
    mwctMemo,
    mwctPicture,
    mwctCodeFile,
    mwctCodeBook,
    mwctCommonCodeFile,
    mwctDocumentation,
    mwctCompanyFile,
    mwctCodeSet
};
inline constexpr int cMaskComponentTypeLast = mwctCodeSet;

enum TmwCodeFileType {
    cftStreet,
    cftCadaster,
    cftDistrict,
    cftSector,
    cftUser,
    cftRegion,
    cftTownship,
    cftVillage
};

// Where the box of a check box stands beside its caption.
enum TCheckBoxLayout { checkboxLeft, checkboxRight };

inline const QString cMaskFileRoot = QStringLiteral("db-mask-file");
inline const QString cMaskClipboardRoot = QStringLiteral("db-mask-clipboard");
// The version written; the reader takes 1 to this one.
inline constexpr int cMaskFileVersion = 5;
inline constexpr int cMaskFileVersionFirst = 1;
inline const QString cMaskClipboardFormatName = QStringLiteral("Xarn mask components");
