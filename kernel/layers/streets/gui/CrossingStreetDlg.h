#pragma once
// The crossings of one street in the order in which they follow one another
// along it, each with the street that crosses there and the crossing's full
// name: to look at them, or to pick one (the street browser finds it on the
// map). An info button shows the arms of the selected crossing in a hint
// window; another opens the crossing's record. Everything comes from the
// street-network layer of the registry; without it nothing opens.
// Main thread only.
#include "kernel/base/SmallRecords.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

class TCrossingStreetDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TCrossingStreetDlg(QWidget* Owner = nullptr);
    ~TCrossingStreetDlg() override;

    // Shows the crossings of street StrNum.
    static void Execute(int32_t StrNum);
    // Lets the user pick one of them; true with its number in Crossing.
    static bool Select(int32_t StrNum, int32_t& Crossing);

    // Puts the street's sections into their order along the street and
    // turns each so that it begins where the one before ended: the runs
    // start at a free end (at the first remaining section on a ring), and
    // the first section is turned towards the second.
    static void OrderLaps(TStreetLapsInfo& Laps);
    // The crossing numbers of the ordered sections, each once, in order.
    static QList<int32_t> CrossingsInOrder(const TStreetLapsInfo& Laps);
    // A line of the list: the number right-aligned in 10 characters, three
    // blanks, the crossing street's name, three blanks and the crossing's
    // full name in parentheses.
    static QString ListLine(int32_t Crossing, const QString& StreetName, const QString& CrossingName);
    // Where the crossing street's name begins in a line.
    static constexpr int NameColumn = 13;

    bool DoExecute() override;

    void FormShow();
    void KrizListClick();
    // Moves through the list drop the typed search text.
    void KrizListKeyDown(int Key);
    // Incremental search by the crossing street's name.
    void KrizListKeyPress(const QString& Text);
    void InfoBtnClick();
    void ShowBtnClick();
    void OkBtnClick();
    // The text of the arms of the selected crossing.
    QString ArmsText(int32_t Crossing) const;
    // The arms' hint window while it is shown.
    QLabel* InfoHint() const;
    void CloseInfoHint();

    int32_t FStrNum = 0;
    QString FMkn;
    QList<int32_t> CislaKrList;
    QList<bool> FInfo;
    QString FSeek;
    bool ClearSeek = true;

    QListWidget* KrizList = nullptr;
    QWidget* BottomPanel = nullptr;
    QPushButton* NavratBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* InfoBtn = nullptr;
    QPushButton* ShowBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void fillList();
    int32_t selectedCrossing() const;

    QString FCaption;
    QPointer<QLabel> FInfoHint;
};
