#pragma once

#include "platform/FormWindow.h"

#include <array>

class Label;
class LinkLabel;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

// The About box: logo, title, version line, publisher details, the distribution notice
// and a link to the publisher's home page. It takes the welcome screen's place while open.
class frmAbout : public FormWindow {
    Q_OBJECT

public:
    frmAbout();

    QPoint storedPlace() const override;
    void Form_Load() override;
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void lblLink_Click();

    QLabel* picIcon;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
    LinkLabel* lblLink;
    Label* lblDescription;
    Label* lblTitle;
    std::array<QFrame*, 2> Line1;
    Label* lblVersion;
    Label* lblDisclaimer;

protected:
    // Esc presses "OK" wherever the focus is; Enter presses "OK" unless "System Info..."
    // has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenLink(const QString& address);
};
