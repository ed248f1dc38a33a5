/*
 * Turns tables of UTF-16 literals into the QString arrays that the header declares. Their
 * positions follow the enumerations, so the order of the literals must too. The arrays are filled
 * while the program starts, so the initialiser of a static object in another source file can't
 * count on them.
 */
#include "kernel/base/IdaDefs.h"

namespace {
// Takes the table by reference to an array, so N comes from the literals themselves. Each text
// must end in a zero, since fromUtf16 without a length reads up to it.
template <size_t N>
std::array<QString, N> fromUtf16(const char16_t* const (&texts)[N])
{
    std::array<QString, N> r;
    for (size_t i = 0; i < N; ++i)
        r[i] = QString::fromUtf16(texts[i]);
    return r;
}

const char16_t* const kFieldTypeIds[] = {
    u"idaUnknown", u"idaAutoInc", u"idaBoolean", u"idaByte", u"idaWord16", u"idaWord32",
    u"idaInt8", u"idaInt16", u"idaInt32", u"idaInt64", u"idaSingle", u"idaDouble",
    u"idaExtended", u"idaDate", u"idaTime", u"idaDateTime", u"idaUnused1", u"idaByteArray",
    u"idaUnused2", u"idaBlob", u"idaUnused3", u"idaPicture", u"idaUniChar", u"idaUniString",
    u"idaUniText", u"idaAnsiChar", u"idaAnsiString", u"idaAnsiText"};
// The slots of idaUnused1 to idaUnused3 carry texts too (16 is char, 18 string, 20 text); taking
// one out would shift every later type by one.
const char16_t* const kFieldTypeNames[] = {
    u"???", u"autoincrement integer", u"boolean", u"byte", u"word16", u"word32", u"int8",
    u"int16", u"int32", u"int64", u"single", u"double", u"extended", u"date", u"time",
    u"datetime", u"char", u"byte array", u"string", u"blob", u"text", u"graphics", u"unichar",
    u"unistring", u"unitext", u"ansichar", u"ansistring", u"ansitext"};
// Several types share a caption, as the seven integer types from idaByte to idaInt64 do, so a
// caption can't be turned back into a type.
const char16_t* const kFieldTypeCaptions[] = {
    u"???", u"automatické číslo", u"logická hodnota", u"celé číslo", u"celé číslo",
    u"celé číslo", u"celé číslo", u"celé číslo", u"celé číslo", u"celé číslo",
    u"reálné číslo", u"reálné číslo", u"reálné číslo", u"datum", u"čas", u"datum a čas",
    u"znak", u"pole", u"text", u"blob", u"text", u"obrázky", u"znak", u"text", u"text", u"znak",
    u"text", u"text"};
const char16_t* const kAgregation[] = {u"výčet", u"součet", u"četnost", u"min",
                                       u"max", u"průměr", u"interval"};
const char16_t* const kAlignment[] = {u"vlevo", u"vpravo", u"doprostřed"};
const char16_t* const kWizardTypes[] = {
    u"nezměněno", u"mapová vrstva", u"typ šablony", u"výčet", u"množina",
    u"uživatelský číselník", u"uživatelská množina", u"číselníková množina", u"mapová vrstva",
    u"mapová vrstva", u"mapová vrstva", u"název ulice", u"mapová vrstva", u"mapová vrstva",
    u"mapová vrstva", u"mapová vrstva", u"mapová vrstva", u"mapová vrstva", u"mapová vrstva",
    u"mapová vrstva", u"čas založení", u"zakladatel", u"čas aktualizace", u"aktualizoval",
    u"druh objektu", u"vrstva objektu", u"specifikace objektu", u"číslo objektu", u"číselník",
    u"číselník", u"číselník", u"číselník", u"číselník", u"číselník", u"číselník", u"číselník",
    u"číselník", u"číselník", u"číselník", u"číselník", u"speciální funkce", u"meze", u"meze",
    u"meze", u"meze", u"číselník ISKN", u"dokumentace", u"zámky", u"výběr", u"číselník firem",
    u"jméno objektu", u"číselník krajů", u"číselník okresů", u"číselník obcí", u"číselník",
    u"uživatel", u"ořez", u"číselník", u"téma dokumentace", u"měna", u"názvy dokumentů"};
// These compare lengths only: two texts swapped within a table still compile and label the wrong
// types.
static_assert(std::size(kFieldTypeIds) == IdaFieldTypeCount);
static_assert(std::size(kFieldTypeNames) == IdaFieldTypeCount);
static_assert(std::size(kFieldTypeCaptions) == IdaFieldTypeCount);
static_assert(std::size(kWizardTypes) == WizardDataTypeCount);
const std::array<QString, IdaFieldTypeCount> kFieldTypeIdTexts = fromUtf16(kFieldTypeIds);
} // namespace

const std::array<QString, IdaFieldTypeCount> FieldTypeNames = fromUtf16(kFieldTypeNames);
const std::array<QString, IdaFieldTypeCount> FieldTypeCaptions = fromUtf16(kFieldTypeCaptions);
// The lengths 7 and 3 need no assertion, as fromUtf16 returns an array of the table's own length,
// which must match the declared type.
const std::array<QString, 7> AgregationCaptions = fromUtf16(kAgregation);
const std::array<QString, 3> WizardAlignmentCaptions = fromUtf16(kAlignment);
const std::array<QString, WizardDataTypeCount> WizardDataTypeCaptions = fromUtf16(kWizardTypes);

QString FieldTypeName(TidaFieldType t)
{
    // The unsigned compare covers a number outside the enumeration: a value of 200 gives the text
    // 200, while idaInt32, which is 8, gives its identifier.
    return unsigned(t) < kFieldTypeIdTexts.size() ? kFieldTypeIdTexts[t] : QString::number(int(t));
}

TidaFields MakeIdaFields(std::initializer_list<TidaField> fields) { return TidaFields(fields); }
TidaIndices MakeIdaIndices(std::initializer_list<TidaIndex> indices) { return TidaIndices(indices); }
TWizardFields MakeWizardFields(std::initializer_list<TWizardField> fields)
{
    return TWizardFields(fields);
}
