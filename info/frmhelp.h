#pragma once

#include "platform/FormWindow.h"

class Label;
class LinkLabel;
class QAction;

// The general-information screen: how the program may be passed on, a link to the
// publisher's other software, its designer and the publisher's contact lines.
class frmhelp : public FormWindow {
    Q_OBJECT

public:
    frmhelp();

    void Form_Load() override;
    QList<QAction*> menuActions() const override { return {mnuExit}; }
    void lblLink_Click();
    void mnuExit_Click();

    Label* Label1;
    Label* Label3;
    LinkLabel* lblLink;
    Label* Label4;
    Label* Label5;
    Label* Label6;
    Label* Label7;
    Label* Label8;
    Label* Label9;
    QAction* mnuExit;

private:
    void OpenLink(const QString& address);
};
