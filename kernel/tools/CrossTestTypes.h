#pragma once
// The record of one registered test of the graphic file's cross test, the
// kinds of items a test examines, what it may do to a failing item and what
// it answers for one item. TCrossTestDlg keeps the tests in this order, which
// is the order of their panels and of the calls during a run.
#include "kernel/base/MapCfgStoragePtr.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class IGrfObject;
class QWidget;
class QObject;

// What a test examines: the raw record of a graphic object (before the
// object is built), the object built from it, one record of a primary
// database, one documentation link.
enum TTestType { ttGrfRec, ttGrf, ttDb, ttDoc };
// What a test may do to a failing item, as its panel shows it.
enum TTestActionType { taList, taRepair, taDelete };
// The outcome of one test on one item; of several outcomes the largest counts.
enum TTestResultType { trOk, trList, trRepair, trDelete };

// The page that shows the tests of a type: graphic tests on 0, database
// tests on 1, documentation tests on 2.
inline int CrossTestPage(TTestType Type)
{
    switch (Type) {
    case ttGrfRec:
    case ttGrf:
        return 0;
    case ttDb:
        return 1;
    case ttDoc:
        return 2;
    }
    return 0;
}

// The panel's text of an action and the summary's name of an outcome.
QString CrossTestActionText(TTestActionType Action);
QString CrossTestResultName(TTestResultType Result);

// Builds the option controls of a test on its panel (it may enlarge it).
using TOnTestShowPanel = std::function<void(const QString& TestName, QObject* Owner, QWidget* Panel)>;
// Loads or saves a test's own options in the dialog's section.
using TOnTestConfiguration =
    std::function<void(const QString& TestName, const IMapCfgStoragePtr& Cfg, const QString& Section)>;
// Tests one item. Rec is a TGrfFileRec for the graphic tests, the record
// buffer of the database for the database tests (a repair writes into it)
// and a TDocumentLinkRec for the documentation tests (a repair may change
// its document). Obj is null for ttGrfRec and ttDoc tests, the loaded object
// for ttGrf tests and the record's graphic object (null when it does not
// exist) for ttDb tests. Both texts arrive empty.
using TOnTestObject = std::function<TTestResultType(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj,
                                                    void* Rec, QString& ErrorText, QString& RepairText)>;

struct TCrossTest
{
    TTestType TestType = ttGrf;
    QString Name;
    QString Description;
    QString Hint;
    bool Use = false;
    TTestActionType ActionType = taList;
    TOnTestShowPanel OnShowPanel;
    TOnTestConfiguration OnLoadConfiguration;
    TOnTestConfiguration OnSaveConfiguration;
    // A test without it is shown disabled and never runs.
    TOnTestObject OnTestObject;
};
using TCrossTests = QList<TCrossTest>;
