/*
 * Describes a table through plain value records that own their texts, compare member by member and
 * are gathered into QList. Several of the enumerations also index caption arrays, so the order of
 * the enumerators, the caption tables and the count constants must change together. The records
 * pass through MakeIdaFields, MakeIdaIndices or MakeWizardFields, which copy them into lists.
 */
#pragma once
// Declarations of application tables: the field, index and browser-column
// records every table unit fills as constant arrays, with the enumerations and
// Czech captions that the browsers show.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

// Data types of table fields; the numbering is part of the stored forms.
enum TidaFieldType : uint8_t {
    // New types belong at the end: a value put in between renumbers those after it. The idaUnused
    // entries hold the numbers 16, 18 and 20, so that idaByteArray stays 17.
    idaUnknown, idaAutoInc, idaBoolean, idaByte, idaWord16, idaWord32, idaInt8, idaInt16,
    idaInt32, idaInt64, idaSingle, idaDouble, idaExtended, idaDate, idaTime, idaDateTime,
    idaUnused1, idaByteArray, idaUnused2, idaBlob, idaUnused3, idaPicture, idaUniChar,
    idaUniString, idaUniText, idaAnsiChar, idaAnsiString, idaAnsiText
};
// Tied to the last enumerator by name, so a type added after idaAnsiText leaves it at 28 until
// this line names the new one. The array lengths and the bound in FieldTypeName come from it.
constexpr int IdaFieldTypeCount = idaAnsiText + 1;

enum TidaFieldMode : uint8_t { fmData, fmCalculated };

extern const std::array<QString, IdaFieldTypeCount> FieldTypeNames;
extern const std::array<QString, IdaFieldTypeCount> FieldTypeCaptions;
// The value's identifier as declared ("idaInt32" for idaInt32).
QString FieldTypeName(TidaFieldType t);

struct TidaField
{
    QString Name;
    QString OldName;
    TidaFieldType DataType = idaUnknown;
    // The greatest size is 65535; 65536 given to Make would arrive as 0.
    uint16_t DataSize = 0;
    TidaFieldMode Mode = fmData;
    QString Caption;

    static TidaField Make(const QString& aName, const QString& aOldName, TidaFieldType aDataType,
                          uint16_t aDataSize, TidaFieldMode aMode, const QString& aCaption)
    {
        return TidaField{aName, aOldName, aDataType, aDataSize, aMode, aCaption};
    }
    // Every member counts, captions and old names too, so a record with just another caption is
    // unequal.
    bool operator==(const TidaField&) const = default;
};

struct TidaIndex
{
    QString Name;
    QString Definition; // field names separated by ";" in key order
    QString Caption;
    bool Primary = false;
    bool Unique = false;
    bool CaseSensitive = false;
    bool Descending = false;

    // The four bool arguments in a row are told apart only by position. Primary doesn't set
    // Unique; each flag is kept as given.
    static TidaIndex Make(const QString& aName, const QString& aDefinition, const QString& aCaption,
                          bool aPrimary, bool aUnique, bool aCaseSensitive, bool aDescending)
    {
        return TidaIndex{aName, aDefinition, aCaption, aPrimary, aUnique, aCaseSensitive, aDescending};
    }
    bool operator==(const TidaIndex&) const = default;
};

struct TidaFilter
{
    QString Name;
    QString Definition;
    bool operator==(const TidaFilter&) const = default;
};

// waDefault has no caption: waCenter, which is 3, finds its text at 2, and waDefault must be
// sorted out before the lookup.
enum TWizardAlignment : uint8_t { waDefault, waLeftJustify, waRightJustify, waCenter };
enum TWizardVisible : uint8_t { wvShow, wvHide, wvNever };
// Indexes AgregationCaptions directly: agInterval is 6, the last of its 7 texts.
enum TAgregationType : uint8_t { agList, agSum, agCase, agMin, agMax, agAve, agInterval };
enum TWizardFind : uint8_t { wfNone, wfEqualNumber, wfEqualText, wfStartText, wfContainText };

enum TWizardDataType : uint8_t {
    wtUnchanged, wtLayerType, wtTemplateMode, wtItems, wtSet, wtCodeBook, wtCodeSet, wtCodeText,
    wtWard, wtStreet, wtStreetNumber, wtStreetName, wtRoad, wtCadaster, wtDistrict, wtSector,
    wtCrossing1, wtCrossing2, wtJunction1, wtJunction2, wtCreationTime, wtCreationUser,
    wtUpdateTime, wtUpdateUser, wtGrfKind, wtGrfLevel, wtGrfSpecif, wtGrfNumber, wtLgtCodeFile,
    wtTrafficDirection, wtStnCommunicationClass, wtStnStreetState, wtStnFunctionalClass,
    wtStnProvider, wtStnCommunicationType, wtStnStreetNetType, wtStnAuthority, wtStnDivision,
    wtRdnRoadClass, wtRdnJunctionCharacter, wtSpecial, wtRectY1, wtRectX1, wtRectY2, wtRectX2,
    wtIskn, wtDocuments, wtLock, wtSelect, wtCompany, wtObjectName, wtRegion, wtTownship,
    wtVillage, wtDSPSKindLocation, wtUser, wtClip, wtStnBuildingType, wtDocTopics, wtCurrency,
    wtDocumentsName
};
// It is 61 while wtDocumentsName is last, and the assertion beside the caption table fails when
// the two lengths part.
constexpr int WizardDataTypeCount = wtDocumentsName + 1;

extern const std::array<QString, 7> AgregationCaptions;
// Indexed by the concrete alignments: left, right, centre (waLeftJustify - 1 ...).
extern const std::array<QString, 3> WizardAlignmentCaptions;
extern const std::array<QString, WizardDataTypeCount> WizardDataTypeCaptions;

struct TWizardField
{
    QString Name;
    TWizardDataType DataType = wtUnchanged;
    QString Params;
    TWizardVisible Visible = wvShow;
    QString LinkIndex;
    bool DefaultIndex = false;
    QString SearchConst;
    int32_t Width = 0;
    TWizardAlignment Alignment = waDefault;
    TAgregationType Agregation = agList;
    int32_t Position = 0;
    bool ReadOnly = false;
    TWizardFind Find = wfNone;
    bool Clip = false;
    QString TablePrefix;

    // An integer in place of an enumeration doesn't compile, but a bool passed for aWidth or
    // aPosition does, so count the arguments when changing a call.
    static TWizardField Make(const QString& aName, TWizardDataType aDataType, const QString& aParams,
                             TWizardVisible aVisible, const QString& aLinkIndex, bool aDefaultIndex,
                             const QString& aSearchConst, int32_t aWidth, TWizardAlignment aAlignment,
                             TAgregationType aAdregation, int32_t aPosition, bool aReadOnly,
                             TWizardFind aFind, bool aClip, const QString& aTablePrefix)
    {
        return TWizardField{aName,      aDataType, aParams,    aVisible,    aLinkIndex,
                            aDefaultIndex, aSearchConst, aWidth, aAlignment, aAdregation,
                            aPosition,  aReadOnly, aFind,      aClip,       aTablePrefix};
    }
    bool operator==(const TWizardField&) const = default;
};

using TidaFields = QList<TidaField>;
using TidaIndices = QList<TidaIndex>;
using TidaFilters = QList<TidaFilter>;
using TWizardFields = QList<TWizardField>;

// A table unit's constant arrays turned into the dynamic arrays the database
// layer and the browsers take.
TidaFields MakeIdaFields(std::initializer_list<TidaField> fields);
TidaIndices MakeIdaIndices(std::initializer_list<TidaIndex> indices);
TWizardFields MakeWizardFields(std::initializer_list<TWizardField> fields);
// Takes a whole constant array with its length. C++ has no arrays of length zero, so a table
// without entries goes through the overload for a braced list.
template <size_t N>
TidaFields MakeIdaFields(const TidaField (&a)[N]) { return TidaFields(a, a + N); }
template <size_t N>
TidaIndices MakeIdaIndices(const TidaIndex (&a)[N]) { return TidaIndices(a, a + N); }
template <size_t N>
TWizardFields MakeWizardFields(const TWizardField (&a)[N]) { return TWizardFields(a, a + N); }
