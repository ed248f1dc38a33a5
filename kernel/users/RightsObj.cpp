/*
 * Reads and writes rights kept as sorted "name=value" text items. In a right set the value is True
 * or False; in the registry it is one group letter followed by a caption. Lookups by name find the
 * index first and then use the same decoding as lookups by index. Saving cuts an item at its first
 * bar into a section and a line, and loading puts the two together again before the list is
 * sorted.
 */
#include "kernel/users/RightsObj.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/forms/cfg/CfgStorage.h"

#include <QSaveFile>

const QString SystemGroupLetters = QStringLiteral("GUA");

namespace {

const QString cTrue = QStringLiteral("True");
const QString cFalse = QStringLiteral("False");
const QChar cSectionBar = QLatin1Char('|');
const QString cPathSep = QStringLiteral("\\");
const QString cCrLf = QStringLiteral("\r\n");

QString RightItem(const QString& RightAction, bool Value)
{
    return RightAction + QLatin1Char('=') + (Value ? cTrue : cFalse);
}

TSystemGroup GroupOfLetter(const QString& Value)
{
    // The position of the first letter is the enum value: "U" stands at 1 and gives
    // TSystemGroup(1). Empty text and a foreign letter both give -1 and so sgGuests; the test for
    // empty text keeps at(0) away from a string without characters.
    const qsizetype g = Value.isEmpty() ? -1 : SystemGroupLetters.indexOf(Value.at(0));
    return g < 0 ? sgGuests : TSystemGroup(g);
}

} // namespace

// ---------------------------------------------------------------- right set

bool TRightsObject::GetRightIdx(int Index) const
{
    return GetValueOfIndex(Index) == cTrue;
}

void TRightsObject::SetRightIdx(int Index, bool Value)
{
    SetValueOfIndex(Index, Value ? cTrue : cFalse);
}

// Finds the index first, so that a missing name can be told from a stored value. A stored "False"
// is a silent no; a missing name or any other value also gives false, but with an error message to
// the user.
bool TRightsObject::GetRight(const QString& RightAction)
{
    const int i = IndexOfName(RightAction);
    const QString value = i >= 0 ? GetValueOfIndex(i) : QString();
    if (value == cTrue)
        return true;
    if (i < 0 || value != cFalse)
        MessageError(QStringLiteral("Právo \"") + RightAction + QStringLiteral(" \" není definováno!"));
    return false;
}

void TRightsObject::SetRight(const QString& RightAction, bool Value)
{
    SetValues(RightAction, Value ? cTrue : cFalse);
}

int TRightsObject::IndexOfNextAction(const QString& RightAction, int& LastPos) const
{
    return IndexOfNextName(RightAction, LastPos);
}

void TRightsObject::Add(const QString& RightAction, bool Value)
{
    THeapSortList::Add(RightItem(RightAction, Value));
}

uint32_t TRightsObject::IndividualRights()
{
    uint32_t n = 0;
    for (int i = 0; i < FCount; ++i)
        if (GetRightIdx(i))
            ++n;
    return n;
}

bool TRightsObject::SaveToFile(const QString& FileName)
{
    QString text;
    QString previous;
    for (int i = 0; i < FCount; ++i) {
        const QString& item = FHeap.at(i);
        const qsizetype bar = item.indexOf(cSectionBar);
        const QString section = bar < 0 ? QString() : item.left(bar);
        // The previous section starts empty, so leading items without a bar get no header.
        // "A|x=True" then writes "[A]" and "x=True"; a later item without a bar writes "[]", which
        // LoadFromFile reads as no section.
        if (section != previous) {
            if (!previous.isEmpty())
                text += cCrLf;
            text += QLatin1Char('[') + section + QLatin1Char(']') + cCrLf;
            previous = section;
        }
        const QString line = bar < 0 ? item : item.mid(bar + 1);
        // A "?" in place of a letter would read back as another right.
        if (!IsAnsiText(item)) {
            WriteLogLineFmt(mtErr, QStringLiteral("TRightsObject.SaveToFile: právo \"%s\" nelze zapsat v kódování "
                                                  "windows-1250, soubor %s nebyl uložen"),
                            {NameOf(item), FileName});
            return false;
        }
        text += line + cCrLf;
    }
    const QByteArray bytes = AnsiEncode(text);
    // QSaveFile collects the bytes in a temporary file, so leaving before the commit keeps the old
    // file.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !CommitWritten(file)) {
        WriteLogLineFmt(mtErr, QStringLiteral("TRightsObject.SaveToFile: soubor %s nelze zapsat: %s"),
                        {FileName, file.errorString()});
        return false;
    }
    return true;
}

bool TRightsObject::LoadFromFile(const QString& FileName)
{
    QStringList lines;
    if (!LoadTextFileLines(FileName, lines))
        return false;
    Clear();
    BeginWrite();
    QString section;
    for (const QString& raw : lines) {
        QString line = Trim(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        // Only the first "=" splits the line: "a = b = c" becomes "a=b = c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0)
            line = Trim(line.left(eq)) + QLatin1Char('=') + Trim(line.mid(eq + 1));
        THeapSortList::Add(section.isEmpty() ? line : section + cSectionBar + line);
    }
    // The file may list its items in any order, so the list is told that they still need sorting.
    EndWrite(false);
    return true;
}

// ---------------------------------------------------------------- registry

QString TRegRightsObject::GetDescsIdx(int Index) const
{
    return GetValueOfIndex(Index).mid(1);
}

TSystemGroup TRegRightsObject::GetGroupIdx(int Index) const
{
    return GroupOfLetter(GetValueOfIndex(Index));
}

QString TRegRightsObject::GetDesc(const QString& RightAction) const
{
    const int i = IndexOfName(RightAction);
    return i < 0 ? QString() : GetDescsIdx(i);
}

TSystemGroup TRegRightsObject::GetGroup(const QString& RightAction) const
{
    const int i = IndexOfName(RightAction);
    return i < 0 ? sgGuests : GetGroupIdx(i);
}

void TRegRightsObject::RegisterRight(const QString& RightAction, const QString& RightDesc,
                                     TSystemGroup DefaultGroups)
{
    if (TokenCount(RightAction, cPathSep) != TokenCount(RightDesc, cPathSep)) {
        MessageError(QStringLiteral("Registrované právo má různou délku vnoření v názvu a v popisu<br>RightAction: ")
                     + RightAction + QStringLiteral("<br>") + QStringLiteral("RightDesc: ") + RightDesc);
        return;
    }
    // The letter goes directly before the caption: name "Cfg\Edit", caption "X\Y" and sgUsers give
    // "Cfg\Edit=UX\Y". GetGroupIdx reads the "U" and GetDescsIdx returns what follows it.
    THeapSortList::Add(RightAction + QLatin1Char('=') + SystemGroupLetters.at(DefaultGroups) + RightDesc);
}

void TRegRightsObject::RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups,
                                     const QStringList& Description)
{
    RegisterRight(JoinPath(Name), JoinPath(Description), DefaultGroups);
}
