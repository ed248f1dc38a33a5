#pragma once
// TSecFile: the code list "Sector" of the areas of influence (number and
// name of each area), a code list of its own table kind that an ordinary
// open never creates: the sector tables come with the data, or, on a fresh
// installation, with its first area (CreateEmpty). Beside the code list's
// columns it shows the area of each sector's object in whole square metres,
// read through the layer manager's layer of areas of influence; a sector
// without an object leaves the cell empty. Main thread only.
#include "kernel/browsers/CodeFile.h"
#include "kernel/ida/IdaTypes.h"

#include <QString>

class IObjArea;

// The three tables of the areas of influence and what joins them.
namespace sectortables {
inline const QString DataTable = QStringLiteral("Sector");
inline const QString ObjTable = QStringLiteral("Sector_Obj");
inline const QString PileTable = QStringLiteral("Sector_Pile");
inline const QString CodeName = QStringLiteral("Sector");
inline const QString CodeCaption = QStringLiteral("Oblasti vlivu");
// The object level of the areas and of their drawing.
constexpr uint16_t SecLevel = 30;
} // namespace sectortables

class TSecFile : public TCodeFile
{
public:
    using TCodeFile::TCodeFile;

    static const TidaFields& Fields();
    // The sector columns of the browsers and the analyses.
    static const TWizardFields& Wizards();
    // Null without the registry or its database manager.
    static ICodeFilePtr Attach(const QString& DatabaseName, const QString& TableName);
    // Opened at once; null with Error set on any failure (idaNotImplemented
    // without the registry or its database manager).
    static ICodeFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error);
    // As Open, but the table is created, empty, when it is missing.
    static ICodeFilePtr CreateEmpty(const QString& DatabaseName, const QString& TableName, TIdaError& Error);
    // The text of the "Area" cell: the area in square metres rounded to a
    // whole number (halves to even), digits grouped; empty without an object.
    static QString AreaText(const std::shared_ptr<IObjArea>& Area);

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
};
