#pragma once
// The settings of the collision places' text output: whether their data also
// go to a text file, and which file. The dialog works on copies: the values
// change only when it closes with OK. The folder is chosen through its
// folder dialog only, so that it always names a folder that was there.
//
// Registered by class name "TfrmTextOut" with the parameters "TxtOutput"
// and "TxtFileName" in and out. Main thread only.
#include "kernel/forms/BaseForm.h"

#include <functional>

class QLabel;
class QPushButton;
class TcrCheckBox;
class TcrComboEdit;
class TcrEdit;

class TfrmTextOut : public TxForm
{
    Q_OBJECT

public:
    static const QString Caption;          // "Nastavení textového výstupu MS"
    static const QString MsgNoName;        // "Nezadán název nebo umístění souboru !"
    static const QString MsgBadName;       // "Neplatný název souboru !"
    static const QString MsgBadFolder;     // "Neplatné umístění souboru !"
    static const QString FolderDialogText; // "Umístění TXT souboru"

    explicit TfrmTextOut(QWidget* Owner = nullptr);

    // True when the dialog closed with OK; only then are the values changed.
    static bool Execute(bool& TxtOutput, QString& TxtFileName);
    static void Register();

    // The folder dialog: the parent, its text and the current folder give
    // the chosen folder, empty when none was chosen. Tests answer it.
    static std::function<QString(QWidget*, const QString&, const QString&)> SelectFolder;

    // Whether Name holds a character that no file name may hold; those of
    // every platform the files travel to count, so that names stay portable.
    static bool InvalidFileName(const QString& Name);
    // The folder, one delimiter and the name; empty without a folder.
    static QString JoinFileName(const QString& Folder, const QString& Name);

    // Checks the input and closes with OK, or warns and stays.
    void OKBtnClick();

    TcrCheckBox* chbTxt = nullptr;
    QLabel* Label1 = nullptr;
    TcrEdit* edtFln = nullptr;
    QLabel* Label2 = nullptr;
    TcrComboEdit* dreTxt = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Shown through the program's modal seam.
    bool DoExecute() override;


private:
    void ChooseFolder();
};
