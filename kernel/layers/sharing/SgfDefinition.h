#pragma once
// The definition of a sharing: a configuration store naming its graphic
// files (with their enciphered passwords and display settings), the database
// tables bound to the objects of those files by level (each with an input
// mask), and four support tables. These routines read its keys, choose and
// complete a binding, keep the passwords, and move a definition with its
// masks to and from a ".sgf" file. Main thread.
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaTypes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class ITemplateMgr;

namespace Sgf {

inline const QString GrfSection = QStringLiteral("Grf");
inline const QString DatSection = QStringLiteral("Dat");
inline const QString FileSection = QStringLiteral("Grf\\File"); // + index
inline const QString MaskSection = QStringLiteral("DbMask");
inline const QString CountKey = QStringLiteral("Count");
inline const QString DatabaseKey = QStringLiteral("DatabaseName");
inline const QString TableKey = QStringLiteral("TableName");
inline const QString StoredPasswordKey = QStringLiteral("BPassword");
inline const QString PlainPasswordKey = QStringLiteral("Password");
inline const QString LevelKey = QStringLiteral("Level");
inline const QString MaskNameKey = QStringLiteral("MaskName");
inline const QString MaskKey = QStringLiteral("Mask");
// The template group of the input masks of every sharing.
inline const QString MaskApplication = QStringLiteral("SGF");
inline const QString FileExtension = QStringLiteral(".sgf");
inline const QString FileFilter = QStringLiteral("Definice sdílení (*.sgf)|*.sgf");

// The support tables in the order the definition dialog lists them.
enum TSgfSupportKind : uint8_t { skStyle, skDocuments, skCodeBook, skCompany };
constexpr int SupportKindCount = 4;
inline const std::array<QString, SupportKindCount> SupportSections = {
    QStringLiteral("Style"), QStringLiteral("Documents"), QStringLiteral("CodeBook"), QStringLiteral("Company")};
inline const std::array<QString, SupportKindCount> SupportCaptions = {
    QStringLiteral("Styly"), QStringLiteral("Dokumentace"), QStringLiteral("Číselník"),
    QStringLiteral("Číselník firem")};
inline const std::array<TidaFileType, SupportKindCount> SupportFileTypes = {ftGrf, ftDocumentSite, ftCodeBook,
                                                                           ftCompany};

// Database, table and password (plain) of one table a definition names.
struct TSgfTableRef
{
    QString DatabaseName;
    QString TableName;
    QString Password;
    bool operator==(const TSgfTableRef&) const = default;
};

// A binding: the input mask, the database and the table (or SQL) of the
// records of the objects of one level.
struct TSgfBinding
{
    QString MaskName;
    QString DatabaseName;
    QString TableName;
    bool operator==(const TSgfBinding&) const = default;
};

// ---- passwords ----------------------------------------------------------------------
// The stored form of the password of table TableName: enciphered under a
// key made from the table name alone, so that a table renamed outside the
// dialogs no longer deciphers. An empty password stays empty.
QString EncipherPassword(const QString& TableName, const QString& Password);
QString DecipherPassword(const QString& TableName, const QString& Stored);

// The number that keys a sharing's settings: the ELF hash of its name's
// windows-1250 bytes.
uint32_t SharingKey(const QString& SharingName);

// ---- reading a definition -----------------------------------------------------------
// The number of entries (files, bindings) of Section, as its "Count" states
// it, Default when it states none. A definition from elsewhere may state far
// more than it holds: every entry it holds has a key of its own, so no count
// goes beyond the definition's keys.
int EntryCount(const ICfgReadOnlyStorage& Def, const QString& Section, int Default);
int GraphicFileCount(const ICfgReadOnlyStorage& Def);
// Graphic file Index with its password deciphered.
TSgfTableRef GraphicFile(const ICfgReadOnlyStorage& Def, int Index);
// Writes graphic file Index with its password enciphered.
void WriteGraphicFile(ICfgStorage& Def, int Index, const TSgfTableRef& File);
// The support table of Kind. Its password: the plain "Password" when the
// section has one, else the enciphered "BPassword" deciphered (the dialogs
// store only the enciphered one).
TSgfTableRef SupportTable(const ICfgReadOnlyStorage& Def, TSgfSupportKind Kind);
void WriteSupportTable(ICfgStorage& Def, TSgfSupportKind Kind, const TSgfTableRef& Table);

// The binding of an object of Level: the first binding whose level is 0 or
// Level (a missing count counts as one binding); all empty when none.
TSgfBinding FindBinding(const ICfgReadOnlyStorage& Def, uint16_t Level);
// Whether a binding's table text is an SQL query: it holds both "SELECT"
// and "FROM", without regard to case.
bool IsSqlBinding(const QString& TableText);
// A binding completed for a graphic file: an empty database becomes the
// file's; in SQL every "%*%" becomes the file's table name, in a table name
// every "*" (EveryAsterisk) or only the first.
TSgfBinding CompleteBinding(const TSgfBinding& Binding, const QString& FileDatabase, const QString& FileTable,
                            bool EveryAsterisk);
// The documents table of the definition with every "*" replaced by
// ObjectTable, and its database and plain password.
TSgfTableRef DocumentsTable(const ICfgReadOnlyStorage& Def, const QString& ObjectTable);

// ---- the ".sgf" file ---------------------------------------------------------------
// The lines of the exported file: the definition's text form, then, when
// Templates is given, an empty line and the "[DbMask]" section with every
// mask the bindings name and the store holds (those missing left out).
QStringList ExportLines(const IMapCfgStoragePtr& Def, ITemplateMgr* Templates);
// Writes ExportLines to FileName (windows-1250) and reports the success;
// false, with the error shown, when the file cannot be written.
bool ExportToFile(const IMapCfgStoragePtr& Def, const QString& FileName, ITemplateMgr* Templates);

// Asked before a stored mask is overwritten: true writes it.
using TMaskOverwriteQuestion = std::function<bool(const QString& MaskName)>;
// The definition of the lines of a ".sgf" file. With Templates, every mask
// the file carries for a named binding is written as a common template
// (after Overwrite agreed when one exists; one that is no XML is reported
// "Chyba při zápisu šablony" and not written) and the masks are stripped
// from the definition; without, they stay in it.
IMapCfgStoragePtr ImportLines(const QStringList& Lines, ITemplateMgr* Templates,
                              const TMaskOverwriteQuestion& Overwrite);
// The question of ImportLines asked through the message dialog.
bool AskMaskOverwrite(const QString& MaskName);
// The name proposed for a sharing imported from FileName: the file's name
// without its folder and extension.
QString ProposedName(const QString& FileName);

} // namespace Sgf
