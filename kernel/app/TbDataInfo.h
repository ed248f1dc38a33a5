#pragma once
// The data provider's tool bar: names the provider of the background map data
// and, on a click, shows the terms of use of those data. The terms are the
// provider's own, in a text file supplied with the data; the bar exists only
// where the application asks for it. The user cannot close it.
#include "kernel/forms/MapToolBar.h"

#include <functional>

class QAction;
class QLabel;

class TtbDataInfo : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TtbDataInfo(QWidget* Owner);

    QLabel* lblProvider = nullptr;
    QAction* tbxInfo = nullptr;

    void SetProperties() override;
    // Shows the terms of use in a read-only memo.
    void tbxInfoClick();

    // The terms of use as the file holds them (UTF-8); empty when there is
    // no file.
    static QString Terms();
    // The file of the terms; the program names it in its server's data
    // folder. Empty: no terms.
    static std::function<QString()> TermsFile;
    // The name of the terms file in a data folder.
    static const QString TermsFileName;

    // Registers "TtbDataInfo": running it puts the bar into the registry's
    // GUI once.
    static void Register();
};
