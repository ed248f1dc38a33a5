// The cross test's tests of a record's place in the street network: the
// street section or crossing its two crossing columns name must exist (and,
// in the distance mode, lie near the object), the object must lie in the
// localisation area of that place, and the street number and name must be
// those of the section. A failing record is moved to the section found for
// its object where one is found, and stamped.
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLine.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace {

// Prefix of the storage keys of both parameters below, as in DbStreetLap\StreetLapMode. Loading
// and saving must build them alike, or saved settings are not found again.
const QString cStreetLap = QStringLiteral("DbStreetLap");
const QString cModeParam = QStringLiteral("StreetLapMode");
const QString cDistParam = QStringLiteral("StreetLapDist");
// In metres; used wherever the distance parameter has not been set.
constexpr double cDefaultDist = 10;

// Null when there is no map, no layer manager or no street layer, so each caller has to test the
// result.
std::shared_ptr<ILayerStn> StreetLayer()
{
    const std::shared_ptr<ILayerMgr> layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetStn() : nullptr;
}

QString LocationText(const TStreetLap& Lap)
{
    return QString::number(Lap.Crossing1) + QStringLiteral(" - ") + QString::number(Lap.Crossing2);
}

// A street section, not a crossing: both 0, or a first crossing that is not
// the second.
bool IsSectionLocation(const TStreetLap& Lap)
{
    // For example, 5 - 7 and 0 - 0 count as sections, while 0 - 7 and 7 - 7 are crossings.
    return Lap.IsNull() || (Lap.Crossing1 != 0 && Lap.Crossing1 != Lap.Crossing2);
}

} // namespace

// The record's columns of its place in the network; false when the tested
// database lacks a crossing column.
bool TCrossTestDlg::RecordLocation(void* Rec, TStreetLap& Lap) const
{
    // Lap is written only on success, so on false it keeps what the caller put in. A value that
    // does not read as a number becomes 0.
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    const QString c1 = WizardColumn(wtCrossing1);
    const QString c2 = WizardColumn(wtCrossing2);
    if (!source || !Rec || c1.isEmpty() || c2.isEmpty())
        return false;
    Lap.Crossing1 = source->GetValue(Rec, c1).toInt();
    Lap.Crossing2 = source->GetValue(Rec, c2).toInt();
    return true;
}

QString TCrossTestDlg::StreetColumn() const
{
    // The wtStreet column wins over wtStreetNumber, and the result is empty when neither is set.
    // The test of the street number and the repair both come here, so they work on the same
    // column.
    const QString street = WizardColumn(wtStreet);
    return street.isEmpty() ? WizardColumn(wtStreetNumber) : street;
}

// Writes the place, the street and the stamp together, so a moved record does not keep the street
// of its former section. Both crossing columns must exist; callers make sure of that by getting a
// true result from RecordLocation first.
void TCrossTestDlg::SetRecordLocation(void* Rec, const TStreetLap& Lap, int32_t StreetNumber)
{
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    if (!source || !Rec)
        return;
    source->SetValue(Rec, WizardColumn(wtCrossing1), Lap.Crossing1);
    source->SetValue(Rec, WizardColumn(wtCrossing2), Lap.Crossing2);
    SetRecordStreet(Rec, StreetNumber);
    StampRecord(Rec);
}

// Sets the number and the name from the same number, so that the two agree. It does not stamp the
// record; the caller must do that once all its values are set.
void TCrossTestDlg::SetRecordStreet(void* Rec, int32_t StreetNumber)
{
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    if (!source || !Rec)
        return;
    const QString street = StreetColumn();
    if (!street.isEmpty())
        source->SetValue(Rec, street, StreetNumber);
    const QString name = WizardColumn(wtStreetName);
    if (!name.isEmpty()) {
        const std::shared_ptr<ILayerStn> stn = StreetLayer();
        // Without a street layer the stored name is emptied rather than left describing the former
        // street.
        source->SetValue(Rec, name, stn ? stn->StreetName(StreetNumber, QString()) : QString());
    }
}

// Splits on IsSectionLocation. A section is checked for existence and, in the distance mode, for
// distance; a failing one is replaced by its reversed form or by a near section. A crossing is
// checked for existence and for the way it is written. ErrorText must arrive empty, since it
// decides whether a section passed.
TTestResultType TCrossTestDlg::TestDbStreetLap(const QString&, const IGrfObjectPtr& Obj, void* Rec,
                                               QString& ErrorText, QString& RepairText)
{
    const std::shared_ptr<ILayerStn> stn = StreetLayer();
    TStreetLap lap;
    if (!Obj || !stn || !RecordLocation(Rec, lap))
        return trOk;
    const QString text = LocationText(lap);
    // Validity tells a parameter that was not set, which takes the default, from a stored distance
    // of 0, which is used as it is.
    const QVariant distValue = TestParam(cDistParam);
    const double dist = distValue.isValid() ? distValue.toDouble() : cDefaultDist;
    const TMapCoordF origin = Obj->GetOrigin();

    if (IsSectionLocation(lap)) {
        // 0 - 0 names no place: a section that does not exist.
        const bool exists = lap.NotNull() && stn->StreetLapExists(lap);
        const TStreetLap reversed{lap.Crossing2, lap.Crossing1};
        if (exists) {
            // Mode 0 stops at existence, so an existing section passes however far away it lies.
            if (TestParam(cModeParam).toInt() > 0) {
                IGrfObjectPtr line;
                // Ends up null both when the section has no object and when that object is not a
                // line. Either way no distance can be measured, and the section is reported as not
                // found.
                const auto lines = stn->StreetLapObj(lap, line) ? std::dynamic_pointer_cast<IObjLine>(line) : nullptr;
                if (!lines) {
                    ErrorText = QStringLiteral("uliční úsek ") + text + QStringLiteral(" nenalezen");
                } else {
                    // The limit itself passes: with a limit of 10, a distance of 10 is accepted
                    // and 10.5 is reported.
                    const double d = DistanceToLines(origin, lines->GetElements());
                    if (d > dist)
                        ErrorText = QStringLiteral("objekt leží ") + FloatToStrF(d, ffFixed, 15, 1) +
                                    QStringLiteral(" m od uličního úseku ") + text;
                }
            }
        } else if (lap.NotNull() && stn->StreetLapExists(reversed)) {
            ErrorText = QStringLiteral("uliční úsek ") + text + QStringLiteral(" existuje otočený");
            // A record with 7 - 5 where only 5 - 7 exists gets its columns swapped and keeps its
            // own section. This has to come before the search for a near section, which could
            // choose another one. The street number is asked for the reversed pair, the one known
            // to exist.
            SetRecordLocation(Rec, reversed, stn->StreetNumber(reversed));
            RepairText = QStringLiteral("opraveno na ") + LocationText(reversed);
            return trRepair;
        } else {
            ErrorText = QStringLiteral("uliční úsek ") + text + QStringLiteral(" neexistuje");
        }
        if (ErrorText.isEmpty())
            return trOk;
        TStreetLapInfo near;
        // The search uses the same limit as the distance check. If the recorded section lies 25 m
        // away and the limit is 10, the record moves to a section found within 10 m; if there is
        // none, it is only listed.
        if (stn->NearStreetLap(origin, dist, near)) {
            SetRecordLocation(Rec, near.StreetLap, near.StreetNumber);
            RepairText = QStringLiteral("opraveno na ") + LocationText(near.StreetLap);
            return trRepair;
        }
        RepairText = QStringLiteral("oprava nenalezena");
        return trList;
    }

    // A crossing: 0 and its number, or its number twice.
    if (!stn->CrossingExists(lap.Crossing2)) {
        // A crossing that does not exist is left for repair by hand: no replacement is looked for
        // and the record is not changed.
        ErrorText = QStringLiteral("křižovatka ") + QString::number(lap.Crossing2) + QStringLiteral(" neexistuje");
        RepairText = ErrorText + QStringLiteral(" - nutno opravit ručně");
        return trList;
    }
    // The accepted form is 0 and the number. A record with 7 - 7 names the same existing crossing
    // and is rewritten below to 0 - 7.
    if (lap.Crossing1 == 0)
        return trOk;
    ErrorText = QStringLiteral("nesprávný formát čísla křižovatky ") + text;
    // The file and its source need no new check, since RecordLocation has already read this record
    // through them.
    const IidaDataSourcePtr source = FDbFile->GetDataSource();
    // Only the first column changes, because the place stays the same. The street columns are
    // therefore left alone, and the stamp is set here instead of through SetRecordLocation.
    source->SetValue(Rec, WizardColumn(wtCrossing1), 0);
    StampRecord(Rec);
    RepairText = QStringLiteral("opraveno na ") + LocationText(TStreetLap{0, lap.Crossing2});
    return trRepair;
}

// The parameter stored under the test's own name selects the check. When it is on, the object's
// geometry is located and compared with the recorded place. When it is off, the place only has to
// exist in the network. A failing record in either mode is moved to the place located for its
// object.
TTestResultType TCrossTestDlg::TestDbLocationObject(const QString& TestName, const IGrfObjectPtr& Obj, void* Rec,
                                                    QString& ErrorText, QString& RepairText)
{
    const std::shared_ptr<ILayerStn> stn = StreetLayer();
    TStreetLap lap;
    if (!Obj || !stn || !RecordLocation(Rec, lap))
        return trOk;
    const bool intersection = TestParam(TestName).toBool();
    TStreetLapInfo found;
    bool located = false;
    if (intersection) {
        // Found has a meaning only when this returns true, so the comparison with the recorded
        // place comes second.
        located = stn->FindLocation(Obj, true, found);
        if (!located)
            ErrorText = QStringLiteral("objekt neleží v žádném lokalizačním výřezu");
        else if (found.StreetLap != lap)
            ErrorText = QStringLiteral("objekt neleží v lokalizačním výřezu ") + LocationText(lap);
    } else if (lap.Crossing1 != 0 && lap.Crossing1 != lap.Crossing2) {
        // Here 0 - 0 is not taken as a section, unlike in IsSectionLocation; it goes on to the
        // crossing branch and is looked up as crossing 0.
        if (!stn->StreetLapExists(lap))
            ErrorText = QStringLiteral("uliční úsek ") + LocationText(lap) + QStringLiteral(" neexistuje");
    } else if (!stn->CrossingExists(lap.Crossing2)) {
        ErrorText = QStringLiteral("křižovatka ") + QString::number(lap.Crossing2) + QStringLiteral(" neexistuje");
    }
    if (ErrorText.isEmpty())
        return trOk;
    // In this mode the object has not been located yet. The search is left until a repair needs
    // it, so a passing record does not cost one.
    if (!intersection)
        located = stn->FindLocation(Obj, true, found);
    // An object can be located and still come back with a null place; that must not be written
    // over the recorded one.
    if (located && found.StreetLap.NotNull()) {
        SetRecordLocation(Rec, found.StreetLap, found.StreetNumber);
        RepairText = QStringLiteral("opraveno na ") + LocationText(found.StreetLap);
        return trRepair;
    }
    RepairText = QStringLiteral("nelze opravit");
    return trList;
}

// Works from the record alone. The number is checked against the street register, then against the
// place, and last the stored name against the number; the first failure gives the message.
TTestResultType TCrossTestDlg::TestDbStreetNumber(const QString&, const IGrfObjectPtr&, void* Rec,
                                                  QString& ErrorText, QString& RepairText)
{
    const std::shared_ptr<ILayerStn> stn = StreetLayer();
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    const QString street = StreetColumn();
    if (!stn || !source || !Rec || street.isEmpty())
        return trOk;
    const int32_t n = source->GetValue(Rec, street).toInt();
    const QString number = QString::number(n);
    TStreetLap lap;
    const bool located = RecordLocation(Rec, lap);
    // Stays 0 when the record's place cannot be read or its crossing has no entry.
    int32_t expected = 0;
    if (located) {
        // A section has a street number of its own, while a crossing, where several streets may
        // meet, is judged by its main street.
        if (lap.Crossing1 != 0) {
            expected = stn->StreetNumber(lap);
        } else {
            TCrossingRec crossing;
            if (stn->CrossingRec(lap.Crossing2, crossing))
                expected = crossing.MainStreetNumber;
        }
    }
    // An empty name is taken to mean that the register does not know the number.
    const QString name = stn->StreetName(n, QString());
    if (name.isEmpty())
        ErrorText = QStringLiteral("číslo ulice ") + number + QStringLiteral(" nenalezeno v číselníku");
    else if (located && expected != n)
        ErrorText = QStringLiteral("číslo ulice ") + number + QStringLiteral(" neodpovídá úseku ") + LocationText(lap);
    const QString nameColumn = WizardColumn(wtStreetName);
    // The name is compared only once the number has passed, since the name of a wrong number would
    // say nothing. Case is ignored, so "Nová" and "NOVÁ" agree.
    if (ErrorText.isEmpty() && !nameColumn.isEmpty()) {
        const QString stored = source->GetValue(Rec, nameColumn).toString();
        if (stored.compare(name, Qt::CaseInsensitive) != 0)
            ErrorText = QStringLiteral("název ulice ") + stored + QStringLiteral(" nesouhlasí s číslem  ulice ") + number;
    }
    if (ErrorText.isEmpty())
        return trOk;
    // Without the crossing columns there is no place to derive the right number from.
    if (!located) {
        RepairText = QStringLiteral("opravit ručně");
        return trList;
    }
    // The number already agrees with the place, so the failure lies in the register or in the
    // stored name and there is no other number to offer. With 12 recorded, 12 expected and a
    // differing name, the record is listed and its name stays as it is.
    if (expected == n) {
        RepairText = QStringLiteral("oprava nenalezena");
        return trList;
    }
    // Writes the name along with the number. The stamp has to follow separately, because
    // SetRecordStreet does not set it.
    SetRecordStreet(Rec, expected);
    StampRecord(Rec);
    RepairText = QStringLiteral("opraveno na ") + QString::number(expected);
    return trRepair;
}

// Creates the controls from the current parameters and stores each change at once through
// SetTestParam. StreetLapLoadConfiguration looks them up by object name, so the names must stay
// the same in both places.
void TCrossTestDlg::StreetLapShowPanel(const QString&, QObject*, QWidget* Panel)
{
    Panel->resize(Panel->width(), 52);
    auto* group = new QButtonGroup(Panel);
    const int mode = TestParam(cModeParam).toInt();
    const auto radio = [&](const char* Caption, int Left, int Width, const char* Hint, int Tag) {
        auto* button = new QRadioButton(QString::fromUtf8(Caption), Panel);
        // The mode number is part of the name, which lets loading build the name of the button to
        // check from the mode it has read.
        button->setObjectName(QStringLiteral("StreetLapMode") + QString::number(Tag));
        button->setGeometry(Left, 30, Width, button->sizeHint().height());
        button->setToolTip(QString::fromUtf8(Hint));
        button->setProperty("tag", Tag);
        button->setChecked(mode == Tag);
        // The group only keeps the buttons exclusive; each button's own click handler stores its
        // tag, so no id is needed here.
        group->addButton(button);
        connect(button, &QRadioButton::clicked, this, [this, Tag] { SetTestParam(cModeParam, Tag); });
    };
    radio("existuje", 15, 75, "testuje se pouze existence uličního úseku", 0);
    radio("vzdálenost", 90, 85, "testuje se existence a vzdálenost středu objektu k uličnímu úseku", 1);
    auto* edit = new TcrNumericEdit(Panel);
    edit->setObjectName(QStringLiteral("StreetLapDistEdi"));
    edit->SetNumberType(ntFloat);
    edit->SetDisplayFormat(ffNumber);
    edit->SetDecimal(2);
    edit->setToolTip(QStringLiteral("testovaná vzdálenost k uličnímu úseku [m]"));
    edit->setGeometry(180, 27, 50, edit->sizeHint().height());
    const QVariant dist = TestParam(cDistParam);
    edit->SetValue(dist.isValid() ? dist.toDouble() : cDefaultDist);
    // Text that cannot be parsed, as may happen halfway through typing, leaves the last valid
    // distance in place. The edit is captured as a pointer, which holds because the edit itself
    // sends the signals that run this.
    const auto store = [this, edit] {
        const QVariant value = edit->ParseText(edit->text());
        if (value.isValid())
            SetTestParam(cDistParam, value.toDouble());
    };
    // Storing while typing means the value is current even if the edit never loses focus;
    // finishing the edit stores it once more.
    connect(edit, &QLineEdit::textEdited, this, store);
    connect(edit, &QLineEdit::editingFinished, this, store);
}

void TCrossTestDlg::StreetLapLoadConfiguration(const QString&, const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a storage both parameters are set to their defaults instead of keeping earlier
    // values.
    SetTestParam(cModeParam,
                 Cfg ? int(Cfg->ReadByte(Section, cStreetLap + QStringLiteral("\\") + cModeParam, 0)) : 0);
    SetTestParam(cDistParam,
                 Cfg ? Cfg->ReadFloat(Section, cStreetLap + QStringLiteral("\\") + cDistParam, cDefaultDist)
                     : cDefaultDist);
    // The panel may stand already: it shows what was read.
    if (auto* b = findChild<QRadioButton*>(QStringLiteral("StreetLapMode") +
                                           QString::number(TestParam(cModeParam).toInt())))
        b->setChecked(true);
    // Reads back the parameter set above, so the edit and the test work with the same distance.
    if (auto* edit = findChild<TcrNumericEdit*>(QStringLiteral("StreetLapDistEdi")))
        edit->SetValue(TestParam(cDistParam));
}

void TCrossTestDlg::StreetLapSaveConfiguration(const QString&, const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    Cfg->WriteByte(Section, cStreetLap + QStringLiteral("\\") + cModeParam, uint8_t(TestParam(cModeParam).toInt()));
    // A distance that was not set is saved as the default; converting it directly would store 0.
    const QVariant dist = TestParam(cDistParam);
    Cfg->WriteFloat(Section, cStreetLap + QStringLiteral("\\") + cDistParam,
                    dist.isValid() ? dist.toDouble() : cDefaultDist);
}
