#pragma once
// TfrmCrossTest: the accident application's cross test of the active graphic
// file. Beside the kernel's tests it compares the reduced network's numbers
// stored in the accident database with what the graphics show: the police
// accidents (level 10) against the localisation areas of nodes (level 3)
// and sections (level 4) or, outside them, the nearest node (level 1); the
// section lines (level 2) and the section areas (level 4) against the nodes
// at their ends.
//
// The localisation key of an accident is (0, node) at a node and
// (first, second) on a section, as the imports write it and as the network's
// analysis counts it; an accident outside the network near a node is
// (node, 0). A repair writes that key, never the area's numbers reversed.
//
// The application makes this dialog the graphic-file layer's cross test while
// it is active; it is registered by class name "TfrmCrossTest". Its settings
// go under "Forms\TfrmCrossTest", where the police import reads the search
// distance too. Main thread only.
#include "kernel/tools/CrossTestDlg.h"

#include <QList>
#include <memory>

class IGrfFile;
class IGrfObject;
class TcrNumericEdit;

class TfrmCrossTest : public TCrossTestDlg
{
    Q_OBJECT

public:
    static const QString ClassName;

    explicit TfrmCrossTest(QWidget* Owner = nullptr);
    ~TfrmCrossTest() override;

    static void Register();

    QString DialogClassName() const override { return ClassName; }

    // The network numbers of one localisation area that holds an accident.
    struct tRed
    {
        int32_t Red1 = 0;
        int32_t Red2 = 0;
    };

    TTestResultType TestLokRedukSite(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                     QString& ErrorText, QString& RepairText);
    TTestResultType TestNaplneniZraneni(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                        QString& ErrorText, QString& RepairText);
    TTestResultType TestLokRedukLinie(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                      QString& ErrorText, QString& RepairText);
    TTestResultType TestLokRedukArea(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                     QString& ErrorText, QString& RepairText);

    void LocDistShowPanel(const QString& TestName, QObject* Owner, QWidget* Panel);
    void LocDistLoadConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg, const QString& Section);
    void LocDistSaveConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg, const QString& Section);
    // The radius edit changed: its value becomes the parameter "LocDist".
    void DbLocalizeObject(QObject* Sender);

    // The radius edit of the panel of "TestLokRedSite" (null before the panel is built).
    TcrNumericEdit* LocDistEdit = nullptr;

protected:
    void FormCreate() override;

private:
    // The level's primary database and the second instance of the tested
    // file; false when the test has nothing to work on.
    bool Prepare(uint16_t Level, QString& ErrorText);
    // Stamps the record with the server's time and the logged-in user.
    void StampUpdate(void* Rec);
    void SetValue(void* Rec, const char* Field, const QVariant& Value);
    int32_t IntValue(void* Rec, const char* Field);

    // The second instance of the tested file for the spatial reads.
    std::shared_ptr<IGrfFile> FTmpGrf;
    double FDist = 0;
    QList<tRed> FRed;
    int32_t Red1 = 0;
    std::shared_ptr<IGrfObject> FCookie;
};
