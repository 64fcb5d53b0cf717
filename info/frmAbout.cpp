/*
 * Builds the About box. The constructor places every control by twips, converted to pixels by the
 * Twips helpers. Form_Load fills in the texts, closes the welcome screen and sets up the link.
 * Clicks on OK, System Info and the link go through EventGuard to their handlers. OK closes the
 * box and reopens the welcome screen. keyPressEvent maps Esc and Enter onto the two buttons.
 */
#include "info/frmAbout.h"

#include "app/AppInfo.h"
#include "app/BuildVersionText.h"
#include "app/PublisherTexts.h"
#include "app/frmWelcome.h"
#include "info/LinkLabel.h"
#include "info/SysInfoLauncher.h"
#include "platform/EightBitText.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr QSize kClientSize = Twips::size(5865, 4125);
constexpr QPoint kStoredPlace = Twips::point(45, 330);

// Colours are written as 0x00BBGGRR and turned into colours by WindowStyle::bgr.
constexpr quint32 kLightGrey = 0x00C0C0C0;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kDarkGrey = 0x00808080;
constexpr quint32 kWhite = 0x00FFFFFF;

// The logo is drawn inside a sunken border this wide on each side.
constexpr int kIconBorder = 2;

const QString kCrLf = QStringLiteral("\r\n");

// A horizontal line from x1 to x2 at y (twips), as a strip of its colour.
QFrame* makeLine(QWidget* parent, int x1, int x2, int y, int pixelWidth, quint32 colour) {
    auto* line = new QFrame(parent);
    const QPoint from = Twips::point(x1, y);
    // Both ends are converted from twips, but the thickness is given in pixels. Line1[0], for
    // example, is 2 pixels high.
    line->setGeometry(from.x(), from.y(), Twips::toPixels(x2) - from.x(), pixelWidth);
    WindowStyle::setBackground(line, WindowStyle::bgr(colour));
    return line;
}

Label* makeBlackLabel(QWidget* parent, const QRect& place) {
    auto* label = new Label(parent, place);
    WindowStyle::setForeground(label, WindowStyle::bgr(kBlack));
    return label;
}

} // namespace

frmAbout::frmAbout()
    : FormWindow(Placement::StoredPlace) {
    setFixedSize(kClientSize);

    picIcon = new QLabel(this);
    const QPixmap logo(QStringLiteral(":/pictures/logo-small.bmp"));
    picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picIcon->setLineWidth(kIconBorder);
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picIcon->setPixmap(logo);
    // The label grows by the border on every side, so the logo is not scaled: a 32 by 32 logo
    // gives a 36 by 36 label.
    picIcon->setGeometry(
        QRect(Twips::point(120, 240),
              logo.size().grownBy(QMargins(kIconBorder, kIconBorder, kIconBorder, kIconBorder))));
    WindowStyle::setBackground(picIcon, WindowStyle::bgr(kLightGrey));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(Twips::rect(4245, 2880, 1467, 345));
    // OK is drawn as the default button; keyPressEvent decides what Enter actually presses.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setGeometry(Twips::rect(4260, 3315, 1452, 345));
    // Without this, System Info would become the default button whenever it has the focus.
    cmdSysInfo->setAutoDefault(false);

    lblLink = new LinkLabel(this, Twips::rect(1560, 2400, 3135, 255));
    lblDescription = makeBlackLabel(this, Twips::rect(1650, 1125, 2895, 1050));
    lblTitle = makeBlackLabel(this, Twips::rect(1650, 240, 3135, 480));
    // The dark line starts 15 twips left of the white one. It is made first, so it must be raised
    // to stay visible.
    Line1[1] = makeLine(this, 225, 5657, 2760, 1, kDarkGrey);
    Line1[0] = makeLine(this, 240, 5657, 2760, 2, kWhite);
    // The dark line lies on the upper edge of the white one: together they look etched.
    Line1[1]->raise();
    lblVersion = new Label(this, Twips::rect(1650, 780, 4095, 225));
    lblDisclaimer = makeBlackLabel(this, Twips::rect(255, 2880, 3870, 825));

    // Tab moves from OK to System Info, and OK starts with the focus.
    setTabOrder(cmdOK, cmdSysInfo);
    cmdOK->setFocus();

    connect(cmdOK, &QPushButton::clicked, this,
            [this] { EventGuard::run([this] { cmdOK_Click(); }); });
    connect(cmdSysInfo, &QPushButton::clicked, this,
            [this] { EventGuard::run([this] { cmdSysInfo_Click(); }); });
    connect(lblLink, &LinkLabel::clicked, this,
            [this] { EventGuard::run([this] { lblLink_Click(); }); });
}

QPoint frmAbout::storedPlace() const {
    return kStoredPlace;
}

void frmAbout::Form_Load() {
    // The welcome screen is closed while the box is open; cmdOK_Click brings it back.
    Forms::unload<frmWelcome>();
    lblVersion->setText(BuildVersionText());
    lblTitle->setText(AppInfo::title());
    setWindowTitle(QStringLiteral("About ") + AppInfo::title());
    // The lines are joined with CR LF: the notice, a blank line, the company name in capitals, the
    // street, then the city line.
    lblDescription->setText(PublisherTexts::noticeLine() + kCrLf + kCrLf +
                            PublisherTexts::companyName().toUpper() + kCrLf +
                            PublisherTexts::streetAddress() + kCrLf + PublisherTexts::cityLine());
    lblDisclaimer->setText(PublisherTexts::distributionNotice());
    // The link is set up last, so auto-size fits the label to the address in the underlined font.
    lblLink->setUp(PublisherTexts::homePageAddress());
}

void frmAbout::cmdOK_Click() {
    // The box is unloaded before the welcome screen is loaded again.
    Forms::unload<frmAbout>();
    Forms::load<frmWelcome>();
}

void frmAbout::cmdSysInfo_Click() {
    SysInfoLauncher::StartSysInfo();
}

void frmAbout::lblLink_Click() {
    // The label's text is the home page address that setUp gave it at load.
    OpenLink(lblLink->text());
}

// The shell's answer is not looked at: an address it cannot open leaves the box as it is.
void frmAbout::OpenLink(const QString& address) {
    const QString copy = address;
    Platform::shell().openDocument(EightBitText::encode(copy));
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        cmdOK->click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (focusWidget() == cmdSysInfo ? cmdSysInfo : cmdOK)->click();
        break;
    default:
        // Other keys go to FormWindow and are not accepted here.
        FormWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}
