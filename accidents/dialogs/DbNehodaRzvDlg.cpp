/*
 * Edits one record D of a collision place. Its location comes from the carry record, its texts
 * from a chosen protocol, and its two node numbers from edits that OKBtnClick reads back. FormShow
 * must run before the clicks, because it opens the two tables they use: DbPop for the description
 * button and DbRzv for the duplicate check in TakeProtocol. A chosen protocol changes D at once,
 * while a picked node number stays in its edit until OK. After a successful run for a new record,
 * Execute has the text file built from D, from the texts still in the edits and from the object's
 * geometry.
 */
#include "accidents/dialogs/DbNehodaRzvDlg.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/AppVariants.h"
#include "accidents/data/ConnectionRec.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/Zakres.h"
#include "accidents/dialogs/DialogParts.h"
#include "accidents/dialogs/PopisDarad.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/FloatPicture.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLine.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Shown where a layer or a name is missing. It can reach the text file too, since TextOutputLines
// takes the district, cadaster and street from the edits.
const QString cUnknown = QStringLiteral("???");
// The browser of level 1 gives one node number, that of level 2 the pair of nodes of a section.
constexpr uint16_t cUzelLevel = 1;
constexpr uint16_t cUsekLevel = 2;
// How far the text output looks for a street lap and an address point.
constexpr double cLapDistance = 20;
constexpr double cAddressDistance = 40;

// Null without a map, so each caller has to test the result before asking for a layer.
ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

// Null without a map or without a street layer; the callers then show cUnknown, leave the name out
// or do nothing.
std::shared_ptr<ILayerStn> Streets()
{
    const ILayerMgrPtr layers = Layers();
    return layers ? layers->GetStn() : nullptr;
}

QToolButton* EditButton(QWidget* Parent, const char* Name)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(QStringLiteral("..."));
    return b;
}

// The protocol's value of a field named without regard to case; empty when
// the protocol has no such field.
QString ProtocolValue(const TProtocolData& Protocol, const char* Field)
{
    // The first match wins. The callers cannot tell an absent field from an empty one, as both
    // give an empty text.
    for (const auto& [name, value] : Protocol)
        if (AnsiSameText(name, QString::fromLatin1(Field)))
            return value;
    return QString();
}

// A coordinate of the text output by the picture "-0.000": a minus sign
// before the value (its own sign, if any, follows it), three decimals with
// the Czech decimal comma. The picture's leading sign is written here, the
// number by the run time's picture formatting.
QString Coordinate(double Value)
{
    // For example 743000.25 gives "-743000,250", and -12.5 gives "--12,500".
    return QLatin1Char('-') + FormatFloat(QStringLiteral("0.000"), Value);
}

// The point of the line's geometry nearest to P; false for an object
// without lines.
bool NearestPointOnLine(const std::shared_ptr<IGrfObject>& Obj, const TMapCoordF& P, TMapCoordF& Result)
{
    // A null object fails the cast just as an object of another kind does, so the caller need not
    // test it.
    const auto line = std::dynamic_pointer_cast<IObjLine>(Obj);
    if (!line)
        return false;
    // Stays infinite when the line has no points at all; the last line then returns false and
    // Result is left as the caller set it.
    double best = std::numeric_limits<double>::infinity();
    for (int e = 0; e < line->GetElementCount(); ++e) {
        const TDynCoordFArray coords = line->GetElementCoords(e);
        for (qsizetype i = 0; i < coords.size(); ++i) {
            // Each point is taken with its successor as a segment, and the last one alone. With
            // three points the steps are 0-1, 1-2 and point 2; an element of a single point is
            // covered by the same rule.
            const TMapCoordF c =
                i + 1 < coords.size() ? NearestCoordOnAbscissa(P, coords[i], coords[i + 1]) : coords[i];
            const double d = std::hypot(c.X - P.X, c.Y - P.Y);
            // Strictly less, so of two equally near points the one found first is kept.
            if (d < best) {
                best = d;
                Result = c;
            }
        }
    }
    return std::isfinite(best);
}

} // namespace

// Every step of the chain may be null, and then so is the result. The pointer leads into the
// application's own configuration: it is not a copy, and the caller must not delete it.
const tRzvParam* RzvSettings()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const auto app = layer ? std::dynamic_pointer_cast<IDaradGrfAppInterface>(layer->GetApp()) : nullptr;
    const TCfgRec* cfg = app ? app->GetCfg() : nullptr;
    return cfg ? &cfg->RZVParam : nullptr;
}

// Builds the controls and connects them; no value is shown yet, that is the work of FormShow.
TDbNehodaRZVDlg::TDbNehodaRZVDlg(QWidget* Owner) : TMaskDlg(cLevel, Owner)
{
    setObjectName(QStringLiteral("DbNehodaRZVDlg"));
    setWindowTitle(QStringLiteral("Nehoda z RZV PČR"));
    // Takes the object name, which therefore has to be set before this line.
    FormStorage.Section = objectName();
    PageControl->setTabText(PageControl->indexOf(MainSth), QStringLiteral("Data 1"));
    // The record has no comment.
    PageControl->setTabVisible(PageControl->indexOf(MemoSht), false);

    auto* main = new QFormLayout(MainSth);
    lblQxu = new QLabel(QStringLiteral("Čísla uzlů QXU"), MainSth);
    lblQxu->setObjectName(QStringLiteral("lblQxu"));
    Qxu1Edi = new QLineEdit(MainSth);
    Qxu1Edi->setObjectName(QStringLiteral("Qxu1Edi"));
    Qxu1EdiBtn = EditButton(MainSth, "Qxu1EdiBtn");
    Qxu2Edi = new QLineEdit(MainSth);
    Qxu2Edi->setObjectName(QStringLiteral("Qxu2Edi"));
    Qxu2EdiBtn = EditButton(MainSth, "Qxu2EdiBtn");
    btnRedLap = new QPushButton(QStringLiteral("..."), MainSth);
    btnRedLap->setObjectName(QStringLiteral("btnRedLap"));
    btnRedLap->setToolTip(QStringLiteral("Volba úseku redukované sítě"));
    main->addRow(lblQxu, NewWidgetRow(MainSth, {Qxu1Edi, Qxu1EdiBtn, Qxu2Edi, Qxu2EdiBtn, btnRedLap}));
    // The hint states the rule the text output follows as well: first node 0 with a second node
    // set means a crossing.
    main->addRow(QString(), new QLabel(QStringLiteral("(0 v prvním uzlu = křižovatka)"), MainSth));
    DistrictEdi = NewReadOnlyEdit(MainSth, "DistrictEdi");
    main->addRow(QStringLiteral("Městská část"), DistrictEdi);
    CadasterEdi = NewReadOnlyEdit(MainSth, "CadasterEdi");
    main->addRow(QStringLiteral("Katastr"), CadasterEdi);
    lblUsek = new QLabel(QStringLiteral("Úsek"), MainSth);
    lblUsek->setObjectName(QStringLiteral("lblUsek"));
    Lap1Edi = NewReadOnlyEdit(MainSth, "Lap1Edi");
    Lap2Edi = NewReadOnlyEdit(MainSth, "Lap2Edi");
    main->addRow(lblUsek, NewWidgetRow(MainSth, {Lap1Edi, Lap2Edi}));
    StreetEdi = NewReadOnlyEdit(MainSth, "StreetEdi");
    btnUsek = new QPushButton(QStringLiteral("..."), MainSth);
    btnUsek->setObjectName(QStringLiteral("btnUsek"));
    btnUsek->setToolTip(QStringLiteral("Volba uličního úseku"));
    main->addRow(QStringLiteral("Ulice"), NewWidgetRow(MainSth, {StreetEdi, btnUsek}));
    edtCJ = NewReadOnlyEdit(MainSth, "edtCJ");
    edtCJBtn = EditButton(MainSth, "edtCJBtn");
    main->addRow(QStringLiteral("Číslo jednací :"), NewWidgetRow(MainSth, {edtCJ, edtCJBtn}));
    edtPorCis = NewReadOnlyEdit(MainSth, "edtPorCis");
    main->addRow(QStringLiteral("Poř.č.:"), edtPorCis);
    edtStavPo = NewReadOnlyEdit(MainSth, "edtStavPo");
    main->addRow(QStringLiteral("Stav povrchu :"), edtStavPo);
    edtPovrch = NewReadOnlyEdit(MainSth, "edtPovrch");
    main->addRow(QStringLiteral("Povrch vozovky :"), edtPovrch);
    edtDatum = NewReadOnlyEdit(MainSth, "edtDatum");
    main->addRow(QStringLiteral("Datum nehody :"), edtDatum);

    sbxData2 = new QWidget(PageControl);
    sbxData2->setObjectName(QStringLiteral("sbxData2"));
    // Index 1 puts the page right behind the first tab and moves the later ones up by one, so find
    // a page by indexOf and not by a fixed number.
    PageControl->insertTab(1, sbxData2, QStringLiteral("Data 2"));
    auto* data2 = new QFormLayout(sbxData2);
    // The captions hold Czech letters and need fromUtf8; read as Latin-1 they would come out
    // garbled.
    const auto text = [&](const char* Name, const char* Caption) {
        QLineEdit* e = NewReadOnlyEdit(sbxData2, Name);
        data2->addRow(QString::fromUtf8(Caption), e);
        return e;
    };
    edtVina = text("edtVina", "Zavinění nehody :");
    edtStavVoz = text("edtStavVoz", "Stav vozovky :");
    edtRozhled = text("edtRozhled", "Rozhledové poměry :");
    edtObjekty = text("edtObjekty", "Specifické objekty :");
    edtPrekaz = text("edtPrekaz", "Pevná překážka :");
    edtSpec = text("edtSpec", "Specifikace srážky :");
    edtDruh = text("edtDruh", "Druh srážky :");
    edtSkoda = text("edtSkoda", "Způsobená škoda :");
    memMisto = new QPlainTextEdit(sbxData2);
    memMisto->setObjectName(QStringLiteral("memMisto"));
    memMisto->setReadOnly(true);
    data2->addRow(QStringLiteral("Specifikace místa :"), memMisto);

    sbtPopis = new QPushButton(QStringLiteral("Popis nehody"), BtnPanel);
    sbtPopis->setObjectName(QStringLiteral("sbtPopis"));
    // The panel belongs to the base. The button can be put in front of the others only when the
    // panel's layout is a horizontal box, hence the cast.
    if (auto* buttons = qobject_cast<QHBoxLayout*>(BtnPanel->layout()))
        buttons->insertWidget(0, sbtPopis);

    // Both node buttons share one handler; the edit passed in decides which number is filled.
    connect(Qxu1EdiBtn, &QToolButton::clicked, this, [this] { Qxu1EdiButtonClick(Qxu1Edi); });
    connect(Qxu2EdiBtn, &QToolButton::clicked, this, [this] { Qxu1EdiButtonClick(Qxu2Edi); });
    connect(btnRedLap, &QPushButton::clicked, this, [this] { btnRedLapClick(); });
    connect(btnUsek, &QPushButton::clicked, this, [this] { btnUsekClick(); });
    connect(edtCJBtn, &QToolButton::clicked, this, [this] { edtCJButtonClick(); });
    connect(sbtPopis, &QPushButton::clicked, this, [this] { sbtPopisClick(); });
}

TDbNehodaRZVDlg::~TDbNehodaRZVDlg() = default;

void TDbNehodaRZVDlg::Register()
{
    // Registers a factory, not a dialog: nothing is built until it is called, and each call gives
    // a new dialog with a fresh D.
    RegisterMaskDlg(cLevel, [] { return std::make_unique<TDbNehodaRZVDlg>(); });
}

bool TDbNehodaRZVDlg::Execute(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj, const TCarryRec& Carry)
{
    // The base's run comes first, since the text file may describe only a place that was really
    // written.
    const bool written = TMaskDlg::Execute(Action, Obj, Carry);
    if (written)
        WriteTextOutput();
    return written;
}

void TDbNehodaRZVDlg::SetCarry(const TCarryRec& Carry)
{
    // A carried location replaces the record's as a whole, zeros included;
    // an empty carry record carries nothing, so that editing a place without
    // a new location keeps the one it has.
    if (Carry != TCarryRec())
        TakeCarry(Carry);
    // Independent of the carry: a new record is stamped even when the carry record is empty.
    // Without a map or a system administration the user is 0.
    if (FAction == matCreate) {
        D.History.CreationTime = Now();
        const ISysAdminMgrPtr sys = Map ? Map->GetSysAdmin() : nullptr;
        D.History.CreationUser = sys ? sys->ActiveUser() : 0;
    }
}

void TDbNehodaRZVDlg::TakeCarry(const TCarryRec& Carry)
{
    D.Red1 = Carry.Red1;
    D.Red2 = Carry.Red2;
    D.StreetLap = Carry.Lap;
    D.Street = Carry.Street;
    D.District = Carry.District;
    D.Cadaster = Carry.Cadaster;
}

void TDbNehodaRZVDlg::GetCarry(TCarryRec& Carry)
{
    // Cleared first so that nothing the caller left in the record survives. The fields mirror
    // those of TakeCarry; one added here belongs there too, or it is lost between two records.
    Carry = TCarryRec();
    Carry.Red1 = D.Red1;
    Carry.Red2 = D.Red2;
    Carry.Lap = D.StreetLap;
    Carry.Street = D.Street;
    Carry.District = D.District;
    Carry.Cadaster = D.Cadaster;
}

// Crossing1 decides the form. A lap 12/15 shows both numbers as a section, a lap 0/15 shows only
// 15 as a crossing, and 0/0 shows a crossing 0 without a name.
void TDbNehodaRZVDlg::ShowLap(const TStreetLap& Lap)
{
    const std::shared_ptr<ILayerStn> stn = Streets();
    // Cleared before the lookup, because the name may not be found and the tooltip of the lap
    // shown before would stay.
    Lap1Edi->setToolTip(QString());
    Lap2Edi->setToolTip(QString());
    if (Lap.Crossing1 != 0) {
        lblUsek->setText(QStringLiteral("Úsek"));
        Lap1Edi->setText(QString::number(Lap.Crossing1));
        Lap2Edi->setText(QString::number(Lap.Crossing2));
        // The crossing branch hides this edit, so a section has to bring it back.
        Lap2Edi->show();
        QString name;
        if (stn && stn->StreetLapName(Lap, true, name)) {
            Lap1Edi->setToolTip(name);
            Lap2Edi->setToolTip(name);
        }
    } else {
        // A place at a crossing: the crossing's number alone.
        lblUsek->setText(QStringLiteral("Křižovatka"));
        Lap1Edi->setText(QString::number(Lap.Crossing2));
        Lap2Edi->clear();
        Lap2Edi->hide();
        QString name;
        // Number 0 means no crossing is set, so no name is asked for.
        if (Lap.Crossing2 > 0 && stn && stn->CrossingName(Lap.Crossing2, cncBoth, name))
            Lap1Edi->setToolTip(name);
    }
}

void TDbNehodaRZVDlg::FormShow()
{
    TMaskDlg::FormShow();
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const QString database = layer ? layer->ActiveDatabaseName() : QString();
    const QString table = layer ? layer->ActiveTableName() : QString();
    // Both are dropped first, since the branches below do not always reopen them; a table from an
    // earlier showing would otherwise stay in use.
    DbPop.reset();
    DbRzv.reset();
    if (FDial) {
        TIdaError error;
        // A failed open brings no message here; DbPop is then null and the button is visible but
        // disabled.
        DbPop = layer ? TNehodaPopis::Open(DefaultIdaSession(), database, table + cPopRzvSuffix, false, error) : nullptr;
        sbtPopis->setVisible(true);
        sbtPopis->setEnabled(DbPop && DbPop->AccidentExists(D.IdNeh));
    } else {
        sbtPopis->setVisible(false);
    }
    const bool show = FAction == matShow;
    // DbRzv serves only the duplicate check of TakeProtocol, which mere viewing cannot reach as
    // the button is disabled then.
    if (!show && layer) {
        TIdaError error;
        DbRzv = TNehodaRZV::Open(DefaultIdaSession(), database, table + cNehRzvSuffix, false, error);
    }

    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr;
    const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    DistrictEdi->setText(dst ? dst->GetName(D.District, cUnknown) : cUnknown);
    CadasterEdi->setText(cad ? cad->GetName(D.Cadaster, cUnknown) : cUnknown);
    ShowLap(D.StreetLap);
    StreetEdi->setText(stn ? stn->StreetName(D.Street, cUnknown) : cUnknown);
    Qxu1Edi->setText(QString::number(D.Red1));
    Qxu2Edi->setText(QString::number(D.Red2));
    ShowProtocolData();

    // Only the RZV variant lets the user change nodes and lap. In the others the two pick buttons
    // are hidden and the nodes are read-only even while editing.
    const bool rzv = AppVariantRzv();
    btnUsek->setVisible(rzv);
    btnRedLap->setVisible(rzv);
    if (rzv) {
        // The choice is made by the street layer itself, so without it the button has no use.
        btnUsek->setEnabled(stn && !show);
        btnRedLap->setEnabled(!show);
        lblQxu->setText(QStringLiteral("Čísla uzlů redukované sítě"));
    } else {
        lblQxu->setText(QStringLiteral("Čísla uzlů QXU"));
    }
    // The edits and their browser buttons follow the same flag, so a number that cannot be typed
    // cannot be picked either.
    const bool nodesReadOnly = !rzv || show;
    Qxu1Edi->setReadOnly(nodesReadOnly);
    Qxu2Edi->setReadOnly(nodesReadOnly);
    Qxu1EdiBtn->setEnabled(!nodesReadOnly);
    Qxu2EdiBtn->setEnabled(!nodesReadOnly);
    // The case number depends on the mode alone, not on the variant.
    edtCJBtn->setEnabled(!show);
}

// Copies D into the edits, both on showing and after a protocol was taken over. Call it after any
// change of these fields, or the edits show the old texts; OKBtnClick reads the ordinal back from
// its edit.
void TDbNehodaRZVDlg::ShowProtocolData()
{
    edtCJ->setText(D.IdNeh);
    edtPorCis->setText(QString::number(D.PorCisNeh));
    edtDatum->setText(ProtocolDateText(D.DatumNeh));
    edtStavPo->setText(D.StavPovrch);
    edtPovrch->setText(D.DruhPovrch);
    edtVina->setText(D.Vina);
    edtStavVoz->setText(D.StavVozov);
    edtRozhled->setText(D.Rozhled);
    edtObjekty->setText(D.ObjNeh);
    edtPrekaz->setText(D.Prekazka);
    edtSpec->setText(D.SpecSrazky);
    edtDruh->setText(D.DruhSrazky);
    edtSkoda->setText(D.Skoda);
    memMisto->setPlainText(D.SpecMista);
}

void TDbNehodaRZVDlg::edtCJButtonClick()
{
    const tRzvParam* settings = RzvSettings();
    // Without settings the browser still opens, with a default connection.
    const TConnectionRec connection =
        settings ? FindConnection(settings->ActiveCon, settings->DbConnects) : TConnectionRec();
    TProtocolData protocol;
    // The result can be ignored: TakeProtocol has already told the user why it refused.
    if (TbrwRZVDb::Execute(connection, protocol))
        TakeProtocol(protocol);
}

// Both checks stand before the first assignment to D, which is what keeps the record whole when
// the result is false. A new check belongs up here as well.
bool TDbNehodaRZVDlg::TakeProtocol(const TProtocolData& Protocol)
{
    const QString cj = ProtocolValue(Protocol, "CJ");
    // Without an open DbRzv the check is skipped and the protocol is accepted.
    if (DbRzv && DbRzv->ExistsMS(cj)) {
        MessageWarning(QStringLiteral("Místo střetu s vybraným jednacím číslem již existuje !"));
        return false;
    }
    // The date first: a protocol whose date is none is taken over not at all.
    TDateTime date = 0;
    // Text that is no date throws; it is caught here, so the click ends with a message and D as it
    // was.
    try {
        date = ParseDateTimeStr(ProtocolValue(Protocol, "DCN").trimmed(), QLatin1Char('-'));
    } catch (const Exception& e) {
        MessageErrorFmt(QStringLiteral("%s"), {e.Message()});
        return false;
    }
    D.IdNeh = cj;
    // A negative result becomes 0; cast directly, -1 would turn into 4294967295.
    D.PorCisNeh = uint32_t(std::max(0, CaseNumberOrdinal(cj)));
    // The field names are those of the protocol database. They do not run on without a gap: after
    // _411 comes _414.
    D.StavPovrch = ProtocolValue(Protocol, "_404");
    D.DruhPovrch = ProtocolValue(Protocol, "_405");
    D.Vina = ProtocolValue(Protocol, "_406");
    D.StavVozov = ProtocolValue(Protocol, "_407");
    D.Rozhled = ProtocolValue(Protocol, "_408");
    D.ObjNeh = ProtocolValue(Protocol, "_409");
    D.Prekazka = ProtocolValue(Protocol, "_410");
    D.SpecSrazky = ProtocolValue(Protocol, "_411");
    D.DruhSrazky = ProtocolValue(Protocol, "_414");
    D.Skoda = ProtocolValue(Protocol, "SKODA");
    D.DatumNeh = date;
    D.SpecMista = ProtocolValue(Protocol, "MISTO");
    ShowProtocolData();
    return true;
}

// Fills the edit only; D gets the number in OKBtnClick. An empty result leaves the edit alone.
void TDbNehodaRZVDlg::Qxu1EdiButtonClick(QLineEdit* Edit)
{
    const QVariantList picked =
        PickFromLevel(cUzelLevel, {QStringLiteral("Red")}, QStringLiteral("TDbNehodaRZVDlg.QxuSelect"));
    if (!picked.isEmpty())
        Edit->setText(QString::number(picked[0].toLongLong()));
}

void TDbNehodaRZVDlg::btnRedLapClick()
{
    const QVariantList picked = PickFromLevel(cUsekLevel, {QStringLiteral("Red1"), QStringLiteral("Red2")},
                                              QStringLiteral("TDbNehodaRZVDlg.QxuSelect"));
    // Both numbers are needed, so the two edits change together or not at all.
    if (picked.size() < 2)
        return;
    Qxu1Edi->setText(QString::number(picked[0].toLongLong()));
    Qxu2Edi->setText(QString::number(picked[1].toLongLong()));
}

void TDbNehodaRZVDlg::btnUsekClick()
{
    const std::shared_ptr<ILayerStn> stn = Streets();
    if (!stn)
        return;
    // A copy, so the selection cannot alter the record's lap.
    TStreetLap lap = D.StreetLap;
    if (!stn->SelectStreetLap(lap))
        return;
    lblUsek->setText(QStringLiteral("Úsek"));
    Lap1Edi->setText(QString::number(lap.Crossing1));
    Lap2Edi->setText(QString::number(lap.Crossing2));
    Lap2Edi->show();
    // Here the name is found by the chosen lap, as D.Street still holds the record's own street.
    StreetEdi->setText(stn->StreetName(lap, cUnknown));
    // The lap gives the district and the cadastral area; the record's lap
    // and street stay as the connection to the street network made them.
    TStreetLapRec rec;
    if (!stn->StreetLapRec(lap, rec))
        return;
    D.District = rec.District;
    D.Cadaster = rec.Cadaster;
    const ILayerMgrPtr layers = Layers();
    if (rec.District > 0)
        if (const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr)
            DistrictEdi->setText(dst->GetName(rec.District, cUnknown));
    if (rec.Cadaster > 0)
        if (const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr)
            CadasterEdi->setText(cad->GetName(rec.Cadaster, cUnknown));
}

void TDbNehodaRZVDlg::sbtPopisClick()
{
    tNehodaPopisRec rec;
    // Asked anew although FormShow tested it: a protocol taken over since then has changed
    // D.IdNeh, and that accident may have no description.
    if (!DbPop || !DbPop->RecordRead(D.IdNeh, rec)) {
        MessageError(QStringLiteral("Záznam popisu nehody nebyl nalezen !"));
        return;
    }
    TfrmPopNeh::Execute(rec, false);
}

void TDbNehodaRZVDlg::OKBtnClick()
{
    // The checks return before D is touched, so the dialog stays open with the record unchanged by
    // this click.
    if (!CheckRedNodes(Qxu1Edi, Qxu2Edi))
        return;
    if (edtCJ->text().isEmpty())
        return CheckFailed(QStringLiteral("Nezadáno jednací číslo !"), edtCJ);

    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    IZakresFilePtr zakres;
    // Found anew at every OK: true only when the file opens and has an entry for this record's
    // number. Without a layer or with a failed open it is false.
    D.Zakres = layer &&
               TZakresFile::Open(QString(), layer->ActiveDatabaseName(), layer->ActiveTableName() + cZakresSuffix,
                                 layer->ActivePassword(), false, false, zakres) &&
               zakres->ExistsZakres(D.Idt.Number);
    // Tested on its own, because the chain above can stop before the file is opened.
    if (zakres)
        zakres->Close();
    // The base gets the record through DataValues, so D has to be complete before its OKBtnClick
    // is called below.
    D.Red1 = NodeNumber(Qxu1Edi);
    D.Red2 = NodeNumber(Qxu2Edi);
    bool ok = false;
    const qint64 ordinal = edtPorCis->text().trimmed().toLongLong(&ok);
    // "123" gives 123; an empty text, "-5", "abc" and 1000000000 all give 0. The upper limit also
    // keeps the value within uint32_t.
    D.PorCisNeh = ok && ordinal >= 0 && ordinal <= 999999999 ? uint32_t(ordinal) : 0;
    TMaskDlg::OKBtnClick();
    if (FObj) {
        // The object shows the case number as its label. Its style is level and variant: "11\-1"
        // when D.Zakres is set, "11\0" when not.
        FObj->SetLabelText(0, D.IdNeh);
        FObj->SetStyle(0, QString::number(FLevel) + QLatin1Char('\\') + (D.Zakres ? QStringLiteral("-1")
                                                                                  : QStringLiteral("0")));
    }
}

QStringList TDbNehodaRZVDlg::TextOutputLines()
{
    const TMapCoordF origin = FObj ? FObj->GetOrigin() : TMapCoordF{};
    // The object's own point stands in when no lap is near, so lines F and G then repeat D and E.
    TMapCoordF lapPoint = origin;
    const std::shared_ptr<ILayerStn> stn = Streets();
    TStreetLapInfo info;
    std::shared_ptr<IGrfObject> lapObj;
    // Each step needs the one before: a lap within cLapDistance, its object, then the nearest
    // point on it. A lap object without lines falls back to the origin.
    if (stn && stn->NearStreetLap(origin, cLapDistance, info) && stn->StreetLapObject(info.StreetLap, lapObj) &&
        !NearestPointOnLine(lapObj, origin, lapPoint))
        lapPoint = origin;

    const QString district = DistrictEdi->text().trimmed();
    // Without a district the cadaster stands alone, so that the line has no leading blank.
    const QString place = district.isEmpty() ? CadasterEdi->text() : district + QLatin1Char(' ') + CadasterEdi->text();

    QString house;
    const ILayerMgrPtr layers = Layers();
    if (const auto adr = layers ? std::dynamic_pointer_cast<ILayerAdr>(layers->GetLayer(ltAdr)) : nullptr) {
        int32_t id = 0;
        // Descriptive number 0 counts as none and leaves line J empty, as does a missing address
        // layer.
        if (adr->Locate(origin, cAddressDistance, id))
            if (const uint16_t number = adr->GetData(id).Number.DescriptiveNumber; number != 0)
                house = QString::number(number);
    }

    QString road;
    // The nodes come first: Red1 = 5 gives the monitored road, and Red1 = 0 with Red2 = 7 gives
    // "4". Only with both 0 does the class of the street lap decide.
    if (D.Red1 != 0)
        road = QStringLiteral("Sledovaná komunikace");
    else if (D.Red2 != 0)
        road = QStringLiteral("4");
    else {
        road = QStringLiteral("Místní komunikace");
        TStreetLapRec rec;
        // The text changes only for a lap that has a street number and one of the three street
        // classes; a lap without a record keeps the local road.
        if (stn && stn->StreetLapRec(D.StreetLap, rec) && rec.StreetNumber != 0 &&
            (rec.CommunicationClass == ccStreet1 || rec.CommunicationClass == ccStreet2 ||
             rec.CommunicationClass == ccStreet3))
            road = QStringLiteral("Účelová komunikace");
    }

    // Time 0 means none is set and leaves line C empty. In the picture "nn" stands for minutes, as
    // "mm" is the month.
    const QString updated =
        D.History.UpdateTime != 0 ? FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), D.History.UpdateTime) : QString();
    // Y goes before X in both pairs: D and F take Y, E and G take X.
    QStringList lines{QStringLiteral("A: "),
                      QStringLiteral("B: "),
                      QStringLiteral("C: ") + updated,
                      QStringLiteral("D: ") + Coordinate(origin.Y),
                      QStringLiteral("E: ") + Coordinate(origin.X),
                      QStringLiteral("F: ") + Coordinate(lapPoint.Y),
                      QStringLiteral("G: ") + Coordinate(lapPoint.X),
                      QStringLiteral("H: ") + place,
                      QStringLiteral("I: ") + StreetEdi->text(),
                      QStringLiteral("J: ") + house,
                      QStringLiteral("K: ") + road};
    // These nine lines carry a letter and no value. With the eleven above and the two below they
    // make the 22 lines; U to X are not written.
    for (const char letter : {'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'})
        lines << QLatin1Char(letter) + QStringLiteral(": ");
    lines << QStringLiteral("Y: ") + QString::number(D.Red1) << QStringLiteral("Z: ") + QString::number(D.Red2);
    return lines;
}

void TDbNehodaRZVDlg::WriteTextOutput()
{
    const tRzvParam* settings = RzvSettings();
    // Editing an existing place writes no file, and neither does a missing configuration or a
    // switched-off output.
    if (FAction != matCreate || !settings || !settings->TxtOutput)
        return;
    TScreenCursorScope busy(crHourGlass);
    QByteArray bytes;
    // Every line ends with CR LF, the last one too.
    for (const QString& line : TextOutputLines())
        bytes += AnsiEncode(line) + "\r\n";
    // The other program reads the file whole or not at all.
    // A file the disk did not take whole is not put in place.
    QString why;
    // Asked before saving, as the warning must tell whether a file of an earlier place was there;
    // after a failed save that file is still the old one.
    const bool earlier = QFileInfo::exists(settings->TxtFileName);
    if (SaveWholeFile(settings->TxtFileName, bytes, &why))
        return;
    // The user asked for the file: one left unwritten, or holding the
    // earlier place, would pass for this one's unless it is said.
    MessageWarningFmt(QStringLiteral("Textový výstup místa střetu nelze zapsat: %s (%s)%s"),
                      {settings->TxtFileName, why,
                       earlier ? QStringLiteral("<BR>Soubor drží data předchozího místa střetu.") : QString()});
}
