#pragma once
// The database actions: what a command does to the objects of the
// graphic-file layer's work or selection. The kernel's own actions come
// first; the last twenty are reserved for the running application, which
// fills them at run time. Operating modes carry the action they carry out.
// QtCore only.
#include "kernel/base/Set.h"

#include <cstdint>

enum TDBAction : uint8_t {
    dbaNone,
    dbaCreate,
    dbaAutoCreate,
    dbaPresetCreate,
    dbaCreateByStn,
    dbaDropper,
    dbaGrfEdit,
    dbaEquidistant,
    dbaDuplicate,
    dbaTran,
    dbaAlign,
    dbaPlaceLabel,
    dbaStnConnect,
    dbaAdrConnect,
    dbaRdnConnect,
    dbaLgtConnect,
    dbaCut,
    dbaCopy,
    dbaAppPaste,
    dbaGrfPaste,
    dbaDelete,
    dbaGroup,
    dbaUngroup,
    dbaConvert,
    dbaLots,
    dbaListLots,
    dbaReduce,
    dbaArchive,
    dbaInfo,
    dbaDbShow,
    dbaDbHistory,
    dbaDbEdit,
    dbaExternalDbShow,
    dbaDocumentsShow,
    dbaDocumentsEdit,
    dbaSituation,
    dbaReport,
    dbaAppImport,
    dbaGrfImport,
    dbaShpImport,
    dbaDgnImport,
    dbaGrfExport,
    dbaShpExport,
    dbaDgnExport,
    dbaLock,
    dbaUnlock,
    dbaShowWCEWorking,
    dbaEditWCEWorking,
    dbaShowWCECapital,
    dbaEditWCECapital,
    dbaShowPE,
    dbaEditPE,
    dbaShowREM,
    dbaEditREM,
    dbaApp1,
    dbaApp2,
    dbaApp3,
    dbaApp4,
    dbaApp5,
    dbaApp6,
    dbaApp7,
    dbaApp8,
    dbaApp9,
    dbaApp10,
    dbaApp11,
    dbaApp12,
    dbaApp13,
    dbaApp14,
    dbaApp15,
    dbaApp16,
    dbaApp17,
    dbaApp18,
    dbaApp19,
    dbaApp20
};

constexpr unsigned DBActionCount = unsigned(dbaApp20) + 1;
static_assert(DBActionCount == 74);
static_assert(unsigned(dbaApp1) == 54);

using TDBActions = TSet<TDBAction, DBActionCount>;
