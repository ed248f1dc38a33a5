#pragma once
// TVyberZnacekDlg: picks a traffic sign of the code list from tiles, each
// tile the sign drawn as a sample object with its designation beneath. The
// designation, description and embedded-sign edits narrow the list as the
// user types; the three filters and the last chosen sign are remembered per
// level with the dialog's placement.
#include "accidents/data/CisZnacek.h"
#include "kernel/forms/BaseForm.h"

#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class TcrTreeView;
class TCustomIniFile;
class QPainter;

// "Počet značek: <listed> / <total>", both grouped by three digits.
QString SignCountText(int Listed, int Total);

class TVyberZnacekDlg : public TxForm
{
    Q_OBJECT

public:
    TVyberZnacekDlg(uint16_t Level, bool AllLevels, bool DirectDraw, QWidget* Owner = nullptr);
    ~TVyberZnacekDlg() override;

    // Shows the dialog over the main window for the signs of Level (all
    // levels with AllLevels, only active ones with OnlyActive): vzSelect with
    // the sign in Rec, read again with its stream; vzDirectDraw after "Uživatelská
    // kresba"; vzCancel otherwise, also when the code list cannot be opened.
    static int Select(uint16_t Level, TCisZnacekRec& Rec, bool OnlyActive, bool AllLevels, bool DirectDraw);

    // Lists the signs of the opened code list and lays the tiles out, as the
    // dialog does before it is shown.
    void Prepare(const IidaTablePtr& Table);

    QLineEdit* FilterEdi = nullptr;
    QLineEdit* PopisEdi = nullptr;
    QLineEdit* VlozeneZnackyEdi = nullptr;
    TcrTreeView* Tree = nullptr;
    QLabel* PopisLbl = nullptr;
    QLabel* CountLbl = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* UserDrawBtn = nullptr;

    const std::vector<TCisZnacekRec>& Signs() const { return FSigns; }
    int SelectedIndex() const { return FSelected; }
    int ColumnCount() const { return FColumns; }
    // The result "Uživatelská kresba" ends the dialog with.
    static constexpr int cDirectDrawResult = 6;

protected:
    // The tiles follow the width of the tree's client area.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillList();
    void LayoutTiles();
    void Relabel();
    void FilterChanged();
    void FocusChanged(int Row, int Column);
    void DrawTile(QPainter& Painter, int Row, int Column, const QRect& Cell);
    void RestoreFields(TCustomIniFile& Ini, const QString& Section);
    void SaveFields(TCustomIniFile& Ini, const QString& Section);

    uint16_t FLevel;
    bool FAllLevels;
    bool FDirectDraw;
    IidaTablePtr FTable;
    std::vector<TCisZnacekRec> FSigns;
    int FSelected = -1;
    QString FLastOznaceni;
    int FTotal = 0;
    int FColumns = 1;
    int FTileWidth = 0;
    int FTileHeight = 0;
    int FLabelHeight = 0;
    bool FUpdating = false;
};

// Lets the accident application pick the sign of a new sketch object of the
// sign levels through this dialog (21: level 5, 22: level 3, 27: level 6).
void InstallSketchSign();
