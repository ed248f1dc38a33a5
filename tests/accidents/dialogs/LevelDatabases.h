/*
 * Maps an accident level number to one TDaradDbFile::Open call. The table is named by Grf plus the
 * level's suffix, and that level's own fields, indices, wizards, version and record size go with
 * it. These belong together within a case, so a change to one case must not mix in another level's
 * definitions. The function keeps no state: each call goes to Open again, and the caller holds the
 * result through the shared pointer.
 */
#pragma once
// The accident databases of the record dialogs' tests on the store of the
// stand-in world: the node (1), section (2) and localisation-area (3, 4)
// tables, always made when
// missing, and the police accidents (10) and collision places (11), made
// only when CanCreate allows it.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetDefs.h"

#include <QString>
#include <memory>

namespace karbo::test {

// Being inline lets several test sources include the header without clashing at link time.
inline std::shared_ptr<IDbFile> OpenLevelDatabase(const QString& Db, const QString& Grf, uint16_t Level,
                                                  bool CanCreate)
{
    // Open needs somewhere to report an error, but it is not passed on: the caller sees only the
    // returned pointer.
    TIdaError error;
    switch (Level) {
    case 1:
        return TDaradDbFile::Open(Db, Grf, Grf + cUzelSuffix, QString(), tUzelDef::UzelFieldDef(),
                                  tUzelDef::UzelIndexDef(), tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize,
                                  true, error);
    case 2:
        return TDaradDbFile::Open(Db, Grf, Grf + cUsekSuffix, QString(), tUsekDef::UsekFieldDef(),
                                  tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize,
                                  true, error);
    case 3:
        return TDaradDbFile::Open(Db, Grf, Grf + cUzelLokSuffix, QString(), tUzelLokDef::UzelFieldDef(),
                                  tUzelLokDef::UzelIndexDef(), tUzelLokDef::UzelWizardDef(), cUzelLokVersion,
                                  cUzelLokRecordSize, true, error);
    case 4:
        return TDaradDbFile::Open(Db, Grf, Grf + cUsekLokSuffix, QString(), tUsekLokDef::UsekFieldDef(),
                                  tUsekLokDef::UsekIndexDef(), tUsekLokDef::UsekWizardDef(), cUsekLokVersion,
                                  cUsekLokRecordSize, true, error);
    case 10:
        return TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(),
                                  tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion,
                                  cNehodaPolRecordSize, CanCreate, error);
    case 11:
        return TDaradDbFile::Open(Db, Grf, Grf + cNehRzvSuffix, QString(), tNehodaRzvDef::Fields(),
                                  tNehodaRzvDef::Indices(), tNehodaRzvDef::Wizards(), cNehodaRzvVersion,
                                  cNehodaRzvRecordSize, CanCreate, error);
    // Level 5, for example, has no table here, so callers must be ready for null.
    default:
        return nullptr;
    }
}

} // namespace karbo::test
