#include "kernel/base/DbActionTable.h"

#include <array>

namespace {

constexpr std::array<TDbActionText, DBActionCount> Rows = {{
    {"", ""}, // dbaNone
    {"A_Create", "Tvorba objektu"}, // dbaCreate
    {"A_AutoCreate", "Automatická tvorba"}, // dbaAutoCreate
    {"A_PresetCreate", "Přednastavená tvorba"}, // dbaPresetCreate
    {"A_CreateByStn", "Tvorba podle uliční sítě"}, // dbaCreateByStn
    {"A_GrfDropper", "Přenos atributů"}, // dbaDropper
    {"A_GrfEdit", "Grafická editace"}, // dbaGrfEdit
    {"A_Equidistant", "Ekvidistanta"}, // dbaEquidistant
    {"A_Duplicate", "Duplikovat"}, // dbaDuplicate
    {"A_Tran", "Transformace"}, // dbaTran
    {"A_Align", "Zarovnat"}, // dbaAlign
    {"A_PlaceLabel", "Editace textové popisky"}, // dbaPlaceLabel
    {"A_StnConnect", "Přesměrovat na jiný uliční úsek"}, // dbaStnConnect
    {"A_AdrConnect", "Změna adresy"}, // dbaAdrConnect
    {"A_RdnConnect", "Přesměrovat na jiný silniční úsek"}, // dbaRdnConnect
    {"A_LgtConnect", "Přesměrovat na jiné světelné zařízení"}, // dbaLgtConnect
    {"A_GrfCut", "Vyjmout"}, // dbaCut
    {"A_GrfCopy", "Kopírovat"}, // dbaCopy
    {"A_AppPaste", "Vložit"}, // dbaAppPaste
    {"A_GrfPaste", "Vložit do aktivní vrstvy"}, // dbaGrfPaste
    {"A_GrfDelete", "Vymazat"}, // dbaDelete
    {"A_Group", "Seskupit do skupiny"}, // dbaGroup
    {"A_Ungroup", "Rozpustit vybrané skupiny"}, // dbaUngroup
    {"A_Convert", "Konvertovat vybrané objekty na skupiny složené z elementárních druhů"}, // dbaConvert
    {"A_Lots", "Hledání zasažených parcel"}, // dbaLots
    {"A_ListLots", "Seznam objektů rozpadlých podle zasažených parcel"}, // dbaListLots
    {"A_Reduce", "Redukce vrcholů"}, // dbaReduce
    {"A_Archive", "Archiv změn"}, // dbaArchive
    {"A_Info", "Informace o grafice"}, // dbaInfo
    {"A_DbShow", "Prohlížení databáze"}, // dbaDbShow
    {"A_DbHistory", "Historie databáze"}, // dbaDbHistory
    {"A_DbEdit", "Editace databáze"}, // dbaDbEdit
    {"A_ExternalDbShow", "Prohlížení externích databází"}, // dbaExternalDbShow
    {"A_DocShow", "Prohlížení dokumentace"}, // dbaDocumentsShow
    {"A_DocEdit", "Editace dokumentace"}, // dbaDocumentsEdit
    {"A_Situation", "Situační detail"}, // dbaSituation
    {"A_Report", "Tisková sestava"}, // dbaReport
    {"A_AppImport", "Import aplikace"}, // dbaAppImport
    {"A_GrfImport", "Import grafiky"}, // dbaGrfImport
    {"A_ShpImport", "Import shapefile"}, // dbaShpImport
    {"A_DgnImport", "Import dgn"}, // dbaDgnImport
    {"A_GrfExport", "Export grafiky"}, // dbaGrfExport
    {"A_ShpExport", "Export shp"}, // dbaShpExport
    {"A_DgnExport", "Export dgn"}, // dbaDgnExport
    {"A_Lock", "Zamknout objekty"}, // dbaLock
    {"A_Unlock", "Odemknout objekty"}, // dbaUnlock
    {"A_ShowWCEWorking", "Prohlížení provozních událostí"}, // dbaShowWCEWorking
    {"A_EditWCEWorking", "Editace provozních událostí"}, // dbaEditWCEWorking
    {"A_ShowWCECapital", "Prohlížení kapitálových událostí"}, // dbaShowWCECapital
    {"A_EditWCECapital", "Editace kapitálových událostí"}, // dbaEditWCECapital
    {"A_ShowPE", "Prohlížení majetkové evidence"}, // dbaShowPE
    {"A_EditPE", "Editace majetkové evidence"}, // dbaEditPE
    {"A_ShowREM", "Prohlížení připomínek"}, // dbaShowREM
    {"A_EditREM", "Editace připomínek"}, // dbaEditREM
    {"", ""}, // dbaApp1
    {"", ""}, // dbaApp2
    {"", ""}, // dbaApp3
    {"", ""}, // dbaApp4
    {"", ""}, // dbaApp5
    {"", ""}, // dbaApp6
    {"", ""}, // dbaApp7
    {"", ""}, // dbaApp8
    {"", ""}, // dbaApp9
    {"", ""}, // dbaApp10
    {"", ""}, // dbaApp11
    {"", ""}, // dbaApp12
    {"", ""}, // dbaApp13
    {"", ""}, // dbaApp14
    {"", ""}, // dbaApp15
    {"", ""}, // dbaApp16
    {"", ""}, // dbaApp17
    {"", ""}, // dbaApp18
    {"", ""}, // dbaApp19
    {"", ""}, // dbaApp20
}};

} // namespace

TDbActionText DbActionText(TDBAction Action)
{
    return unsigned(Action) < Rows.size() ? Rows[Action] : TDbActionText{"", ""};
}

QString DbActionName(TDBAction Action)
{
    return QString::fromUtf8(DbActionText(Action).Name);
}

QString DbActionCaption(TDBAction Action)
{
    return QString::fromUtf8(DbActionText(Action).Caption);
}
