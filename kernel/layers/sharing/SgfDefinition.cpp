#include "kernel/layers/sharing/SgfDefinition.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/Xml.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace Sgf {

namespace {

QString indexed(const QString& Key, int Index)
{
    return Key + QString::number(Index);
}

// A mask of the file: its XML text as windows-1250 in one Base64 line.
QString maskValue(const QString& Xml)
{
    return QString::fromLatin1(AnsiEncode(Xml).toBase64());
}

QString maskText(const QString& Value)
{
    return AnsiDecode(QByteArray::fromBase64(Value.toLatin1()));
}

// Whether a mask's text is an XML document (the template store keeps the
// text of the document's UTF-8 bytes).
bool WellFormedMask(const QString& Xml)
{
    TXmlDocument doc;
    return doc.LoadFromBytes(Xml.toUtf8()) && doc.DocumentElement();
}

} // namespace

QString EncipherPassword(const QString& TableName, const QString& Password)
{
    return EncipherStoredPassword(TableName, QString(), Password);
}

QString DecipherPassword(const QString& TableName, const QString& Stored)
{
    return DecipherStoredPassword(TableName, QString(), Stored);
}

uint32_t SharingKey(const QString& SharingName)
{
    return ElfHash(AnsiEncode(SharingName));
}

int EntryCount(const ICfgReadOnlyStorage& Def, const QString& Section, int Default)
{
    const int stated = Def.ReadInteger(Section, CountKey, Default);
    if (stated <= Default)
        return std::max(0, stated);
    // The entries beyond the last one with a key of its own are not held;
    // none lies beyond the definition's keys, which bounds the search.
    for (int i = std::min(stated, Def.GetCount()) - 1; i >= Default; --i)
        for (const QString& key : {DatabaseKey, TableKey, StoredPasswordKey, LevelKey, MaskNameKey})
            if (Def.KeyExists(Section, indexed(key, i)))
                return i + 1;
    return Default;
}

int GraphicFileCount(const ICfgReadOnlyStorage& Def)
{
    return EntryCount(Def, GrfSection, 0);
}

TSgfTableRef GraphicFile(const ICfgReadOnlyStorage& Def, int Index)
{
    TSgfTableRef f;
    f.DatabaseName = Def.ReadString(GrfSection, indexed(DatabaseKey, Index), QString());
    f.TableName = Def.ReadString(GrfSection, indexed(TableKey, Index), QString());
    f.Password =
        DecipherPassword(f.TableName, Def.ReadString(GrfSection, indexed(StoredPasswordKey, Index), QString()));
    return f;
}

void WriteGraphicFile(ICfgStorage& Def, int Index, const TSgfTableRef& File)
{
    Def.WriteString(GrfSection, indexed(DatabaseKey, Index), File.DatabaseName);
    Def.WriteString(GrfSection, indexed(TableKey, Index), File.TableName);
    Def.WriteString(GrfSection, indexed(StoredPasswordKey, Index), EncipherPassword(File.TableName, File.Password));
}

TSgfTableRef SupportTable(const ICfgReadOnlyStorage& Def, TSgfSupportKind Kind)
{
    const QString& section = SupportSections[Kind];
    TSgfTableRef t;
    t.DatabaseName = Def.ReadString(section, DatabaseKey, QString());
    t.TableName = Def.ReadString(section, TableKey, QString());
    if (Def.KeyExists(section, PlainPasswordKey))
        t.Password = Def.ReadString(section, PlainPasswordKey, QString());
    else
        t.Password = DecipherPassword(t.TableName, Def.ReadString(section, StoredPasswordKey, QString()));
    return t;
}

void WriteSupportTable(ICfgStorage& Def, TSgfSupportKind Kind, const TSgfTableRef& Table)
{
    const QString& section = SupportSections[Kind];
    Def.WriteString(section, DatabaseKey, Table.DatabaseName);
    Def.WriteString(section, TableKey, Table.TableName);
    Def.WriteString(section, StoredPasswordKey, EncipherPassword(Table.TableName, Table.Password));
}

TSgfBinding FindBinding(const ICfgReadOnlyStorage& Def, uint16_t Level)
{
    const int count = EntryCount(Def, DatSection, 1);
    for (int i = 0; i < count; ++i) {
        const uint16_t level = Def.ReadWord(DatSection, indexed(LevelKey, i), 0);
        if (level == 0 || level == Level)
            return TSgfBinding{Def.ReadString(DatSection, indexed(MaskNameKey, i), QString()),
                               Def.ReadString(DatSection, indexed(DatabaseKey, i), QString()),
                               Def.ReadString(DatSection, indexed(TableKey, i), QString())};
    }
    return TSgfBinding();
}

bool IsSqlBinding(const QString& TableText)
{
    return TableText.contains(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
           TableText.contains(QLatin1String("FROM"), Qt::CaseInsensitive);
}

TSgfBinding CompleteBinding(const TSgfBinding& Binding, const QString& FileDatabase, const QString& FileTable,
                            bool EveryAsterisk)
{
    TSgfBinding b = Binding;
    if (b.DatabaseName.isEmpty())
        b.DatabaseName = FileDatabase;
    if (IsSqlBinding(b.TableName))
        b.TableName.replace(QStringLiteral("%*%"), FileTable);
    else if (EveryAsterisk)
        b.TableName.replace(QLatin1Char('*'), FileTable);
    else if (const qsizetype at = b.TableName.indexOf(QLatin1Char('*')); at >= 0)
        b.TableName.replace(at, 1, FileTable);
    return b;
}

TSgfTableRef DocumentsTable(const ICfgReadOnlyStorage& Def, const QString& ObjectTable)
{
    TSgfTableRef t = SupportTable(Def, skDocuments);
    t.TableName.replace(QLatin1Char('*'), ObjectTable);
    return t;
}

QStringList ExportLines(const IMapCfgStoragePtr& Def, ITemplateMgr* Templates)
{
    QStringList lines;
    if (!Def)
        return lines;
    Def->GetStrings(lines);
    if (!Templates)
        return lines;
    const auto masks = TMapCfgStorage::Create();
    const int count = EntryCount(*Def, DatSection, 0);
    for (int i = 0; i < count; ++i) {
        const QString name = Def->ReadString(DatSection, indexed(MaskNameKey, i), QString());
        if (name.isEmpty())
            continue;
        QString xml;
        if (!Templates->Read(tmDbMask, MaskApplication, tacCommon, name, xml))
            continue;
        if (!WellFormedMask(xml))
            continue;
        masks->WriteString(MaskSection, indexed(MaskKey, i), maskValue(xml));
    }
    // The store appends its text after an empty line, and with no mask the
    // empty line alone.
    masks->GetStrings(lines);
    return lines;
}

bool ExportToFile(const IMapCfgStoragePtr& Def, const QString& FileName, ITemplateMgr* Templates)
{
    const QStringList lines = ExportLines(Def, Templates);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += AnsiEncode(line) + "\r\n";
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !CommitWritten(file)) {
        MessageErrorFmt(QStringLiteral("Soubor \"%s\" nelze zapsat: %s"), {FileName, file.errorString()});
        return false;
    }
    MessageInfo(QStringLiteral("Export definice sdílení úspěšně dokončen."));
    return true;
}

bool AskMaskOverwrite(const QString& MaskName)
{
    return MessageQuestionFmt(QStringLiteral("Databázová maska \"%s\" již existuje.<BR>Přepsat?"), {MaskName});
}

IMapCfgStoragePtr ImportLines(const QStringList& Lines, ITemplateMgr* Templates,
                              const TMaskOverwriteQuestion& Overwrite)
{
    auto def = TMapCfgStorage::Create();
    def->SetStrings(Lines);
    if (!Templates)
        return def;
    QStringList kept = Lines;
    const int count = EntryCount(*def, DatSection, 1);
    for (int i = 0; i < count; ++i) {
        const QString key = indexed(MaskKey, i);
        const QString value = def->ReadString(MaskSection, key, QString());
        const QString name = def->ReadString(DatSection, indexed(MaskNameKey, i), QString());
        if (!name.isEmpty() && !value.isEmpty()) {
            const bool exists = Templates->Exists(tmDbMask, MaskApplication, tacCommon, name);
            if (!exists || (Overwrite && Overwrite(name))) {
                const QString xml = maskText(value);
                if (!WellFormedMask(xml) || !Templates->Write(tmDbMask, MaskApplication, tacCommon, name, xml, false))
                    MessageError(QStringLiteral("Chyba při zápisu šablony"));
            }
        }
        // The line of the mask goes in every case: the stored definition
        // carries no masks.
        for (qsizetype l = kept.size() - 1; l >= 0; --l) {
            const QString line = kept.at(l).trimmed();
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                kept.removeAt(l);
        }
    }
    kept.removeAll(QStringLiteral("[") + MaskSection + QStringLiteral("]"));
    def->SetStrings(kept);
    return def;
}

QString ProposedName(const QString& FileName)
{
    return QFileInfo(FileName).completeBaseName();
}

} // namespace Sgf
