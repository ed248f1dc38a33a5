/*
 * Stores settings as texts found by section and ident, with typed reads and writes layered over
 * them. In TMemIniFile each typed write turns its value into text and ends in WriteString, and
 * each typed read starts from ReadString, so the rules of these two hold for all types. Reads
 * create no section or ident; the first write does. Lookups use the case-folded names as keys, and
 * the spelling first written is kept beside them for listing.
 */
#pragma once
// The abstract initialisation file: what code written for initialisation
// files reads and writes through. The configuration store presents itself
// through it, and the controls keep their layouts in it.
#include "kernel/base/DateTime.h"
#include "kernel/base/StringRoutines.h"  // lists are kept in their comma text

#include <QIODevice>
#include <QMap>
#include <QString>
#include <QStringList>

class TCustomIniFile
{
public:
    virtual ~TCustomIniFile() = default;
    QString FileName() const { return FFileName; }

    virtual QString ReadString(const QString& Section, const QString& Ident, const QString& Default) = 0;
    virtual void WriteString(const QString& Section, const QString& Ident, const QString& Value) = 0;
    virtual int ReadInteger(const QString& Section, const QString& Ident, int Default) = 0;
    virtual void WriteInteger(const QString& Section, const QString& Ident, int Value) = 0;
    virtual bool ReadBool(const QString& Section, const QString& Ident, bool Default) = 0;
    virtual void WriteBool(const QString& Section, const QString& Ident, bool Value) = 0;
    virtual int ReadBinaryStream(const QString& Section, const QString& Name, QIODevice& Value) = 0;
    virtual TDateTime ReadDate(const QString& Section, const QString& Name, TDateTime Default) = 0;
    virtual TDateTime ReadDateTime(const QString& Section, const QString& Name, TDateTime Default) = 0;
    virtual double ReadFloat(const QString& Section, const QString& Name, double Default) = 0;
    virtual TDateTime ReadTime(const QString& Section, const QString& Name, TDateTime Default) = 0;
    virtual void WriteBinaryStream(const QString& Section, const QString& Name, QIODevice& Value) = 0;
    virtual void WriteDate(const QString& Section, const QString& Name, TDateTime Value) = 0;
    virtual void WriteDateTime(const QString& Section, const QString& Name, TDateTime Value) = 0;
    virtual void WriteFloat(const QString& Section, const QString& Name, double Value) = 0;
    virtual void WriteTime(const QString& Section, const QString& Name, TDateTime Value) = 0;
    virtual void ReadSection(const QString& Section, QStringList& Strings) = 0;
    virtual void ReadSections(QStringList& Strings) = 0;
    virtual void ReadSectionValues(const QString& Section, QStringList& Strings) = 0;
    virtual void EraseSection(const QString& Section) = 0;
    virtual void DeleteKey(const QString& Section, const QString& Ident) = 0;
    virtual void UpdateFile() = 0;
    virtual bool ValueExists(const QString& Section, const QString& Ident) = 0;

protected:
    QString FFileName;
};

// An initialisation file held in memory only, without a file behind it.
// Sections and idents compare without regard to case; sections come back in
// the order they were first written.
class TMemIniFile : public TCustomIniFile
{
public:
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) override
    {
        const auto s = FSections.constFind(Section.toCaseFolded());
        if (s == FSections.cend())
            return Default;
        const auto v = s->Values.constFind(Ident.toCaseFolded());
        // Default stands in for a missing ident only: an ident written with an empty text gives
        // that empty text.
        return v == s->Values.cend() ? Default : v->second;
    }
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override
    {
        // The index operator makes the section when it is missing. Its name and order are set
        // once, so writing to MAIN after Main adds to the same section, still listed as Main.
        TSection& s = FSections[Section.toCaseFolded()];
        if (s.Name.isEmpty()) {
            s.Name = Section;
            s.Order = FNextOrder++;
        }
        auto& v = s.Values[Ident.toCaseFolded()];
        if (v.first.isEmpty())
            v.first = Ident;
        v.second = Value;
    }
    int ReadInteger(const QString& Section, const QString& Ident, int Default) override
    {
        bool ok = false;
        // An empty text, 4x or 99999999999 fails toInt, the last as too large for int, and gives
        // Default; blanks around 42 don't matter.
        const int v = ReadString(Section, Ident, QString()).trimmed().toInt(&ok);
        return ok ? v : Default;
    }
    void WriteInteger(const QString& Section, const QString& Ident, int Value) override
    {
        WriteString(Section, Ident, QString::number(Value));
    }
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) override
    {
        // Reads a number, not a word: 0 is false, 2 is true, and the text "true" is no number and
        // gives Default.
        return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
    }
    void WriteBool(const QString& Section, const QString& Ident, bool Value) override
    {
        WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    int ReadBinaryStream(const QString& Section, const QString& Name, QIODevice& Value) override
    {
        // A missing ident yields no bytes to write. The bytes go in at the position where Value
        // stands, and Value must be open for writing; a failed write gives the -1 of QIODevice.
        const QByteArray bytes = QByteArray::fromHex(ReadString(Section, Name, QString()).toLatin1());
        return int(Value.write(bytes));
    }
    TDateTime ReadDate(const QString& Section, const QString& Name, TDateTime Default) override
    {
        // The date readers and writers share one numeric form, so the same text comes back alike
        // from ReadDate, ReadTime and ReadDateTime; no part of it is cut off here.
        return ReadFloat(Section, Name, Default);
    }
    TDateTime ReadDateTime(const QString& Section, const QString& Name, TDateTime Default) override
    {
        return ReadFloat(Section, Name, Default);
    }
    double ReadFloat(const QString& Section, const QString& Name, double Default) override
    {
        bool ok = false;
        const double v = ReadString(Section, Name, QString()).toDouble(&ok);
        return ok ? v : Default;
    }
    TDateTime ReadTime(const QString& Section, const QString& Name, TDateTime Default) override
    {
        return ReadFloat(Section, Name, Default);
    }
    void WriteBinaryStream(const QString& Section, const QString& Name, QIODevice& Value) override
    {
        // Two hex digits a byte, so 01 AF is kept as 01af. Reading starts where Value stands: a
        // device just filled must be taken back to its start first.
        WriteString(Section, Name, QString::fromLatin1(Value.readAll().toHex()));
    }
    void WriteDate(const QString& Section, const QString& Name, TDateTime Value) override
    {
        WriteFloat(Section, Name, Value);
    }
    void WriteDateTime(const QString& Section, const QString& Name, TDateTime Value) override
    {
        WriteFloat(Section, Name, Value);
    }
    void WriteFloat(const QString& Section, const QString& Name, double Value) override
    {
        // 17 significant digits bring any finite double back exactly; 0.1 is stored as
        // 0.10000000000000001.
        WriteString(Section, Name, QString::number(Value, 'g', 17));
    }
    void WriteTime(const QString& Section, const QString& Name, TDateTime Value) override
    {
        WriteFloat(Section, Name, Value);
    }
    void ReadSection(const QString& Section, QStringList& Strings) override
    {
        Strings.clear();
        const auto s = FSections.constFind(Section.toCaseFolded());
        // The idents come in the order of their folded keys, not as written: Width then Height
        // lists Height, Width. An unknown section leaves the list empty.
        if (s != FSections.cend())
            for (const auto& v : s->Values)
                Strings.append(v.first);
    }
    void ReadSections(QStringList& Strings) override
    {
        // Sorting by order undoes the key order of FSections: Zeta written before Alpha has order
        // 0 and comes first.
        QMap<int, QString> ordered;
        for (const TSection& s : FSections)
            ordered.insert(s.Order, s.Name);
        Strings = ordered.values();
    }
    void ReadSectionValues(const QString& Section, QStringList& Strings) override
    {
        Strings.clear();
        const auto s = FSections.constFind(Section.toCaseFolded());
        if (s != FSections.cend())
            for (const auto& v : s->Values)
                Strings.append(v.first + QLatin1Char('=') + v.second);
    }
    // Forgets the order too: a section written again after this goes to the end of ReadSections.
    void EraseSection(const QString& Section) override { FSections.remove(Section.toCaseFolded()); }
    void DeleteKey(const QString& Section, const QString& Ident) override
    {
        const auto s = FSections.find(Section.toCaseFolded());
        // The section stays even when its last ident goes, so ReadSections still lists it.
        if (s != FSections.end())
            s->Values.remove(Ident.toCaseFolded());
    }
    void UpdateFile() override {}
    bool ValueExists(const QString& Section, const QString& Ident) override
    {
        const auto s = FSections.constFind(Section.toCaseFolded());
        // True for an ident holding an empty text too, which ReadString with an empty Default
        // can't tell from a missing one.
        return s != FSections.cend() && s->Values.contains(Ident.toCaseFolded());
    }

private:
    struct TSection
    {
        QString Name;
        int Order = 0;
        // Folded ident -> (ident as first written, value).
        QMap<QString, std::pair<QString, QString>> Values;
    };
    QMap<QString, TSection> FSections;
    // Only counts up, also past erased sections, so no two sections share an order and none
    // replaces another in ReadSections.
    int FNextOrder = 0;
};
