/*
 * Selects objects of the active file by their position against an area that the user names, points
 * out or has drawn. FormShow loads the last choices from the map configuration and FormHide writes
 * them back under the same keys. The picker handlers change one number each, tick the matching
 * radio button and refresh OK. On OK, BuildLines turns the ticked choice into contour lines in
 * FLines, ReadShares measures the objects against them, and the shares that satisfy the chosen
 * rule fill a new set for SelectResultStep. The drawn area travels in and out through Execute,
 * with a flag that asks the caller to let the user draw.
 */
#include "kernel/attributes/SelectGraphic.h"

#include "kernel/attributes/SelectCombine.h"
#include "kernel/attributes/SelectShare.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjectFactory.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Shown in place of a name that a layer can't supply for the stored number.
const QString Unknown = QStringLiteral("???");
constexpr uint8_t AreaKind = 3;

// Gives null when there is no map or no configuration manager. FormShow then works with its
// defaults and FormHide writes nothing.
IMapCfgStoragePtr Dyn()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// These accessors pass a missing map, layer manager or layer on as null, so a caller needs a
// single check. They ask again on each call and keep no layer alive between calls.
ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }
std::shared_ptr<ILayerDst> Dst() { const auto l = Layers(); return l ? l->GetDst() : nullptr; }
std::shared_ptr<ILayerCad> Cad() { const auto l = Layers(); return l ? l->GetCad() : nullptr; }
std::shared_ptr<ILayerSec> Sec() { const auto l = Layers(); return l ? l->GetSec() : nullptr; }
std::shared_ptr<ILayerStn> Stn() { const auto l = Layers(); return l ? l->GetStn() : nullptr; }

// A missing object gives no lines, which BuildLines later reports as an object not found.
TLines ContourOf(const std::shared_ptr<IGrfObject>& Obj)
{
    return Obj ? Obj->BasicContour() : TLines();
}

double EditorValue(TcrNumericEdit* Edit)
{
    const QVariant v = Edit->Value();
    return v.isValid() ? v.toDouble() : 0.0;
}

} // namespace

TSelectGraphicDlg::TSelectGraphicDlg(QWidget* Owner) : TShareSelectForm(Owner)
{
    setObjectName(QStringLiteral("SelectGraphicDlg"));
    setWindowTitle(QStringLiteral("Grafický výběr uživatelských objektů"));
    auto* main = new QVBoxLayout(this);

    NewSelectCombineRadios(this, QStringLiteral("Panel2"), QString(), QStringLiteral("Rad"), Panel2, NewRad,
                           DisjunctionRad, ConjunctionRad);
    main->addWidget(Panel2);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* grid = new QGridLayout(Panel3);
    // The clicked signal comes from the user's click and not from setChecked. Code that ticks one
    // of these buttons itself must therefore call UpdateOkButton afterwards, as the picker
    // handlers do.
    const auto radio = [this](const char* Name, const QString& Caption) {
        auto* r = new QRadioButton(Caption, Panel3);
        r->setObjectName(QString::fromLatin1(Name));
        connect(r, &QRadioButton::clicked, this, [this] { ChkClick(); });
        return r;
    };
    DistrictChk = radio("DistrictChk", QStringLiteral("Městská část"));
    DistrictEdi = newPicker("DistrictEdi", Panel3, &TSelectGraphicDlg::DistrictEdiButtonClick);
    CadasterChk = radio("CadasterChk", QStringLiteral("Katastr"));
    CadasterEdi = newPicker("CadasterEdi", Panel3, &TSelectGraphicDlg::CadasterEdiButtonClick);
    RegionChk = radio("RegionChk", QStringLiteral("Oblast"));
    RegionEdi = newPicker("RegionEdi", Panel3, &TSelectGraphicDlg::RegionEdiButtonClick);
    StreetChk = radio("StreetChk", QStringLiteral("Ulice"));
    StreetEdi = newPicker("StreetEdi", Panel3, &TSelectGraphicDlg::StreetEdiButtonClick);
    StreetLapChk = radio("StreetLapChk", QStringLiteral("Uliční úsek"));
    StreetLapEdi = newPicker("StreetLapEdi", Panel3, &TSelectGraphicDlg::StreetLapEdiButtonClick);
    GrfChk = radio("GrfChk", QStringLiteral("Aktivní soubor"));
    GrfEdi = newPicker("GrfEdi", Panel3, &TSelectGraphicDlg::GrfEdiButtonClick);
    GrfEdi->setToolTip(QStringLiteral("Musí být vybrán pouze plošný objekt!"));
    SelectedChk = radio("SelectedChk", QStringLiteral("Předem vybraná plocha"));
    AreaChk = radio("AreaChk", QStringLiteral("Ručně zadaná plocha"));
    AreaBtn = new QPushButton(QStringLiteral("..."), Panel3);
    AreaBtn->setObjectName(QStringLiteral("AreaBtn"));
    connect(AreaBtn, &QPushButton::clicked, this, [this] { AreaBtnClick(); });
    // The order of this table is the order of the rows in the grid. SelectedChk has no picker,
    // because its area comes from the current selection.
    const std::pair<QRadioButton*, QWidget*> rows[] = {
        {DistrictChk, DistrictEdi}, {CadasterChk, CadasterEdi}, {RegionChk, RegionEdi},
        {StreetChk, StreetEdi},     {StreetLapChk, StreetLapEdi}, {GrfChk, GrfEdi},
        {SelectedChk, nullptr},     {AreaChk, AreaBtn}};
    int row = 0;
    for (const auto& [r, picker] : rows) {
        grid->addWidget(r, row, 0);
        if (picker)
            grid->addWidget(picker, row, 1);
        ++row;
    }
    main->addWidget(Panel3);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* rules = new QGridLayout(Panel4);
    rules->addWidget(new QLabel(QStringLiteral("Zařadit objekt"), Panel4), 0, 0);
    // The position in this list is what matters: its index is stored in the configuration and
    // later given to TSelectShares as the rule.
    PercentEdi = new QComboBox(Panel4);
    PercentEdi->setObjectName(QStringLiteral("PercentEdi"));
    FillSelectShareRules(*PercentEdi, 0);
    rules->addWidget(PercentEdi, 0, 1, 1, 2);
    rules->addWidget(new QLabel(QStringLiteral("Vzdálenost od linie"), Panel4), 1, 0);
    DistanceEdi = new TcrNumericEdit(Panel4);
    DistanceEdi->setObjectName(QStringLiteral("DistanceEdi"));
    DistanceEdi->SetMinValue(0.0);
    DistanceEdi->SetDecimal(2);
    DistanceEdi->SetValue(10.0);
    rules->addWidget(DistanceEdi, 1, 1);
    rules->addWidget(new QLabel(QStringLiteral("[m]"), Panel4), 1, 2);
    main->addWidget(Panel4);

    NewOkCancelPanel(*this, Panel1, OkBtn, CancelBtn);
    main->addWidget(Panel1);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    FormStorage.Section = Section;
}

TSelectGraphicDlg::~TSelectGraphicDlg() = default;

// The field is read-only, so its text changes only through the code that sets the name belonging
// to a picked number. Click is a member function pointer, which lets one helper serve the six
// pickers.
TcrComboEdit* TSelectGraphicDlg::newPicker(const char* Name, QWidget* Parent, void (TSelectGraphicDlg::*Click)())
{
    auto* e = new TcrComboEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->setReadOnly(true);
    e->OnButtonClick = [this, Click](QObject*) { (this->*Click)(); };
    return e;
}

bool TSelectGraphicDlg::Execute(std::shared_ptr<IObjArea>& Area, bool& EditArea)
{
    // Cleared before the dialog is created, so an exception leaves the caller with no wish to draw
    // and with its own Area unchanged.
    EditArea = false;
    // The area and the wish to draw come back however the dialog closed.
    try {
        const auto dialog = std::make_unique<TSelectGraphicDlg>();
        // The area must be handed over before the dialog is shown: FormShow builds one from the
        // configuration only when FArea is still null.
        dialog->FArea = Area;
        const bool ok = dialog->DoExecute();
        Area = dialog->FArea;
        EditArea = dialog->FEditArea;
        return ok;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TSelectGraphicDlg"));
        return false;
    }
}

// Restores the dialog in a fixed order: first which choices are possible, then the stored numbers,
// then the area, and last the names and the OK button, which both depend on the numbers.
void TSelectGraphicDlg::FormShow()
{
    const ILayerGRFPtr layer = GrfLayer();
    EnableSelectCombine(NewRad, DisjunctionRad, ConjunctionRad);
    FEditArea = false;
    const IMapCfgStoragePtr cfg = Dyn();
    // Without a configuration the default is returned, so the code below needs no check of its own
    // when it reads through these two helpers.
    const auto readInt = [&](const char* Key, int32_t Default) {
        return cfg ? cfg->ReadInteger(Section, QString::fromLatin1(Key), Default) : Default;
    };
    const auto readBool = [&](const char* Key, bool Default) {
        return cfg ? cfg->ReadBoolean(Section, QString::fromLatin1(Key), Default) : Default;
    };

    // A choice is usable only while its layer exists; streets and street sections share one layer.
    // A stored tick for a missing layer is ignored.
    const std::tuple<bool, QRadioButton*, TcrComboEdit*, const char*> options[] = {
        {bool(Dst()), DistrictChk, DistrictEdi, "CheckDistrict"},
        {bool(Cad()), CadasterChk, CadasterEdi, "CheckCadaster"},
        {bool(Sec()), RegionChk, RegionEdi, "CheckRegion"},
        {bool(Stn()), StreetChk, StreetEdi, "CheckStreet"},
        {bool(Stn()), StreetLapChk, StreetLapEdi, "CheckStreetLap"},
        {bool(layer), GrfChk, GrfEdi, "CheckGrf"}};
    // The buttons exclude each other, so if several stored flags were true the last one ticked
    // would win.
    for (const auto& [exists, chk, edi, key] : options) {
        chk->setEnabled(exists);
        edi->setEnabled(exists);
        if (exists && readBool(key, false))
            chk->setChecked(true);
    }
    if (Dst())
        FDistrict = readInt("District", 0);
    if (Cad())
        FCadaster = readInt("Cadaster", 0);
    if (Sec())
        FRegion = readInt("Region", 0);
    if (Stn()) {
        FStreet = readInt("Street", 0);
        FStreetLap = TStreetLap{readInt("StreetLap.Crossing1", 0), readInt("StreetLap.Crossing2", 0)};
    }
    // The four parts of the identifier are read with the same types as FormHide writes them: a
    // byte, a word and two integers. Without stored values all four parts are 0.
    if (layer) {
        FGrfIdt = TGrfIdt::Make(cfg ? cfg->ReadByte(Section, QStringLiteral("GrfKind"), 0) : 0,
                                cfg ? cfg->ReadWord(Section, QStringLiteral("GrfLevel"), 0) : 0,
                                readInt("GrfSpecif", 0), readInt("GrfNumber", 0));
    }
    // The current selection can serve as the area only when the layer works with areas and nothing
    // else. With any further kind among its working kinds the choice is disabled.
    const TDroKinds kinds = layer ? layer->WorkKinds() : TDroKinds();
    TDroKinds areas;
    areas.Include(AreaKind);
    const bool areasOnly = layer && kinds == areas;
    SelectedChk->setEnabled(areasOnly);
    if (areasOnly && readBool("CheckSelected", false))
        SelectedChk->setChecked(true);
    // The default here is true, unlike for the other choices, so a first run with nothing stored
    // starts with the drawn area.
    if (readBool("CheckArea", true))
        AreaChk->setChecked(true);
    // An area passed in by the caller takes precedence over the stored one. Otherwise it is
    // rebuilt element by element: element 0 with three points is read from "CoordCount0" and from
    // "Coord0-0" to "Coord0-2".
    if (!FArea) {
        auto area = std::dynamic_pointer_cast<IObjArea>(CreateMapObjectByKind(AreaKind));
        if (area) {
            area->SetLayerType(ltGrf);
            if (layer)
                area->SetTable(layer->ActiveTable());
            const int elements = readInt("ElementCount", 0);
            for (int i = 0; i < elements; ++i) {
                TDynCoordFArray coords;
                // The temporary byte array lives until the end of the whole expression, so the
                // pointer stays valid during the call.
                const int count = readInt(QStringLiteral("CoordCount%1").arg(i).toLatin1().constData(), 0);
                // This loop may use cfg without a check: without a configuration the element count
                // read above is 0 and this point is not reached.
                for (int j = 0; j < count; ++j)
                    coords.push_back(cfg->ReadMapCoord(Section, QStringLiteral("Coord%1-%2").arg(i).arg(j),
                                                       TMapCoordF()));
                area->ElementAdd(coords);
            }
        }
        FArea = area;
    }
    const int percent = readInt("Percent", 0);
    // An index outside the list, such as one stored when the list had more rules or the -1 of an
    // empty choice, leaves the combo box without a current rule.
    PercentEdi->setCurrentIndex(percent >= 0 && percent < PercentEdi->count() ? percent : -1);
    DistanceEdi->SetValue(cfg ? cfg->ReadFloat(Section, QStringLiteral("Distance"), 10.0) : 10.0);
    showNames();
    UpdateOkButton();
}

// Puts the names that belong to the stored numbers into the pickers. The text of a missing layer
// is left as it is. A street section has a fallback for two cases, a failed lookup and an empty
// name.
void TSelectGraphicDlg::showNames()
{
    if (const auto dst = Dst())
        DistrictEdi->setText(dst->GetName(FDistrict, Unknown));
    if (const auto cad = Cad())
        CadasterEdi->setText(cad->GetName(FCadaster, Unknown));
    if (const auto sec = Sec())
        RegionEdi->setText(sec->Name(FRegion, Unknown));
    if (const auto stn = Stn()) {
        StreetEdi->setText(stn->StreetName(FStreet, Unknown));
        QString lap;
        if (!stn->StreetLapName(FStreetLap, true, lap) || lap.isEmpty())
            lap = Unknown;
        StreetLapEdi->setText(lap);
    }
    // A null identifier means that no object was picked yet, so the field is empty instead of
    // showing the unknown mark.
    if (const ILayerGRFPtr layer = GrfLayer())
        GrfEdi->setText(FGrfIdt.IsNull() ? QString() : layer->ObjectName(layer->ActiveTableName(), FGrfIdt));
}

// The keys must match those in FormShow, including the types they are written with. The numbers of
// all choices are saved, not only that of the ticked one, so each picker comes back with its last
// value.
void TSelectGraphicDlg::FormHide()
{
    const IMapCfgStoragePtr cfg = Dyn();
    if (!cfg)
        return;
    const auto put = [&](const char* Key, int32_t Value) { cfg->WriteInteger(Section, QString::fromLatin1(Key), Value); };
    put("District", FDistrict);
    put("Cadaster", FCadaster);
    put("Region", FRegion);
    put("Street", FStreet);
    put("StreetLap.Crossing1", FStreetLap.Crossing1);
    put("StreetLap.Crossing2", FStreetLap.Crossing2);
    cfg->WriteByte(Section, QStringLiteral("GrfKind"), FGrfIdt.Kind);
    cfg->WriteWord(Section, QStringLiteral("GrfLevel"), FGrfIdt.Level);
    put("GrfSpecif", FGrfIdt.Specif);
    put("GrfNumber", FGrfIdt.Number);
    const std::pair<const char*, QRadioButton*> checks[] = {
        {"CheckDistrict", DistrictChk}, {"CheckCadaster", CadasterChk}, {"CheckRegion", RegionChk},
        {"CheckStreet", StreetChk},     {"CheckStreetLap", StreetLapChk}, {"CheckGrf", GrfChk},
        {"CheckSelected", SelectedChk}, {"CheckArea", AreaChk}};
    for (const auto& [key, chk] : checks)
        cfg->WriteBoolean(Section, QString::fromLatin1(key), chk->isChecked());
    // The counts are written together with the coordinates and limit the next reading. Points left
    // over from an earlier, longer area lie beyond them and are not read again.
    const int elements = FArea ? FArea->GetElementCount() : 0;
    put("ElementCount", elements);
    for (int i = 0; i < elements; ++i) {
        const TDynCoordFArray coords = FArea->GetElementCoords(i);
        cfg->WriteInteger(Section, QStringLiteral("CoordCount%1").arg(i), int32_t(coords.size()));
        for (int j = 0; j < int(coords.size()); ++j)
            cfg->WriteMapCoord(Section, QStringLiteral("Coord%1-%2").arg(i).arg(j), coords[size_t(j)]);
    }
    // The index is -1 when no rule is chosen; FormShow turns that back into an empty choice.
    put("Percent", PercentEdi->currentIndex());
    cfg->Write(Section, QStringLiteral("Distance"), EditorValue(DistanceEdi));
}

void TSelectGraphicDlg::ChkClick() { UpdateOkButton(); }

// OK follows the ticked choice: a number of 0, a null identifier or an area without elements
// disables it. SelectedChk has no branch and so leaves OK enabled. An object of the active file
// must also be of the area kind.
void TSelectGraphicDlg::UpdateOkButton()
{
    bool ok = true;
    if (DistrictChk->isChecked())
        ok = FDistrict != 0;
    else if (CadasterChk->isChecked())
        ok = FCadaster != 0;
    else if (RegionChk->isChecked())
        ok = FRegion != 0;
    else if (StreetChk->isChecked())
        ok = FStreet != 0;
    else if (StreetLapChk->isChecked())
        ok = FStreetLap.NotNull();
    else if (AreaChk->isChecked())
        ok = FArea && FArea->GetElementCount() > 0;
    else if (GrfChk->isChecked())
        ok = FGrfIdt.NotNull() && FGrfIdt.Kind == AreaKind;
    OkBtn->setEnabled(ok);
}

// The layer's selection works on a copy, so cancelling it leaves the stored number, the text and
// the tick as they were. The pickers for cadaster, region and street follow the same pattern.
void TSelectGraphicDlg::DistrictEdiButtonClick()
{
    const auto dst = Dst();
    int32_t n = FDistrict;
    if (!dst || !dst->Select(n))
        return;
    FDistrict = n;
    DistrictEdi->setText(dst->GetName(FDistrict, Unknown));
    DistrictChk->setChecked(true);
    // Needed because setChecked does not lead to ChkClick.
    UpdateOkButton();
}

void TSelectGraphicDlg::CadasterEdiButtonClick()
{
    const auto cad = Cad();
    int32_t n = FCadaster;
    if (!cad || !cad->Select(n))
        return;
    FCadaster = n;
    CadasterEdi->setText(cad->GetName(FCadaster, Unknown));
    CadasterChk->setChecked(true);
    UpdateOkButton();
}

void TSelectGraphicDlg::RegionEdiButtonClick()
{
    const auto sec = Sec();
    int32_t n = FRegion;
    if (!sec || !sec->Select(n))
        return;
    FRegion = n;
    RegionEdi->setText(sec->Name(FRegion, Unknown));
    RegionChk->setChecked(true);
    UpdateOkButton();
}

void TSelectGraphicDlg::StreetEdiButtonClick()
{
    const auto stn = Stn();
    int32_t n = FStreet;
    if (!stn || !stn->SelectStreet(n))
        return;
    FStreet = n;
    StreetEdi->setText(stn->StreetName(FStreet, Unknown));
    StreetChk->setChecked(true);
    UpdateOkButton();
}

void TSelectGraphicDlg::StreetLapEdiButtonClick()
{
    const auto stn = Stn();
    TStreetLap lap = FStreetLap;
    if (!stn || !stn->SelectStreetLap(lap))
        return;
    FStreetLap = lap;
    // Refreshes all the names, since the fallback for a section without a name is kept in
    // showNames.
    showNames();
    StreetLapChk->setChecked(true);
    UpdateOkButton();
}

// The field takes the identifier only after the browser has returned an object. UpdateOkButton
// checks its kind again, as an identifier can also come from the configuration.
void TSelectGraphicDlg::GrfEdiButtonClick()
{
    const ILayerGRFPtr layer = GrfLayer();
    IGrfObjectPtr obj;
    if (!layer || !layer->Browser(AreaKind, AreaKind, 0, 65535, obj) || !obj)
        return;
    FGrfIdt = obj->GetIdt();
    GrfEdi->setText(layer->ObjectName(layer->ActiveTableName(), FGrfIdt));
    GrfChk->setChecked(true);
    UpdateOkButton();
}

// Closes the dialog without going through OkBtnClick, so no selection is made. The flag reaches
// the caller through Execute, and ticking AreaChk makes the drawn area the choice that FormHide
// stores.
void TSelectGraphicDlg::AreaBtnClick()
{
    FEditArea = true;
    AreaChk->setChecked(true);
    accept();
}

// Fills FLines from the ticked choice and returns false when there is nothing to measure against.
// The lines are cleared first, so none of an earlier attempt can mix in. A missing layer or object
// simply leaves them empty and is caught by the common check at the end.
bool TSelectGraphicDlg::BuildLines()
{
    FLines.clear();
    const double distance = EditorValue(DistanceEdi);
    if (DistrictChk->isChecked()) {
        if (const auto dst = Dst())
            FLines = ContourOf(dst->GetObject(FDistrict));
    } else if (CadasterChk->isChecked()) {
        if (const auto cad = Cad())
            FLines = ContourOf(cad->GetObject(FCadaster));
    } else if (RegionChk->isChecked()) {
        if (const auto sec = Sec())
            FLines = ContourOf(sec->GetObject(FRegion));
    } else if (StreetChk->isChecked() || StreetLapChk->isChecked()) {
        // A street or a section is a line and encloses nothing, so LineBands makes the contours
        // from it using the distance in DistanceEdi. The other choices bring contours of their own
        // and ignore the distance.
        const auto stn = Stn();
        IGrfObjectPtr line;
        const bool lap = StreetLapChk->isChecked();
        if (stn && (lap ? stn->StreetLapObj(FStreetLap, line) : stn->StreetObj(FStreet, line)) && line)
            FLines = LineBands(*line, distance, lap);
    } else if (GrfChk->isChecked()) {
        const ILayerGRFPtr layer = GrfLayer();
        const IGrfFilePtr file = layer ? layer->ActiveFile(true) : nullptr;
        if (!file || FGrfIdt.Kind != AreaKind)
            return false;
        // The result is null both when the object could not be read and when it is not an area, so
        // one message covers the two cases.
        const auto area = std::dynamic_pointer_cast<IObjArea>(file->ObjectRead(FGrfIdt));
        if (!area) {
            MessageError(QStringLiteral("Chyba při načtení objektu!"));
            return false;
        }
        FLines = area->BasicContour();
    } else if (SelectedChk->isChecked()) {
        const ILayerGRFPtr layer = GrfLayer();
        const ISelectFilePtr current = layer ? layer->SelectFile() : nullptr;
        if (current) {
            // The contours of all selected objects are joined into one list, so several selected
            // areas act together.
            const TReadResult r = current->ReadObjects(pmNone, QString(), QString(), [this](const IGrfObjectPtr& O) {
                if (O)
                    FLines = ConcatLines(FLines, O->BasicContour());
            });
            // Only an error ends the attempt here; after any other result the lines gathered so
            // far are used.
            if (r == lrError) {
                MessageError(QStringLiteral("Chyba při načtení objektů!"));
                return false;
            }
        }
    } else if (AreaChk->isChecked() && FArea) {
        FLines = FArea->BasicContour();
    }
    if (FLines.empty()) {
        MessageError(QStringLiteral("Grafický objekt nenalezen!"));
        return false;
    }
    return true;
}

// Builds the lines, reads the shares of the objects in them and makes the new set. A missing file
// or database manager ends it before any set is created.
void TSelectGraphicDlg::OkBtnClick()
{
    // The dialog closes with OK also when nothing could be selected.
    const auto clear = qScopeGuard([this] { FLines.clear(); });
    if (!BuildLines()) {
        accept();
        return;
    }
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IGrfFilePtr file = layer ? layer->ActiveFile(true) : nullptr;
    if (!file || !ida) {
        accept();
        return;
    }
    // The reading is limited to the layer's active levels, for the whole file as well as for the
    // current selection.
    const QList<uint16_t> levels = ActiveLevelNumbers(*layer);
    const TSelectFilePtr set = TSelectFile::Create();
    set->Assign(ida->GetDefaultSession(), layer->ActiveDatabaseName(), layer->ActiveTableName(),
                layer->ActivePassword(), true);
    FS = set;
    TSelectShares shares(PercentEdi->currentIndex());
    const ISelectFilePtr current = layer->SelectFile();
    // For an intersection ReadShares gets the current selection, so objects outside it are not
    // measured; without one nothing is read and the result is empty. In the other two cases null
    // takes the place of the selection.
    if (ConjunctionRad->isChecked()) {
        if (current && current->GetClipped())
            OptionalWarningMsg(ClipWarningKey, ConjunctionClipWarning);
        if (current)
            ReadShares(*file, current.get(), levels, FLines, shares);
    } else {
        ReadShares(*file, nullptr, levels, FLines, shares);
    }
    // The shares are collected during the reading and enter the set only now, before the union
    // joins the current selection to them.
    shares.InsertInto(*set);
    if (DisjunctionRad->isChecked())
        set->Disjunction(current);
    // Marks the set as clipped. When such a set is the current selection, an intersection here or
    // in the selection by size first shows the optional warning.
    set->SetClipped(true);
    // Adding and intersecting are finished at this point, so the set is passed on as a new one
    // with combining switched off. The dialog stays open only if the step answers srKeepOpen.
    TSelectResultStyle style;
    style.Combine = false;
    if (SelectResultStep(*layer, set, scNew, style) != srKeepOpen)
        accept();
}

// The parameters work in both directions: "Area" is read and written back, and "EditArea" is
// added, whatever the dialog's result. If "Area" is absent the pointer is null, and FormShow then
// builds the area from the configuration.
void TSelectGraphicDlg::Register()
{
    RegisterClassCreator(QStringLiteral("TSelectGraphicDlg"), [](QVariantMap& Params) {
        auto area = Params.value(QStringLiteral("Area")).value<std::shared_ptr<IObjArea>>();
        bool edit = false;
        const bool ok = Execute(area, edit);
        Params.insert(QStringLiteral("Area"), QVariant::fromValue(area));
        Params.insert(QStringLiteral("EditArea"), edit);
        return ok;
    });
}
