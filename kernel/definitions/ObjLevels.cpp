/*
 * Keeps levels and groups as two lists of number and name and turns them into binary data, XML and
 * report text. IndexOfNumber searches these lists by halving, so both must stay ascending by
 * number without repeats: InsertSorted sees to it on edits, SortUnique after loads. Storing a
 * level name through AddLevel or SetLevelName also passes it to AddLevelNameGroups, which creates
 * the groups still missing for its folders. LevelOrder later reads the numbers of those groups to
 * arrange levels by folder. Searches that answer with a number use 0 for "none", while searches
 * that answer with an index use -1.
 */
#include "kernel/definitions/ObjLevels.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Format.h"
#include "kernel/base/HeapSort.h"
#include "kernel/base/Log.h"
#include "kernel/base/StreamValues.h"
#include "kernel/definitions/DefinitionData.h"
#include "kernel/objects/GrfObject.h"

#include <algorithm>

namespace {

const QChar Backslash = QLatin1Char('\\');

// The largest number + 1, or the lowest unused one from 1 when the largest
// is 65535; 0 when every number is used. Recs are sorted by number.
uint16_t FreeNumber(const tGrfLevelRecs& Recs)
{
    // Answered first because last() needs at least one record.
    if (Recs.isEmpty())
        return 1;
    if (Recs.last().Number < 65535)
        return uint16_t(Recs.last().Number + 1);
    // Looks for the first gap. With 1, 2, 5 and 65535 in use, Expected grows to 2 and then 3; 5 is
    // greater than 3, so 3 is returned.
    uint32_t Expected = 1;
    for (const tGrfLevelRec& R : Recs) {
        if (R.Number == 0)
            continue;
        if (R.Number > Expected)
            return uint16_t(Expected);
        // Expected is wider than a level number, so the step past 65535 holds 65536 instead of
        // wrapping to 0. The list ends there and the function reports that nothing is free.
        Expected = uint32_t(R.Number) + 1;
    }
    return 0;
}

// The binary search stops at the first record whose number is not smaller, so equality still has
// to be tested. With 1, 4 and 7 stored, asking for 5 stops at 7 and gives -1.
int IndexOfNumber(const tGrfLevelRecs& Recs, uint16_t Number)
{
    const auto At = std::lower_bound(Recs.begin(), Recs.end(), Number,
                                     [](const tGrfLevelRec& R, uint16_t N) { return R.Number < N; });
    return At != Recs.end() && At->Number == Number ? int(At - Recs.begin()) : -1;
}

// Appends and moves the record to its place by number.
void InsertSorted(tGrfLevelRecs& Recs, const tGrfLevelRec& Rec)
{
    Recs.append(Rec);
    // Adding 4 to 2, 5, 9 swaps it past 9 and then past 5. Equal numbers are not swapped or
    // refused here, so callers must first make sure that the number is unused.
    for (qsizetype i = Recs.size() - 1; i > 0 && Recs[i - 1].Number > Recs[i].Number; --i)
        Recs.swapItemsAt(i - 1, i);
}

// Ascending by the Czech collation, without regard to case.
void SortSections(QStringList& Sections)
{
    std::stable_sort(Sections.begin(), Sections.end(),
                     [](const QString& A, const QString& B) { return AnsiCompareText(A, B) < 0; });
}

} // namespace

// ---- pattern ------------------------------------------------------------------------

void TObjLevels::Clear()
{
    TNVObject::Clear();
    // Set after the base call, so the kind is right whatever the base class leaves in it.
    FIdt.Kind = Kind;
    FSections.clear();
    FLevels.clear();
    FGroups.clear();
}

// Works through the IObjLevels interface alone, so another implementation of a levels table can be
// the source too.
void TObjLevels::Assign(const IMapObject& Source)
{
    const auto* From = dynamic_cast<const IObjLevels*>(&Source);
    if (!From)
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no levels table"));
    // Read whole before anything changes: Source may be this very table.
    QStringList Sections;
    tGrfLevelRecs Levels, Groups;
    for (int i = 0; i < From->SectionCount(); ++i)
        Sections.append(From->GetSection(i));
    for (int i = 0; i < From->LevelCount(); ++i)
        Levels.append(From->GetLevelRec(i));
    for (int i = 0; i < From->GroupCount(); ++i)
        Groups.append(From->GetGroupRec(i));
    // The base part is copied before the lists are moved in: if it throws, sections, levels and
    // groups are still the old ones.
    TNVObject::Assign(Source);
    FSections = std::move(Sections);
    FLevels = std::move(Levels);
    FGroups = std::move(Groups);
}

IMapObjectPtr TObjLevels::NewInstance() const { return NewMapObject<TObjLevels>(); }

// ---- sections ----------------------------------------------------------------------

bool TObjLevels::SectionExists(const QString& Section) const
{
    return std::any_of(FSections.begin(), FSections.end(), [&](const QString& S) { return SameText(S, Section); });
}

// A section that SameText finds equal to a stored one is ignored. A new one goes to the end;
// sorting takes place only in certain loads.
void TObjLevels::SectionAdd(const QString& Section)
{
    if (!SectionExists(Section))
        FSections.append(Section);
}

void TObjLevels::SectionDelete(const QString& Section)
{
    for (qsizetype i = 0; i < FSections.size(); ++i)
        if (SameText(FSections[i], Section)) {
            // Only the first match is removed, and the loop is left at once because the removal
            // shifts the later indexes.
            FSections.removeAt(i);
            return;
        }
}

// ---- levels ---------------------------------------------------------------------------

QString TObjLevels::GetLevelName(uint16_t Number) const
{
    const int i = GetLevelIndex(Number);
    return i >= 0 ? FLevels[i].Name : QString();
}

// An unknown number is ignored. The value is stored as given, without the trimming and the
// duplicate check of AddLevel. Groups made for the previous name remain.
void TObjLevels::SetLevelName(uint16_t Number, const QString& Value)
{
    const int i = GetLevelIndex(Number);
    if (i < 0)
        return;
    FLevels[i].Name = Value;
    AddLevelNameGroups(Value);
}

int TObjLevels::GetLevelIndex(uint16_t Number) const { return IndexOfNumber(FLevels, Number); }

// Position i of the result belongs to FLevels[i]; LevelOrder depends on this match.
TWordDynArray TObjLevels::AllLevels() const
{
    TWordDynArray Result;
    Result.reserve(FLevels.size());
    for (const tGrfLevelRec& R : FLevels)
        Result.append(R.Number);
    return Result;
}

// An unknown number takes ErrorName, which then goes through the same steps as a real name. Level
// 12 named "a\b\leaf", with its number and the separator " / ", gives "12 a / b / leaf".
QString TObjLevels::GetLevelLongName(uint16_t Number, const QString& ErrorName, bool WithNumber,
                                     const QString& Separator) const
{
    const int i = GetLevelIndex(Number);
    QString Name = i >= 0 ? FLevels[i].Name : ErrorName;
    if (WithNumber)
        Name = Format(QStringLiteral("%d %s"), {int(Number), Name});
    if (Separator != QStringLiteral("\\"))
        Name.replace(Backslash, Separator);
    return Name;
}

QString TObjLevels::GetLevelShortName(uint16_t Number, const QString& ErrorName, bool WithNumber) const
{
    const int i = GetLevelIndex(Number);
    QString Name = i >= 0 ? FLevels[i].Name : ErrorName;
    // Without a backslash lastIndexOf gives -1, so the cut starts at 0 and the whole name stays.
    // The number is put in front only afterwards, otherwise the cut would remove it with the
    // folders.
    Name = Name.mid(Name.lastIndexOf(Backslash) + 1);
    return WithNumber ? Format(QStringLiteral("%d %s"), {int(Number), Name}) : Name;
}

// Returns false and changes nothing when the number is taken or FindLevelName finds the name. A
// blank name is replaced by a caption with the number, such as "Vrstva č. 7" for level 7.
bool TObjLevels::AddLevel(uint16_t Number, const QString& Name)
{
    if (GetLevelExists(Number) || FindLevelName(Name) != 0)
        return false;
    QString Trimmed = Name.trimmed();
    if (Trimmed.isEmpty())
        Trimmed = QStringLiteral("Vrstva č. ") + QString::number(Number);
    InsertSorted(FLevels, tGrfLevelRec{Number, Trimmed});
    // Uses the trimmed text, so that the groups match the folders of the name actually stored.
    AddLevelNameGroups(Trimmed);
    return true;
}

// Groups created for the level's folders stay, even if no other level lies in them. Removing a
// record cannot disturb the order by number.
bool TObjLevels::RemoveLevel(uint16_t Number)
{
    const int i = GetLevelIndex(Number);
    if (i < 0)
        return false;
    FLevels.removeAt(i);
    return true;
}

uint16_t TObjLevels::LevelFreeNumber() const { return FreeNumber(FLevels); }

// The list is ordered by number, not by name, so it is scanned from the start; if several levels
// share a name, the lowest number wins.
uint16_t TObjLevels::FindLevelName(const QString& Name) const
{
    for (const tGrfLevelRec& R : FLevels)
        if (AnsiCompareText(R.Name, Name) == 0)
            return R.Number;
    return 0;
}

// Sorts a list of positions rather than the levels themselves, so FLevels keeps the order by
// number that the lookups need.
TWordDynArray TObjLevels::LevelOrder(TGrfLevelSorting Sorting) const
{
    TWordDynArray Numbers = AllLevels();
    if (Sorting == lsNumber)
        return Numbers;
    // Names looked up once, not per comparison.
    QStringList Names;
    Names.reserve(Numbers.size());
    // For lsName only the part after the last backslash counts; the folder orders need the whole
    // path.
    for (const tGrfLevelRec& R : FLevels)
        Names.append(Sorting == lsName ? R.Name.mid(R.Name.lastIndexOf(Backslash) + 1) : R.Name);
    // Order starts as 0, 1, 2 and so on, and is the only list the sort moves. Names and Numbers
    // stay put, so an entry of Order is valid as an index into both.
    QList<int> Order(Numbers.size());
    for (int i = 0; i < Order.size(); ++i)
        Order[i] = i;

    // Walks two paths in step, one folder at a time, and returns a negative, zero or positive
    // result like AnsiCompareText. For "a\x" and "a\b\y" the folder "a" is equal, then "x" is a
    // leaf while "b" is a folder, so "a\x" comes first.
    const auto ByFolders = [&](int A, int B) {
        QStringView Ra = Names[A], Rb = Names[B];
        QString PathA, PathB;
        for (;;) {
            const qsizetype Sa = Ra.indexOf(Backslash), Sb = Rb.indexOf(Backslash);
            if (Sa < 0 && Sb < 0) {
                // The leaves: by name, or by number in the order of groups.
                if (Sorting == lsGroupeName)
                    return AnsiCompareText(Ra, Rb);
                return Numbers[A] < Numbers[B] ? -1 : (Numbers[A] > Numbers[B] ? 1 : 0);
            }
            // Levels lying directly in a folder come before its subfolders, whatever their names
            // or numbers.
            if (Sa < 0)
                return -1;
            if (Sb < 0)
                return 1;
            const QStringView Fa = Ra.left(Sa), Fb = Rb.left(Sb);
            int c = 0;
            if (Sorting == lsGroupeName) {
                c = AnsiCompareText(Fa, Fb);
            } else {
                // Groups are stored under their full path, so the path is rebuilt step by step:
                // "a" first, then "a\b". Looking up "b" alone would miss the group. A folder
                // without a group gets 0 and so precedes those with higher numbers.
                PathA += (PathA.isEmpty() ? QString() : QString(Backslash)) + Fa.toString();
                PathB += (PathB.isEmpty() ? QString() : QString(Backslash)) + Fb.toString();
                const uint16_t Ga = GetGroupNumber(PathA), Gb = GetGroupNumber(PathB);
                c = Ga < Gb ? -1 : (Ga > Gb ? 1 : 0);
            }
            if (c != 0)
                return c;
            // Both folders ranked equal, so they are cut off together with their backslash. The
            // paths get shorter in each round, which guarantees that the loop ends.
            Ra = Ra.mid(Sa + 1);
            Rb = Rb.mid(Sb + 1);
        }
    };
    // The callbacks receive positions in Order, not level indexes, hence the step through Order[A]
    // and Order[B] before names are compared.
    HeapSort(
        int(Order.size()), [&](int A, int B) { Order.swapItemsAt(A, B); },
        [&](int A, int B) {
            if (Sorting == lsName)
                return AnsiCompareText(Names[Order[A]], Names[Order[B]]);
            return ByFolders(Order[A], Order[B]);
        });
    TWordDynArray Result;
    Result.reserve(Order.size());
    // Turns the sorted positions back into level numbers.
    for (int i : Order)
        Result.append(Numbers[i]);
    return Result;
}

// ---- groups ------------------------------------------------------------------------------

int TObjLevels::GetGroupIndex(uint16_t Number) const { return IndexOfNumber(FGroups, Number); }

// Group names are full folder paths, so the caller must pass "a\b" and not just "b". Returns an
// index into FGroups, not a group number.
int TObjLevels::GetGroupFind(const QString& Name) const
{
    for (int i = 0; i < FGroups.size(); ++i)
        if (AnsiCompareText(FGroups[i].Name, Name) == 0)
            return i;
    return -1;
}

uint16_t TObjLevels::GetGroupNumber(const QString& Name) const
{
    const int i = GetGroupFind(Name);
    return i >= 0 ? FGroups[i].Number : 0;
}

// Only the number has to be new; a repeated name is accepted, so AddLevelNameGroups checks the
// name itself before calling.
bool TObjLevels::AddGroup(uint16_t Number, const QString& Name)
{
    if (GetGroupExists(Number))
        return false;
    QString Trimmed = Name.trimmed();
    if (Trimmed.isEmpty())
        Trimmed = QStringLiteral("Skupina č. ") + QString::number(Number);
    InsertSorted(FGroups, tGrfLevelRec{Number, Trimmed});
    return true;
}

bool TObjLevels::RemoveGroup(uint16_t Number)
{
    const int i = GetGroupIndex(Number);
    if (i < 0)
        return false;
    FGroups.removeAt(i);
    return true;
}

uint16_t TObjLevels::GroupFreeNumber() const { return FreeNumber(FGroups); }

// For "a\b\leaf" the backslashes end the prefixes "a" and "a\b"; the leaf makes no group. If the
// highest group number is 4, "a" becomes 5 and "a\b" 6, so a new parent is numbered before its new
// child.
void TObjLevels::AddLevelNameGroups(const QString& Name)
{
    for (qsizetype At = Name.indexOf(Backslash); At >= 0; At = Name.indexOf(Backslash, At + 1)) {
        const QString Prefix = Name.left(At);
        if (GetGroupFind(Prefix) < 0) {
            const uint16_t Number = GroupFreeNumber();
            // With all numbers used, the remaining prefixes are left without a group; the level
            // itself is kept.
            if (Number == 0)
                return;
            AddGroup(Number, Prefix);
        }
    }
}

void TObjLevels::SortUnique(tGrfLevelRecs& Recs, const char* What)
{
    std::stable_sort(Recs.begin(), Recs.end(),
                     [](const tGrfLevelRec& A, const tGrfLevelRec& B) { return A.Number < B.Number; });
    // Runs backwards so that a removal shifts only records already checked. In a run of three
    // equal numbers the third goes, then the second, and the stable sort has kept the first entry
    // in front.
    for (qsizetype i = Recs.size() - 1; i > 0; --i)
        if (Recs[i].Number == Recs[i - 1].Number) {
            WriteLogLine(mtWrn, QStringLiteral("TObjLevels: repeated ") + QLatin1String(What)
                                    + QStringLiteral(" number ") + QString::number(Recs[i].Number)
                                    + QStringLiteral(" dropped"));
            Recs.removeAt(i);
        }
}

// ---- NV data --------------------------------------------------------------------------------

bool TObjLevels::ExistNVData() { return !FLevels.isEmpty() || !FSections.isEmpty() || !FGroups.isEmpty(); }

// Writes the sections, then levels and groups in one common layout: count, then number and text of
// each record. LoadNVData must read the same order for version 3.
void TObjLevels::SaveNVData(IStream& Data)
{
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    W.I32(int32_t(FSections.size()));
    for (const QString& S : FSections)
        WriteUtf16Text(W, S);
    for (const tGrfLevelRecs* Recs : {&FLevels, &FGroups}) {
        W.I32(int32_t(Recs->size()));
        for (const tGrfLevelRec& R : *Recs) {
            W.U16(R.Number);
            WriteUtf16Text(W, R.Name);
        }
    }
}

// Version 0 holds levels only, with a 16-bit count and short names; version 1 adds sections, 2
// adds groups and 3 changes the text to UTF-16. All of it is read into local lists, and the fields
// are set once nothing is left to read.
void TObjLevels::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    // Data under file version 0.0 have no version byte. Reading one would swallow the first byte
    // of the level count, so FVersion has to be set before this call.
    const bool NoVersionByte = FVersion.Major == 0 && FVersion.Minor == 0;
    const uint8_t Version = NoVersionByte ? 0 : R.U8();
    if (Version > 3)
        RaiseUnknownDataVersion(Version);
    QStringList Sections;
    tGrfLevelRecs Levels, Groups;
    const auto ReadRecs = [&](tGrfLevelRecs& Recs, bool Unicode) {
        // The last argument is the least a record can take, 2 bytes for the number and 4 for an
        // empty text. The check stands before reserve, so a damaged count cannot request a huge
        // list.
        const int32_t Count = CheckedCount(R, R.I32(), 2 + 4);
        Recs.reserve(Count);
        for (int32_t i = 0; i < Count; ++i) {
            tGrfLevelRec Rec;
            Rec.Number = R.U16();
            Rec.Name = Unicode ? ReadUtf16Text(R) : ReadLongAnsi(R);
            Recs.append(Rec);
        }
    };
    if (Version == 0) {
        const int32_t Count = CheckedCount(R, R.U16(), 2 + 1);
        Levels.reserve(Count);
        for (int32_t i = 0; i < Count; ++i) {
            tGrfLevelRec Rec;
            Rec.Number = R.U16();
            Rec.Name = ReadShortAnsi(R);
            Levels.append(Rec);
        }
    } else {
        const bool Unicode = Version == 3;
        const int32_t Count = CheckedCount(R, R.I32(), 4);
        Sections.reserve(Count);
        for (int32_t i = 0; i < Count; ++i)
            Sections.append(Unicode ? ReadUtf16Text(R) : ReadLongAnsi(R));
        ReadRecs(Levels, Unicode);
        if (Version >= 2)
            ReadRecs(Groups, Unicode);
    }
    // Versions 2 and 3 keep the order in which the sections were stored.
    if (Version == 1)
        SortSections(Sections);
    FDynVersion = Version;
    FSections = Sections;
    FLevels = Levels;
    FGroups = Groups;
    SortUnique(FLevels, "level");
    SortUnique(FGroups, "group");
    // These versions stored no groups, so they are derived from the level names. This must follow
    // the assignment of FGroups, which would otherwise wipe them, and the sorting of levels, so
    // that group numbers follow level numbers.
    if (Version <= 1)
        for (const tGrfLevelRec& L : tGrfLevelRecs(FLevels))
            AddLevelNameGroups(L.Name);
}

void TObjLevels::InfoNVData(QStringList& Info)
{
    Info << QStringLiteral("Vrstvy: ") << QStringLiteral("   Oddíly: ") + FSections.join(QStringLiteral(", "))
         << QStringLiteral("   Počet vrstev: ") + QString::number(FLevels.size());
    // The column headings are left out when there are no rows to show.
    if (FLevels.isEmpty())
        return;
    Info << QStringLiteral("    č.  vrstva     jméno") << QStringLiteral("  ") + QString(103, QLatin1Char('-'));
    for (int i = 0; i < FLevels.size(); ++i)
        Info << Format(QStringLiteral("  %3d.  %5d   %s"), {i + 1, int(FLevels[i].Number), FLevels[i].Name});
}

void TObjLevels::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    IXmlNodePtr Node = ObjNode->Write(QStringLiteral("levels"), QVariant(), QStringLiteral("vrstvy"));
    for (const QString& S : FSections)
        Node->WriteStr(QStringLiteral("section"), S, QStringLiteral("oddíl"));
    const auto WriteRecs = [&](const tGrfLevelRecs& Recs, const QString& Name, const QString& Caption) {
        for (int i = 0; i < Recs.size(); ++i) {
            // The caption carries the position in the list, counted from 0; the level or group
            // number is written as its own value below.
            IXmlNodePtr Item = Node->Write(Name, QVariant(), Caption + QString::number(i));
            Item->WriteInteger(QStringLiteral("number"), Recs[i].Number, QStringLiteral("číslo"));
            Item->WriteStr(QStringLiteral("name"), Recs[i].Name, QStringLiteral("název"));
        }
    };
    WriteRecs(FLevels, QStringLiteral("level"), QStringLiteral("vrstva č. "));
    WriteRecs(FGroups, QStringLiteral("group"), QStringLiteral("skupina č. "));
}

// Without a "levels" node the table keeps its content. Groups are taken only as listed and are not
// derived from the level names here.
void TObjLevels::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("levels"));
    if (!Node)
        return;
    FSections.clear();
    for (int i = 0; i < Node->NameCount(QStringLiteral("section")); ++i)
        FSections.append(Node->ReadStr(QStringLiteral("section"), i, QString()));
    SortSections(FSections);
    const auto ReadRecs = [&](tGrfLevelRecs& Recs, const QString& Name, const char* What) {
        Recs.clear();
        for (int i = 0; i < Node->NameCount(Name); ++i) {
            const IXmlNodePtr Item = Node->Find(Name, i);
            // An entry without a number reads as 0; if there are several, SortUnique keeps just
            // the first.
            Recs.append(tGrfLevelRec{uint16_t(Item->ReadInteger(QStringLiteral("number"), 0, 0)),
                                     Item->ReadStr(QStringLiteral("name"), 0, QString())});
        }
        SortUnique(Recs, What);
    };
    ReadRecs(FLevels, QStringLiteral("level"), "level");
    ReadRecs(FGroups, QStringLiteral("group"), "group");
}
