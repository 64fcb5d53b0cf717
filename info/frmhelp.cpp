/*
 * Builds the general information screen: maximised, white, with numbered lines of text as labels.
 * The contact lines use a font that differs from the window's by its last flag. lblLink starts
 * with a placeholder caption until Form_Load sets it up with the catalogue address. Clicks on the
 * link and on the Exit action go through EventGuard. A link click passes the label's text to the
 * shell, and Exit unloads the screen.
 */
#include "info/frmhelp.h"

#include "app/PublisherTexts.h"
#include "info/LinkLabel.h"
#include "platform/EightBitText.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QAction>

namespace {

constexpr quint32 kWhite = 0x00FFFFFF;

// Each line is a label with its own white background, matching the window's.
Label* makeLine(QWidget* parent, const QRect& place, const QString& caption) {
    auto* label = new Label(parent, place, caption);
    WindowStyle::setBackground(label, WindowStyle::bgr(kWhite));
    return label;
}

// The contact lines stand under "4. Direct all questions to:", indented from the numbered lines.
Label* makeContactLine(QWidget* parent, const QRect& place, const QString& caption) {
    Label* label = makeLine(parent, place, caption);
    label->setFont(WindowStyle::font(WindowStyle::kSansSerif, 12, true, true));
    return label;
}

} // namespace

frmhelp::frmhelp()
    : FormWindow(Placement::Maximised) {
    setWindowTitle(QStringLiteral("Help 1 -- General Information"));
    setFont(WindowStyle::font(WindowStyle::kSansSerif, 12, true));
    WindowStyle::setBackground(this, WindowStyle::bgr(kWhite));

    Label1 = makeLine(this, Twips::rect(3360, 1800, 8295, 255),
                      QStringLiteral("1. This program may  distributed free of charge."));
    Label3 = makeLine(this, Twips::rect(3360, 2640, 4215, 375),
                      QStringLiteral("2. Other software is available at:  "));
    lblLink = new LinkLabel(this, Twips::rect(7560, 2640, 4575, 375), QStringLiteral("Label10"));
    WindowStyle::setBackground(lblLink, WindowStyle::systemColour(9));
    Label4 = makeLine(this, Twips::rect(3360, 3240, 8055, 375),
                      QStringLiteral("3. This program was designed by Valtmoor Associates"));
    Label5 = makeLine(this, Twips::rect(3360, 3840, 5415, 255),
                      QStringLiteral("4. Direct all questions to:"));
    Label6 =
        makeContactLine(this, Twips::rect(6120, 4920, 4215, 255), PublisherTexts::companyName());
    Label7 =
        makeContactLine(this, Twips::rect(6120, 5280, 3015, 495), PublisherTexts::streetAddress());
    Label8 = makeContactLine(this, Twips::rect(6120, 5640, 1575, 375), PublisherTexts::cityLine());
    Label9 = makeContactLine(this, Twips::rect(6120, 6000, 1935, 375), PublisherTexts::telephone());

    connect(lblLink, &LinkLabel::clicked, this,
            [this] { EventGuard::run([this] { lblLink_Click(); }); });

    mnuExit = new QAction(QStringLiteral("Exit"), this);
    connect(mnuExit, &QAction::triggered, this,
            [this] { EventGuard::run([this] { mnuExit_Click(); }); });
}

void frmhelp::Form_Load() {
    // setUp turns on auto-size, so the label fits the address, blue and underlined.
    lblLink->setUp(PublisherTexts::catalogueAddress());
}

void frmhelp::lblLink_Click() {
    // The label's text is the catalogue address that Form_Load gave it.
    OpenLink(lblLink->text());
}

void frmhelp::mnuExit_Click() {
    // Exit closes only this screen.
    Forms::unload<frmhelp>();
}

// The shell's answer is not looked at: an address it cannot open leaves the screen as it is.
void frmhelp::OpenLink(const QString& address) {
    const QString copy = address;
    // The address is turned into eight-bit text before it goes to the shell.
    Platform::shell().openDocument(EightBitText::encode(copy));
}
