#pragma once
// A GUI registry over a main window, installed in a fresh service registry
// for the tests of what lives in it; the earlier registry and a clear program
// state come back after each test.
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/InputEditDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

class TGuiRegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FSaved = Map;
        Map = std::make_shared<TMapInterface>();
        Main = std::make_unique<TMapMainForm>();
        Gui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(Gui);
    }
    void TearDown() override
    {
        TInputEditDlg::OnShownForTest = nullptr;
        Map->SetGUI(nullptr);
        Gui.reset();
        Main.reset();
        Map = FSaved;
        AppState = 0;
    }
    // The next input dialog gets Text in its first row and is confirmed
    // (Ok) or cancelled.
    static void AnswerInput(const QString& Text, bool Ok = true)
    {
        TInputEditDlg::OnShownForTest = [Text, Ok](TInputEditDlg& d) {
            qobject_cast<QLineEdit*>(d.RowControl(0))->setText(Text);
            (Ok ? d.OkBtn() : d.CancelBtn())->click();
        };
    }

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> Gui;

private:
    IMapInterfacePtr FSaved;
};
