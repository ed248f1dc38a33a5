// The cross test's area tests of a primary database's records: the number
// of the cadastral area, city district, area of influence, region, district
// or municipality a record names must exist in its layer and, in the
// intersection mode, hold the record's object; a failing record gets the
// area its object lies in (0 when none), and is stamped.
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjArea.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <functional>
#include <optional>

namespace {

// An area test: its column, how its layer answers, and its words.
struct TAreaTest
{
    // Names the wizard type whose database column holds the area number; WizardColumn turns it
    // into the real column name.
    TWizardDataType Column = wtUnchanged;
    std::function<bool(int32_t)> Exists;
    std::function<std::shared_ptr<IObjArea>(int32_t)> Object;
    // Gives the number of the area an object lies in. TestDbArea calls it only for a failed record
    // and writes the result back as it comes, 0 included.
    std::function<int32_t(const IGrfObjectPtr&)> Locate;
    QString Word;
    QString ObjectWords;
    QString OutsideWords;
};

// Overlaps of the object with the layer's areas must sum above this to
// locate it in one of them.
constexpr double cLocateShare = 0.5;
// A share of the object below this lies outside the area.
constexpr double cOutside = 0.0001;

// Picks the layer by the test's name and wraps its calls, so that TestDbArea can run one sequence
// for six kinds of area. The result is empty when there is no map, no layer manager, no such layer
// or an unknown name; TestDbArea then passes the record untouched.
std::optional<TAreaTest> AreaTest(const QString& Name)
{
    const std::shared_ptr<ILayerMgr> layers = Map ? Map->GetLayers() : nullptr;
    if (!layers)
        return std::nullopt;
    // The words are decoded as UTF-8 because they carry Czech letters; QLatin1String would garble
    // them.
    const auto words = [](TAreaTest& T, const char* Word, const char* Object, const char* Outside) {
        T.Word = QString::fromUtf8(Word);
        T.ObjectWords = QString::fromUtf8(Object);
        T.OutsideWords = QString::fromUtf8(Outside);
    };
    TAreaTest t;
    if (Name == QLatin1String("DbCadaster")) {
        // The lambdas below copy l. They run after this block has ended, so a capture by reference
        // would dangle.
        const auto l = layers->GetCad();
        if (!l)
            return std::nullopt;
        t.Column = wtCadaster;
        t.Exists = [l](int32_t N) { return l->ExistsCadaster(N); };
        t.Object = [l](int32_t N) { return l->GetObject(N); };
        // Cadasters, districts and sectors are located by overlap: with a limit of 0.5, an object
        // overlapping an area by 0.3 does not reach it.
        t.Locate = [l](const IGrfObjectPtr& O) { return l->Locate(O, cLocateShare); };
        words(t, "katastr", "objekt katastru", "objekt neleží v katastru");
    } else if (Name == QLatin1String("DbDistrict")) {
        const auto l = layers->GetDst();
        if (!l)
            return std::nullopt;
        t.Column = wtDistrict;
        t.Exists = [l](int32_t N) { return l->ExistsDistrict(N); };
        t.Object = [l](int32_t N) { return l->GetObject(N); };
        t.Locate = [l](const IGrfObjectPtr& O) { return l->Locate(O, cLocateShare); };
        words(t, "městská část", "objekt městské části", "objekt neleží v městské části");
    } else if (Name == QLatin1String("DbSector")) {
        const auto l = layers->GetSec();
        if (!l)
            return std::nullopt;
        t.Column = wtSector;
        t.Exists = [l](int32_t N) { return l->ExistsSector(N); };
        t.Object = [l](int32_t N) { return l->GetObject(N); };
        t.Locate = [l](const IGrfObjectPtr& O) { return l->Locate(O, cLocateShare); };
        words(t, "oblast", "objekt oblasti", "objekt neleží v oblasti");
    } else if (Name == QLatin1String("DbRegion")) {
        const auto l = layers->GetReg();
        if (!l)
            return std::nullopt;
        t.Column = wtRegion;
        t.Exists = [l](int32_t N) { return l->ExistsRegion(N); };
        t.Object = [l](int32_t N) { return l->GetObject(N); };
        // Regions, townships and villages are located by the object's origin alone, so the overlap
        // limit plays no part here.
        t.Locate = [l](const IGrfObjectPtr& O) { return l->Locate(O->GetOrigin()); };
        words(t, "kraj", "objekt kraje", "objekt neleží v kraji");
    } else if (Name == QLatin1String("DbTownship")) {
        const auto l = layers->GetTws();
        if (!l)
            return std::nullopt;
        t.Column = wtTownship;
        t.Exists = [l](int32_t N) { return l->ExistsTownship(N); };
        t.Object = [l](int32_t N) { return l->GetObject(N); };
        t.Locate = [l](const IGrfObjectPtr& O) { return l->Locate(O->GetOrigin()); };
        words(t, "okres", "objekt okresu", "objekt neleží v okresu");
    } else if (Name == QLatin1String("DbVillage")) {
        const auto l = layers->GetVlg();
        if (!l)
            return std::nullopt;
        t.Column = wtVillage;
        t.Exists = [l](int32_t N) { return l->ExistsVillage(N); };
        t.Object = [l](int32_t N) { return l->GetObject(N, false); };
        t.Locate = [l](const IGrfObjectPtr& O) { return l->Locate(O->GetOrigin(), false); };
        words(t, "obec", "objekt obce", "objekt neleží v obci");
    } else {
        return std::nullopt;
    }
    return t;
}

} // namespace

// Marks a repaired record with the server's time and the active user. A column that the database
// lacks, or whose service is not available, is skipped without touching the other one.
void TCrossTestDlg::StampRecord(void* Rec)
{
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    if (!source || !Rec)
        return;
    const QString time = WizardColumn(wtUpdateTime);
    const QString user = WizardColumn(wtUpdateUser);
    if (!time.isEmpty())
        if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
            source->SetValue(Rec, time, double(asc->ServerTime()));
    if (!user.isEmpty())
        if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
            source->SetValue(Rec, user, admin->ActiveUser());
}

// Checks that the number exists, then, if the test's parameter is set, that the object touches
// that area. Any failure replaces the number by the located one and stamps the record. For
// example, number 12 missing from the cadaster layer and an object located in 15 give "katastr 12
// neexistuje" and "opraveno na 15".
TTestResultType TCrossTestDlg::TestDbArea(const QString& TestName, const IGrfObjectPtr& Obj, void* Rec,
                                          QString& ErrorText, QString& RepairText)
{
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    const std::optional<TAreaTest> test = AreaTest(TestName);
    // A record that cannot be judged counts as passed, so a missing object, layer or column never
    // leads to a write.
    if (!Obj || !Rec || !source || !test)
        return trOk;
    const QString column = WizardColumn(test->Column);
    if (column.isEmpty())
        return trOk;
    // The number 0 gets no exemption: it fails like any other when the layer does not know it.
    const int32_t v = source->GetValue(Rec, column).toInt();
    const QString number = QString::number(v);
    if (!test->Exists(v)) {
        // Existence comes first, so the area's object is asked for only under a number the layer
        // knows.
        ErrorText = test->Word + QStringLiteral(" ") + number + QStringLiteral(" neexistuje");
    } else if (TestParam(TestName).toBool()) {
        const std::shared_ptr<IObjArea> area = test->Object(v);
        if (!area)
            ErrorText = test->ObjectWords + QStringLiteral(" ") + number + QStringLiteral(" nenalezen");
        else if (!(Obj->InArea(area->GetElements()) >= cOutside))
            ErrorText = test->OutsideWords + QStringLiteral(" ") + number;
    }
    // The text doubles as the failure flag, so the caller must hand it in empty; leftover text
    // would turn a good record into a repaired one.
    if (ErrorText.isEmpty())
        return trOk;
    const int32_t located = test->Locate(Obj);
    source->SetValue(Rec, column, located);
    StampRecord(Rec);
    RepairText = QStringLiteral("opraveno na ") + QString::number(located);
    return trRepair;
}

// Builds the pair of radio buttons that choose between existence and intersection. Their object
// names, "Int0" or "Int1" followed by the test's name, are what AreaLoadConfiguration searches
// for, so both places must change together.
void TCrossTestDlg::AreaShowPanel(const QString& TestName, QObject*, QWidget* Panel)
{
    Panel->resize(Panel->width(), 52);
    // The group belongs to the panel and goes with it. It is exclusive by default, so checking one
    // button clears the other.
    auto* group = new QButtonGroup(Panel);
    const bool intersection = TestParam(TestName).toBool();
    const auto radio = [&](const QString& Name, const char* Caption, int Left, const char* Hint, bool Checked,
                           void (TCrossTestDlg::*Click)(QObject*)) {
        auto* button = new QRadioButton(QString::fromUtf8(Caption), Panel);
        button->setObjectName(Name);
        // Each button is 75 wide; the first starts at 15 and ends where the second starts, at 90.
        button->setGeometry(Left, 30, 75, button->sizeHint().height());
        button->setToolTip(QString::fromUtf8(Hint));
        button->setChecked(Checked);
        group->addButton(button);
        // The clicked signal comes from the user and not from setChecked, so setting the initial
        // state does not call the handler.
        connect(button, &QRadioButton::clicked, this, [this, button, Click] { (this->*Click)(button); });
    };
    radio(QStringLiteral("Int0") + TestName, "existuje", 15, "testuje se pouze existence", !intersection,
          &TCrossTestDlg::IntersectionReset);
    radio(QStringLiteral("Int1") + TestName, "průnik", 90, "testuje se existence a grafická návaznost", intersection,
          &TCrossTestDlg::IntersectionSet);
}

// Reads the mode under the test's name; with no storage or no stored value it falls back to
// existence only.
void TCrossTestDlg::AreaLoadConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg,
                                          const QString& Section)
{
    const bool intersection = Cfg && Cfg->ReadBoolean(Section, TestName, false);
    // The parameter is set directly because checking the button below does not emit clicked, and
    // the button may not exist yet.
    SetTestParam(TestName, intersection);
    if (auto* b = findChild<QRadioButton*>((intersection ? QStringLiteral("Int1") : QStringLiteral("Int0")) + TestName))
        b->setChecked(true);
}

// Uses the same section and key as AreaLoadConfiguration, so the mode survives a round trip.
void TCrossTestDlg::AreaSaveConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg,
                                          const QString& Section)
{
    if (Cfg)
        Cfg->WriteBoolean(Section, TestName, TestParam(TestName).toBool());
}
