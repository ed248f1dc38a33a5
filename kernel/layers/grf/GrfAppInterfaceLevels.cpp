// The application's levels and its databases: their registration, their
// lookups, and the opening of a level's primary database beside a graphic
// table.
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/grffiles/DbFile.h"

namespace {

// The identifier columns every primary database begins with, in order.
struct TMandatoryField
{
    const char* Name;
    TidaFieldType DataType;
};
// RegisterDatabase compares these by position with the first columns of a level's database, so
// their order is part of the rule. Its loop runs to a fixed 4 and must change together with this
// table.
constexpr TMandatoryField MandatoryFields[] = {
    {"Kind", idaByte}, {"Level", idaWord16}, {"Specif", idaInt32}, {"Number", idaInt32}};

QString levelErrorPrefix(const TGrfAppLevelRec& Level)
{
    // The message ends in a line break tag, so the reason the caller appends starts on its own
    // line.
    return QStringLiteral("Chyba při registraci vrstvy č. ") + QString::number(Level.Number) +
           QStringLiteral(" - ") + Level.Name + QStringLiteral("<br>");
}

QString workDatabaseName()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? layer->WorkDatabaseName() : QString();
}

} // namespace

// ---------------------------------------------------------------- level sections

void TGrfAppInterface::RegisterLevelSections(const TGrfAppLevelSectionRecs& Sections)
{
    // Sections must be registered before their levels, because RegisterLevel refuses a level whose
    // section is not found here.
    FSections.append(Sections);
}

// An empty result stands for an unknown section. RegisterLevel relies on this, so a section
// registered with an empty name cannot take levels.
QString TGrfAppInterface::GetLevelSectionName(const QString& Section)
{
    for (const TGrfAppLevelSectionRec& s : FSections)
        if (SameText(s.Section, Section))
            return s.Name;
    return QString();
}

// Asks the virtual level operations, so a subclass that describes its
// levels without registering them gets this too.
QStringList TGrfAppInterface::GetLevelSections()
{
    // Each section comes once, in the order of the first level that uses it; a registered section
    // without levels does not appear.
    QStringList sections;
    TGrfAppLevelRec rec;
    for (int i = 0; i < GetLevelCount(); ++i)
        if (GetLevelRec(i, rec) && !sections.contains(rec.Section))
            sections.append(rec.Section);
    return sections;
}

// ---------------------------------------------------------------- levels

void TGrfAppInterface::RegisterLevel(const TGrfAppLevelRec& Level)
{
    // The checks run before anything is stored, so a refused level is reported and leaves both the
    // list and the index as they were.
    if (Level.Section.isEmpty()) {
        MessageError(levelErrorPrefix(Level) + QStringLiteral("Není zadán oddíl vrstev"));
        return;
    }
    if (GetLevelSectionName(Level.Section).isEmpty()) {
        MessageError(levelErrorPrefix(Level) + QStringLiteral("Neznámý oddíl vrstev ") + Level.Section);
        return;
    }
    if (GetLevelIndex(Level.Number) >= 0) {
        MessageError(levelErrorPrefix(Level) + QStringLiteral("Duplicitní vrstva"));
        return;
    }
    FLevels.append(Level);
    // The index holds the position in FLevels: the third level registered gets 2. Positions must
    // not shift later, so levels may be added only at the end. A number beyond the index is not
    // entered and is found by the search in GetLevelIndex.
    if (Level.Number < FLevelIndex.size())
        FLevelIndex[Level.Number] = int(FLevels.size()) - 1;
}

void TGrfAppInterface::RegisterLevels(const TGrfAppLevelRecs& Levels)
{
    for (const TGrfAppLevelRec& level : Levels)
        RegisterLevel(level);
}

int TGrfAppInterface::GetLevelIndex(uint16_t Level)
{
    // Low numbers are answered straight from the table, which must hold -1 for unregistered
    // levels, since RegisterLevel takes any value from 0 up as a duplicate. Higher numbers are
    // searched for one by one.
    if (Level < FLevelIndex.size())
        return FLevelIndex[Level];
    for (int i = 0; i < FLevels.size(); ++i)
        if (FLevels[i].Number == Level)
            return i;
    return -1;
}

// Rec is overwritten in both cases, so a caller that reuses one record in a loop does not keep
// data of the level before.
bool TGrfAppInterface::GetLevelRec(int Index, TGrfAppLevelRec& Rec)
{
    if (Index < 0 || Index >= FLevels.size()) {
        // Out of range: the empty record, every flag off.
        Rec = TGrfAppLevelRec();
        Rec.AllowEditAttributes = Rec.AllowEditParams = Rec.AllowEditLabelText = Rec.AllowMoreElements = false;
        return false;
    }
    Rec = FLevels[Index];
    return true;
}

QString TGrfAppInterface::GetLevelShortName(uint16_t Level)
{
    const QString name = GetLevel(Level).Name;
    // "Voda\Potrubí" gives "Potrubí". Without a backslash lastIndexOf returns -1, the start
    // becomes 0 and the whole name is returned.
    return name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
}

// ---------------------------------------------------------------- databases

void TGrfAppInterface::RegisterDatabase(uint16_t LevelNumber, const QString& SuffixName, TVersion Version,
                                        int32_t RecordSize, const TidaFields& FieldDef, const TidaIndices& IndexDef,
                                        const TWizardFields& WizardDef, const QString& ShortCut)
{
    // A level has at most one primary database. Number 0 marks a database that belongs to no
    // level, and there may be several of these, so it must be left out of the test or the second
    // one would be refused.
    if (LevelNumber != 0 && GetPrimaryDatabaseIndex(LevelNumber) >= 0) {
        MessageError(
            QStringLiteral("RegisterDatabase: pokus o zaregistrování dvou primárníh databází k jedné vrstvě ") +
            QString::number(LevelNumber));
        return;
    }
    // The suffix is what tells the tables beside one graphic table apart, so it must be unique
    // among all databases, those without a level included.
    for (const TGrfAppDatabaseRec& d : FDatabases)
        if (SameText(d.SuffixName, SuffixName)) {
            MessageError(QStringLiteral("RegisterDatabase: pokus o zaregistrování duplicitní přípony ") +
                         SuffixName);
            return;
        }
    TGrfAppDatabaseRec rec;
    rec.LevelNumber = LevelNumber;
    rec.SuffixName = SuffixName;
    rec.Version = Version;
    rec.RecordSize = RecordSize;
    rec.FieldDef = FieldDef;
    rec.IndexDef = IndexDef;
    rec.WizardDef = WizardDef;
    rec.ShortCut = ShortCut;
    FDatabases.append(rec);
    if (LevelNumber == 0)
        return;
    // Registered all the same: the application hears what is wrong, and
    // opening such a table is refused later with its own error.
    for (int i = 0; i < 4; ++i) {
        // The size is tested first, so a short definition is not read past its end. Each wrong
        // position is reported separately: a definition with only the first two columns right
        // gives two messages.
        const bool same = i < FieldDef.size() &&
                          SameText(FieldDef[i].Name, QString::fromLatin1(MandatoryFields[i].Name)) &&
                          FieldDef[i].DataType == MandatoryFields[i].DataType;
        if (!same)
            MessageError(QStringLiteral("Aplikační databáze ") + QString::number(LevelNumber) +
                         QStringLiteral(" nezačíná povinnými položkami Idt!"));
    }
    // The index must stand first; one named Idt further down the list does not satisfy the test.
    if (IndexDef.isEmpty() || !SameText(IndexDef[0].Name, QStringLiteral("Idt")))
        MessageError(QStringLiteral("Aplikační databáze ") + QString::number(LevelNumber) +
                     QStringLiteral(" neobzahuje povinný index Idt!"));
}

TGrfAppDatabaseRec TGrfAppInterface::GetDatabaseRec(int Index)
{
    // A wrong index raises an error here, unlike GetLevelRec, which answers false with an empty
    // record. The record is returned as a copy, so changing it does not alter the registration.
    if (Index < 0 || Index >= FDatabases.size())
        throw ERangeError(QStringLiteral("TGrfAppInterface.GetDatabaseRec: index %1 out of range (%2 databases)")
                              .arg(Index)
                              .arg(FDatabases.size()));
    return FDatabases[Index];
}

int TGrfAppInterface::GetPrimaryDatabaseCount()
{
    // Databases registered with level 0 are not counted, so the result may be lower than the size
    // of FDatabases and is no bound for GetDatabaseRec.
    int count = 0;
    for (const TGrfAppDatabaseRec& d : FDatabases)
        if (d.LevelNumber != 0)
            ++count;
    return count;
}

int TGrfAppInterface::GetPrimaryDatabaseIndex(uint16_t Level)
{
    for (int i = 0; i < FDatabases.size(); ++i)
        if (FDatabases[i].LevelNumber == Level)
            return i;
    return -1;
}

TWizardDataTypes TGrfAppInterface::PrimaryDatabaseWizardTypes()
{
    // Collects the types of every registered database, including those without a level; a type
    // used several times appears once in the set.
    TWizardDataTypes types;
    for (const TGrfAppDatabaseRec& d : FDatabases)
        for (const TWizardField& w : d.WizardDef)
            types.Include(w.DataType);
    return types;
}

// ---------------------------------------------------------------- opening

std::shared_ptr<IDbFile> TGrfAppInterface::PrimaryDatabase(const QString& GrfTableName, const QString& Password,
                                                           uint16_t Level, bool CanCreate, bool ShowMsg)
{
    // Finds the level's registration, joins the table name from the graphic table and the suffix,
    // and hands the registered structure to CDbFile.Open. A null result means failure whether or
    // not ShowMsg lets the user hear of it.
    const int index = GetPrimaryDatabaseIndex(Level);
    if (index < 0) {
        if (ShowMsg)
            MessageError(QStringLiteral("Databáze k vrstvě ") + QString::number(Level) +
                         QStringLiteral(" není registrována!"));
        return nullptr;
    }
    const TGrfAppDatabaseRec& r = FDatabases[index];
    const QString database = workDatabaseName();
    const QString table = GrfTableName + r.SuffixName;
    TIdaError error;
    std::shared_ptr<IDbFile> file;
    // Open is a replaceable function and may be unset. The file then stays null and the call ends
    // like a failed opening, with the error record still in its initial state.
    if (CDbFile.Open)
        file = CDbFile.Open(database, GrfTableName, table, Password, r.FieldDef, r.IndexDef, r.WizardDef, r.Version,
                            r.RecordSize, CanCreate, error);
    if (file) {
        // The file is usable here; the warning only tells the user that its structure was
        // converted, with the version read from the opened table.
        if (ShowMsg && file->GetStateOptions().Contains(soRestructured)) {
            const TVersion v = file->GetTableInfo().Version;
            MessageWarning(QStringLiteral("Databáze ") + file->GetTableName() +
                           QStringLiteral(" byla zrestruktualizována na verzi ") +
                           QStringLiteral("%1.%2").arg(v.Major).arg(v.Minor));
        }
    } else if (ShowMsg) {
        MessageOpenError(QStringLiteral("interní databázi "), database, table, error);
    }
    return file;
}

std::shared_ptr<IDbFile> TGrfAppInterface::PrimaryDatabaseAttach(const QString& GrfTableName,
                                                                 const QString& Password, uint16_t Level)
{
    const int index = GetPrimaryDatabaseIndex(Level);
    // Attaching is silent: an unregistered level, or an unset Attach function, gives null without
    // a message, and there is no choice of creating the table.
    if (index < 0 || !CDbFile.Attach)
        return nullptr;
    const TGrfAppDatabaseRec& r = FDatabases[index];
    return CDbFile.Attach(workDatabaseName(), GrfTableName, GrfTableName + r.SuffixName, Password, r.FieldDef,
                          r.IndexDef, r.WizardDef, r.Version, r.RecordSize);
}

std::shared_ptr<IDbFile> TGrfAppInterface::PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool ShowMsg)
{
    const ILayerGRFPtr layer = GrfLayer();
    // Without a layer the names are empty, and PrimaryDatabase still checks the level and reports
    // as usual.
    return PrimaryDatabase(layer ? layer->ActiveTableName() : QString(), layer ? layer->ActivePassword() : QString(),
                           Level, CanCreate, ShowMsg);
}

std::shared_ptr<IDbFile> TGrfAppInterface::PrimaryActiveDatabaseAttach(uint16_t Level)
{
    const ILayerGRFPtr layer = GrfLayer();
    return PrimaryDatabaseAttach(layer ? layer->ActiveTableName() : QString(),
                                 layer ? layer->ActivePassword() : QString(), Level);
}

std::shared_ptr<IDbFile> TGrfAppInterface::PrimaryWorkDatabase(uint16_t Level, bool CanCreate, bool ShowMsg)
{
    const ILayerGRFPtr layer = GrfLayer();
    // Differs from PrimaryActiveDatabase only in taking the table and password of the layer's work
    // file.
    return PrimaryDatabase(layer ? layer->WorkTableName() : QString(), layer ? layer->WorkPassword() : QString(),
                           Level, CanCreate, ShowMsg);
}
